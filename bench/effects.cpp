// Effects through the engine, headless: 20 sprite systems kept at 1500 particles, 20 beam systems,
// 50 bezier trails flown again whenever they finish, and 200 scene players, updated and drawn for a
// number of frames. Prints the CPU time per frame of the update and of the draw submission (this
// thread's CPU time, so the driver's own threads are left out), particles per millisecond of update and
// batch flushes (device draw calls) per frame.
//   bench_effects [frames, 1000] [data tree folder, the built one]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_engine.h"
#include "effects/beam_particle_system.h"
#include "effects/bezier_trail.h"
#include "effects/particle_readers.h"
#include "effects/particle_system.h"
#include "engine/qor.h"
#include "media/resource_manager.h"
#include "media/scene.h"
#include "media/scene_animation.h"
#include "platform/gfx/device.h"

namespace {

constexpr int kScreenW = 1366, kScreenH = 768;
constexpr int kSprites = 20, kBeams = 20, kTrails = 50, kScenes = 200;
// Each update advances by this fixed step, so the simulated time does not depend on how fast the
// machine is.
constexpr float kFrame = 1.0f / 60;
constexpr const char* kSceneName = "graph\\m3\\drop_idle.scn";

// Made in code, so the figures do not move with the sample data: a sprite system at 3000 a second
// with one-second lives stays at its 1500 records.
ParticleDescription SpriteDescription(CTextureInfo* texture, int rate, float lifeMin, float lifeMax) {
  ParticleDescription d;
  d.Tex = "particles\\spark.png";
  d.texture = texture;
  d.BlendMode = 0;
  d.ParticleWidth = d.ParticleHeight = 24;
  // Half of the 24-unit size, which puts the hot spot at the particle's centre.
  d.ParticleHotX = d.ParticleHotY = 12;
  d.nEmission = rate;
  d.Lifetime = -1;
  d.ParticleLifeMin = lifeMin;
  d.ParticleLifeMax = lifeMax;
  // A full circle in radians.
  d.Spread = 6.2832f;
  d.SpeedMin = 40;
  d.SpeedMax = 160;
  d.GravityMin = 20;
  d.GravityMax = 60;
  d.RadialAccelMin = -10;
  d.RadialAccelMax = 10;
  d.TangentialAccelMin = -20;
  d.TangentialAccelMax = 20;
  d.SizeStart = 1;
  d.SizeEnd = 0.3f;
  d.SizeVar = 0.2f;
  d.SpinEnd = 3;
  d.SpinVar = 0.5f;
  d.ColorStartR = 1;
  d.ColorStartG = 0.7f;
  d.ColorStartB = 0.2f;
  d.ColorStartA = 1;
  d.ColorEndR = 1;
  d.ColorEndG = 0.2f;
  d.ColorEndB = 0.1f;
  d.ColorVar = 0.2f;
  d.AlphaVar = 0.1f;
  d.FadeOut = 0.2f;
  return d;
}

BeamParticleInfo BeamDescription(CTextureInfo* texture) {
  BeamParticleInfo b;
  b.Tex = "particles\\ray.png";
  b.texture = texture;
  b.BlendMode = 0;
  // With lives averaging 1 second, this rate asks for about 500 live beams a system.
  b.nEmission = 500;
  b.Lifetime = -1;
  b.ParticleLifeMin = 0.8f;
  b.ParticleLifeMax = 1.2f;
  b.Spread = 6.2832f;
  b.BeamWidthMin = 4;
  b.BeamWidthMax = 10;
  b.BeamLengthMin = 30;
  b.BeamLengthMax = 90;
  b.SpawnRadiusMin = 4;
  b.SpawnRadiusMax = 12;
  b.BeamEndWidenMin = 1.5f;
  b.BeamEndWidenMax = 2.5f;
  b.BeamLScaleMin = 1.2f;
  b.BeamLScaleMax = 1.6f;
  b.BeamWScaleMin = 0.8f;
  b.BeamWScaleMax = 1.2f;
  b.AppearingInterval = 0.25f;
  b.StartRotVelMin = -0.5f;
  b.StartRotVelMax = 0.5f;
  b.ColorStartR = 0.3f;
  b.ColorStartG = 0.9f;
  b.ColorStartB = 1;
  b.ColorStartA = 1;
  b.ColorEndR = 0.3f;
  b.ColorEndG = 0.9f;
  b.ColorEndB = 1;
  b.ColorVar = 0.1f;
  b.AlphaVar = 0.1f;
  return b;
}

// Sets up the effects, warms them up, measures and prints. Returns 1 when the engine does not
// start or a particle texture is missing, else 0.
int Run(int frames, const std::string& tree) {
  if (!StartHeadlessEngine(tree, kScreenW, kScreenH)) return 1;
  // Both random generators are seeded, so that repeated runs start from the same state.
  g_qor->Random_Seed(1234);
  std::srand(1234);
  int rc = 0;
  {
    // This inner block destroys the resources and all the effects before the engine below is
    // released.
    CResourceManager resources;
    g_resourceManager = &resources;
    // The current readers are fetched, only the scene reader is replaced, and the set is put back,
    // so the others are kept. This has to precede GetScene.
    CacheReaders readers = resources.Readers();
    readers.scenes = SceneCacheReader();
    resources.SetReaders(readers);
    InstallParticleReaders(resources);

    CTextureInfo* spark = resources.GetTexture("particles\\spark.png");
    CTextureInfo* ray = resources.GetTexture("particles\\ray.png");
    CScene2D* scene = resources.GetScene(kSceneName);
    // A missing texture does not return at once: the warm-up still runs, while the timed loop and
    // the report are skipped through rc, and the teardown stays the same.
    if (!spark || !ray) {
      std::fprintf(stderr, "the particle textures are not in %s\n", tree.c_str());
      rc = 1;
    }
    // A missing scene is only reported; rc stays 0 and the other effects are still measured.
    if (!scene) std::fprintf(stderr, "no scene %s in %s: the scene players draw nothing\n", kSceneName, tree.c_str());

    // The systems are given the addresses of these descriptions, which are declared first and so
    // outlive them. The head's 120 a second with lives averaging 0.3 seconds means about 36 live
    // particles a trail.
    ParticleDescription spriteDesc = SpriteDescription(spark, 3000, 0.9f, 1.1f);
    ParticleDescription headDesc = SpriteDescription(spark, 120, 0.2f, 0.4f);
    BeamParticleInfo beamDesc = BeamDescription(ray);

    std::vector<std::unique_ptr<CParticleSystem>> sprites;
    for (int i = 0; i < kSprites; ++i) {
      sprites.push_back(std::make_unique<CParticleSystem>());
      sprites.back()->Init(&spriteDesc);
      sprites.back()->FireAt(80.0f + 60.0f * i, 200.0f);
    }
    std::vector<std::unique_ptr<CBeamParticleSystem>> beams;
    for (int i = 0; i < kBeams; ++i) {
      beams.push_back(std::make_unique<CBeamParticleSystem>());
      beams.back()->Init(&beamDesc);
      beams.back()->FireAt(80.0f + 60.0f * i, 400.0f);
    }
    std::vector<std::unique_ptr<CBezierTrail>> trails;
    // Starts trail i on its path, at first and again after each finish. Odd trails fly left to
    // right, even ones right to left with the fast arc. For i = 3, y is 280 and the path runs from
    // (20, 280) to (1346, 488).
    auto fly = [](CBezierTrail& t, int i) {
      const double y = 100.0 + (i % 10) * 60.0;
      if (i % 2)
        t.StartArc(20, y, kScreenW - 20, kScreenH - y, 0x98E742);
      else
        t.StartArcFast(kScreenW - 20, y, 20, kScreenH - y, 0xFFC040);
    };
    for (int i = 0; i < kTrails; ++i) {
      trails.push_back(std::make_unique<CBezierTrail>());
      auto head = std::make_unique<CParticleSystem>();
      head->Init(&headDesc);
      // The trail takes over the head; afterwards it is reached only through Head().
      trails.back()->SetHead(std::move(head));
      fly(*trails.back(), i);
    }
    std::vector<CSceneAnimation> players(kScenes, CSceneAnimation(scene));
    for (int i = 0; i < kScenes; ++i) {
      players[i].SetFps(30);
      // Staggers the players by 0.01 seconds, so they are not all at the same point of the scene;
      // the last starts 1.99 seconds in.
      players[i].Advance(i * 0.01);
    }

    // Advances everything by one step and adds the live counts to the caller's sums; it never
    // resets them, so the report divides by the number of frames.
    auto update = [&](uint64_t* particles, uint64_t* ribbon) {
      for (int i = 0; i < kSprites; ++i) {
        // Sways each emitter up to 20 units either side of its starting x, so the systems are
        // measured while moving.
        sprites[i]->MoveTo(80.0f + 60.0f * i + 20.0f * std::sin(sprites[i]->Age()), 200.0f);
        sprites[i]->Update(kFrame);
        *particles += sprites[i]->LiveCount();
      }
      for (auto& b : beams) {
        b->Update(kFrame);
        *particles += b->LiveCount();
      }
      for (int i = 0; i < kTrails; ++i) {
        trails[i]->Update(kFrame);
        // A finished trail is flown again within the same update, which keeps all 50 in use.
        if (trails[i]->IsFinished()) fly(*trails[i], i);
        *particles += trails[i]->Head()->LiveCount();
        *ribbon += trails[i]->Points().Count();
      }
      for (CSceneAnimation& p : players) p.Advance(kFrame);
    };
    auto draw = [&] {
      for (const auto& s : sprites) s->Render(1.0);
      for (const auto& b : beams) b->Render(1.0);
      for (const auto& t : trails) t->Render(1.0);
      // Players stand in rows of 20, the integer division giving the row: i = 199 lands at x 1275,
      // y 740.
      for (int i = 0; i < kScenes; ++i)
        players[i].Render(1.0, 40.0 + (i % 20) * 65.0, 560.0 + (i / 20) * 20.0, 0, 0.5);
    };

    // Warm up until the sprite systems are full.
    uint64_t particles = 0, ribbon = 0;
    // 90 frames are 1.5 seconds. At 3000 a second the 1500 records fill in about half a second,
    // before the shortest life of 0.9 ends, and the longest beam life of 1.2 seconds has passed
    // too.
    for (int f = 0; f < 90; ++f) {
      update(&particles, &ribbon);
      if (g_qor->Gfx_BeginScene()) {
        draw();
        g_qor->Gfx_EndScene();
      }
    }
    plat::gfx::Device* device = EngineDevice();
    // Drops the warm-up's draw calls, so the count covers the timed frames only.
    if (device) device->ResetStats();

    // The warm-up's sums are discarded for the same reason.
    particles = ribbon = 0;
    double updateCpu = 0, drawCpu = 0;
    for (int f = 0; f < frames && rc == 0; ++f) {
      const double t0 = ThreadSeconds();
      update(&particles, &ribbon);
      const double t1 = ThreadSeconds();
      updateCpu += t1 - t0;
      if (g_qor->Gfx_BeginScene()) {
        g_qor->Gfx_Clear(0xFF000000);
        // Taken after the clear, and the span closes before Gfx_EndScene, so drawCpu holds the
        // cost of submitting alone; work done at the scene's end is left out of it.
        const double t2 = ThreadSeconds();
        draw();
        drawCpu += ThreadSeconds() - t2;
        g_qor->Gfx_EndScene();
      }
    }
    if (rc == 0) {
      const uint64_t drawCalls = device ? device->Stats().drawCalls : 0;
      std::printf("frames: %d; %d sprite systems, %d beam systems, %d trails, %d scene players%s\n", frames,
                  kSprites, kBeams, kTrails, kScenes, scene ? "" : " (no scene)");
      std::printf("live particles per frame (sprites, beams, trail heads): %.0f; ribbon points: %.0f\n",
                  static_cast<double>(particles) / frames, static_cast<double>(ribbon) / frames);
      std::printf("update: %.3f ms CPU a frame\n", updateCpu * 1e3 / frames);
      std::printf("draw submission: %.3f ms CPU a frame\n", drawCpu * 1e3 / frames);
      // Counts beams and trail heads as well as sprites, while the time also includes ribbons and
      // scene players. As an example, 30000 particles a frame at 3 ms give 10000.
      std::printf("particles per millisecond of update: %.0f\n",
                  updateCpu > 0 ? static_cast<double>(particles) / (updateCpu * 1e3) : 0.0);
      std::printf("batch flushes (draw calls) per frame: %.1f\n", static_cast<double>(drawCalls) / frames);
    }
    // Players and trails go while g_resourceManager is still set. The pointer is then cleared, as
    // it refers to a local object that dies with this block.
    players.clear();
    trails.clear();
    g_resourceManager = nullptr;
  }
  g_qor->Release();
  g_qor = nullptr;
  plat::Shutdown();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // At least 1, so the per-frame figures never divide by zero.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  std::string tree = argc > 2 ? argv[2] : MV_BUILT_DATA_TREE;
  // Adds the closing slash for use as a path prefix. An empty name is left alone, since a lone
  // slash would mean the root folder.
  if (!tree.empty() && tree.back() != '/') tree += '/';
  return Run(frames, tree);
}
