// The star's lightning, headless through the engine: a board of 10 x 9 cells of 64 pixels whose star
// strikes 25 targets one after another (a new bolt every 0.2 s from the star's cell to the target's, as
// the board does), plus one bolt across the whole screen. Prints the CPU time per frame of the bolts'
// update and of their drawing (this thread's CPU time), the stamps per frame and the batch flushes
// (device draw calls) per frame; every stamp shares one texture and blend mode, so they batch.
//   bench_lightning [frames, 1500] [data tree folder, the built one]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_engine.h"
#include "effects/lightning.h"
#include "effects/particle_readers.h"
#include "engine/qor.h"
#include "media/resource_manager.h"
#include "platform/gfx/device.h"

namespace {

constexpr int kScreenW = 1366, kScreenH = 768;
constexpr int kColumns = 10, kRows = 9, kCell = 64, kTargets = 25;
constexpr double kOriginX = 363, kOriginY = 96;
constexpr double kFrame = 1.0 / 60;

double CentreX(int x) { return kOriginX + x * kCell + kCell / 2.0; }
double CentreY(int y) { return kOriginY + y * kCell + kCell / 2.0; }

int Run(int frames, const std::string& tree) {
  if (!StartHeadlessEngine(tree, kScreenW, kScreenH)) return 1;
  g_qor->Random_Seed(1234);
  int rc = 0;
  {
    CResourceManager resources;
    g_resourceManager = &resources;
    InstallParticleReaders(resources);
    LightningParams params;
    if (!CLightning::LoadParams(params, "particles\\red.lfx")) {
      std::fprintf(stderr, "particles\\red.lfx does not load from %s\n", tree.c_str());
      rc = 1;
    }
    // The targets: every fourth cell of the board but the star's own, in a fixed order.
    const int starX = 4, starY = 4;
    std::vector<std::pair<int, int>> targets;
    for (int k = 0; static_cast<int>(targets.size()) < kTargets; k += 3) {
      const int x = k % kColumns, y = (k / kColumns) % kRows;
      if (x != starX || y != starY) targets.emplace_back(x, y);
    }
    const double interval = std::clamp(0.2 * kTargets + 1.3, 1.5, 5.0) / kTargets;

    auto across = std::make_unique<CLightning>();
    across->params = params;
    across->Start(0, kScreenH / 2.0, kScreenW, kScreenH / 2.0, 0);
    std::unique_ptr<CLightning> strike;
    size_t next = 0;
    double strikeTimer = 0;
    auto update = [&] {
      if (strikeTimer == 0) {
        const auto [x, y] = targets[next % targets.size()];
        strike = std::make_unique<CLightning>();
        strike->params = params;
        strike->Start(CentreX(starX), CentreY(starY), CentreX(x), CentreY(y), 0);
        ++next;
      }
      strikeTimer += kFrame;
      if (strikeTimer > interval) strikeTimer = 0;
      strike->Update(kFrame);
      across->Update(kFrame);
    };
    auto draw = [&] {
      strike->Render(1.0);
      across->Render(1.0);
    };

    for (int f = 0; f < 60; ++f) {
      update();
      if (g_qor->Gfx_BeginScene()) {
        draw();
        g_qor->Gfx_EndScene();
      }
    }
    plat::gfx::Device* device = EngineDevice();
    if (device) device->ResetStats();
    double updateCpu = 0, drawCpu = 0;
    for (int f = 0; f < frames && rc == 0; ++f) {
      const double t0 = ThreadSeconds();
      update();
      updateCpu += ThreadSeconds() - t0;
      if (g_qor->Gfx_BeginScene()) {
        g_qor->Gfx_Clear(0xFF000000);
        const double t2 = ThreadSeconds();
        draw();
        drawCpu += ThreadSeconds() - t2;
        g_qor->Gfx_EndScene();
      }
    }
    if (rc == 0) {
      const plat::gfx::DeviceStats s = device ? device->Stats() : plat::gfx::DeviceStats{};
      std::printf("frames: %d; %d targets struck every %.3f s, one bolt across the screen\n", frames, kTargets,
                  interval);
      std::printf("bolts' update: %.3f ms CPU a frame\n", updateCpu * 1e3 / frames);
      std::printf("bolts' drawing: %.3f ms CPU a frame\n", drawCpu * 1e3 / frames);
      std::printf("stamps per frame: %.0f\n", static_cast<double>(s.vertices) / 4 / frames);
      std::printf("batch flushes (draw calls) per frame: %.1f\n", static_cast<double>(s.drawCalls) / frames);
    }
    g_resourceManager = nullptr;
  }
  g_qor->Release();
  g_qor = nullptr;
  plat::Shutdown();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1500;
  std::string tree = argc > 2 ? argv[2] : MV_BUILT_DATA_TREE;
  if (!tree.empty() && tree.back() != '/') tree += '/';
  return Run(frames, tree);
}
