// Frames per second of N textured 64 x 64 quads a frame, drawn through the engine's batch and through
// SDL's own renderer (SDL_RenderGeometry on its OpenGL driver), headless, in one run.
//   bench_draw [frames] [quad side, 64]  (a small side leaves only the cost of submitting)
// Both draw the same quads: 8 textures and blend modes 2, 0 and 3 mixed in runs, as a real screen does.
// SDL has no colour-add mode, so mode 3 is plain alpha blending there.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/headless_engine.h"
#include "engine/qor.h"
#include "platform/gfx/device.h"
#include "platform/platform_config.h"

namespace {

constexpr int kScreenW = 1366, kScreenH = 768;
constexpr int kTextures = 8, kSide = 64;
// main keeps this within 1 to 767, so the divisors kScreenW - g_side and kScreenH - g_side in
// MakeScreen stay at least 1.
int g_side = kSide;  // the size quads are drawn at

// One quad to draw: top left corner, texture index, the engine's blend mode and a colour packed as
// ARGB.
struct Sprite {
  float x, y;
  int tex;
  int blend;
  uint32_t col;
};

// Runs of 1 to 32 quads share a texture and blend mode; most are alpha blended.
std::vector<Sprite> MakeScreen(int n) {
  std::vector<Sprite> out;
  // A fixed seed gives the same screen for the same n and quad side, so runs can be compared.
  uint32_t seed = 12345;
  auto next = [&] {
    // A linear congruential step that relies on 32-bit wraparound. The result comes from the upper
    // bits, as the low bits of such a generator repeat quickly; it lies in 0 to 32767.
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7FFF;
  };
  while (static_cast<int>(out.size()) < n) {
    const int run = 1 + static_cast<int>(next() % 32);
    const int tex = static_cast<int>(next() % kTextures);
    const uint32_t r = next() % 100;
    // Of the 100 values of r, 80 give mode 2, 15 give mode 0 and 5 give mode 3; r = 85, for
    // instance, gives 0.
    const int blend = r < 80 ? 2 : r < 95 ? 0 : 3;
    // The second condition cuts the last run short, so the screen holds exactly n quads.
    for (int i = 0; i < run && static_cast<int>(out.size()) < n; ++i) {
      const float x = static_cast<float>(next() % (kScreenW - g_side));
      const float y = static_cast<float>(next() % (kScreenH - g_side));
      // Alpha is fixed at 0xC0 and blue at 0xFF; red and green vary from 0x80 to 0xFF.
      const uint32_t col = 0xC0000000u | (0x80 + next() % 0x80) << 16 | (0x80 + next() % 0x80) << 8 | 0xFF;
      out.push_back({x, y, tex, blend, col});
    }
  }
  return out;
}

// Alpha falls along the diagonal from 255 at (0, 0) to 4 at (63, 63), as 126 * 255 / 128 is 251.
// Red tells the textures apart, from 40 to 215, and no channel leaves its byte.
uint32_t Texel(int t, int x, int y) {
  const uint32_t a = static_cast<uint32_t>(255 - (x + y) * 255 / (2 * kSide));
  const uint32_t r = static_cast<uint32_t>(40 + 25 * t), g = static_cast<uint32_t>(x * 4), b = static_cast<uint32_t>(y * 4);
  return a << 24 | r << 16 | g << 8 | b;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The engine: one scene a frame, presented without vertical sync.
double EngineFps(const std::vector<Sprite>& screen, int frames) {
  if (!StartHeadlessEngine("", kScreenW, kScreenH)) return 0;
  QorTexture tex[kTextures];
  for (int t = 0; t < kTextures; ++t) {
    tex[t] = g_qor->Texture_Create(kSide, kSide);
    uint32_t* p = g_qor->Texture_Lock(tex[t], false, 0, 0, 0, 0);
    // Rows are stepped by the width the engine reports, not by kSide, so the texels stay in line
    // if the two differ.
    const int pitch = g_qor->Texture_GetWidth(tex[t], false);
    for (int y = 0; p && y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) p[y * pitch + x] = Texel(t, x, y);
    g_qor->Texture_Unlock(tex[t]);
  }
  // The quads are built ahead of the timed loop, which then measures drawing alone. Corners run
  // clockwise from the top left.
  std::vector<QorQuad> quads;
  for (const Sprite& s : screen) {
    QorQuad q{};
    q.v[0] = {s.x, s.y, 0.5f, s.col, 0, 0};
    const float d = static_cast<float>(g_side);
    q.v[1] = {s.x + d, s.y, 0.5f, s.col, 1, 0};
    q.v[2] = {s.x + d, s.y + d, 0.5f, s.col, 1, 1};
    q.v[3] = {s.x, s.y + d, 0.5f, s.col, 0, 1};
    q.tex = tex[s.tex];
    q.blend = s.blend;
    quads.push_back(q);
  }
  auto frame = [&] {
    if (!g_qor->Gfx_BeginScene()) return;
    g_qor->Gfx_Clear(0xFF000000);
    for (const QorQuad& q : quads) g_qor->Gfx_RenderQuad(&q);
    g_qor->Gfx_EndScene();
  };
  // Three untimed frames keep first-use costs out of the figure.
  for (int i = 0; i < 3; ++i) frame();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  plat::gfx::Device* device = nullptr;
  QorVertex* unused = nullptr;
  plat::Image img;
  // Draw calls can return before the device has finished, so this read belongs inside the timed
  // span; without it, queued work would go uncounted.
  if (g_qor->Gfx_BeginExternal(&device, &unused)) device->ReadBackBuffer(&img);  // waits for the last frame
  g_qor->Gfx_EndExternal();
  const double fps = frames / Seconds(t0);
  // The engine and the platform are taken down completely, so SdlFps starts without them and the
  // next EngineFps call starts them afresh.
  g_qor->Release();
  g_qor = nullptr;
  plat::Shutdown();
  return fps;
}

// SDL's OpenGL renderer; perRun draws each run of one texture and blend with one call, else one call a
// quad.
double SdlFps(const std::vector<Sprite>& screen, int frames, bool perRun) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  // GL attributes persist inside SDL between windows; this restores the defaults before the new
  // window is created.
  SDL_GL_ResetAttributes();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  // SDL turns batching off by default when a render driver is named explicitly, so it is asked for
  // here. Both hints must be set before the renderer is created.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Window* w = SDL_CreateWindow("bench", 0, 0, kScreenW, kScreenH, SDL_WINDOW_OPENGL);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  double fps = 0;
  if (r) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    if (perRun) std::printf("SDL renderer: %s\n", info.name);
    SDL_Texture* tex[kTextures];
    std::vector<uint32_t> px(kSide * kSide);
    for (int t = 0; t < kTextures; ++t) {
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) px[y * kSide + x] = Texel(t, x, y);
      tex[t] = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
      // The last argument is the row length in bytes: 64 texels of 4 bytes make 256.
      SDL_UpdateTexture(tex[t], nullptr, px.data(), kSide * 4);
      SDL_SetTextureScaleMode(tex[t], SDL_ScaleModeLinear);
    }
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (const Sprite& s : screen) {
      // Unpacks ARGB into SDL's r, g, b, a order: 0xC09080FF becomes {0x90, 0x80, 0xFF, 0xC0}.
      const SDL_Color c{static_cast<Uint8>(s.col >> 16), static_cast<Uint8>(s.col >> 8), static_cast<Uint8>(s.col),
                        static_cast<Uint8>(s.col >> 24)};
      const int n = static_cast<int>(v.size());
      v.push_back({{s.x, s.y}, c, {0, 0}});
      const float d = static_cast<float>(g_side);
      v.push_back({{s.x + d, s.y}, c, {1, 0}});
      v.push_back({{s.x + d, s.y + d}, c, {1, 1}});
      v.push_back({{s.x, s.y + d}, c, {0, 1}});
      // Two triangles a quad, so the indices of sprite i start at 6 * i. The second quad has n = 4
      // and adds 4, 5, 6, 6, 7, 4.
      for (int k : {0, 1, 2, 2, 3, 0}) idx.push_back(n + k);
    }
    auto frame = [&] {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
      for (size_t i = 0; i < screen.size();) {
        size_t end = i + 1;
        // Runs are split by the engine's blend mode, so modes 2 and 3 stay in separate calls even
        // though both map to SDL_BLENDMODE_BLEND.
        if (perRun)
          while (end < screen.size() && screen[end].tex == screen[i].tex && screen[end].blend == screen[i].blend) ++end;
        SDL_Texture* t = tex[screen[i].tex];
        SDL_SetTextureBlendMode(t, screen[i].blend == 0 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        // The index range picks the quads: i = 5 and end = 8 start at index 30 and draw 18
        // indices.
        SDL_RenderGeometry(r, t, v.data(), static_cast<int>(v.size()), idx.data() + i * 6,
                           static_cast<int>((end - i) * 6));
        i = end;
      }
      SDL_RenderPresent(r);
    };
    for (int i = 0; i < 3; ++i) frame();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    uint32_t one = 0;
    const SDL_Rect pixel{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &pixel, SDL_PIXELFORMAT_ARGB8888, &one, 4);  // waits for the last frame
    fps = frames / Seconds(t0);
    for (SDL_Texture* t : tex) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
  } else {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
  }
  if (w) SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return fps;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a value already set in the environment, so another driver can be
  // chosen from outside.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Text that is no number reads as 0 and is raised to 1 frame.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  if (argc > 2) g_side = std::clamp(std::atoi(argv[2]), 1, kScreenH - 1);
  std::printf("%d frames of quads %d x %d\n", frames, g_side, g_side);
  for (int n : {1000, 10000}) {
    const std::vector<Sprite> screen = MakeScreen(n);
    const double engine = EngineFps(screen, frames);
    const double sdlRun = SdlFps(screen, frames, true);
    const double sdlQuad = SdlFps(screen, frames, false);
    // The ratio is engine over SDL: 300 against 200 prints x1.50. An SDL run that failed returned
    // 0, and its ratio is printed as 0.00 instead of dividing by zero.
    std::printf("%5d quads: engine %8.1f frames/s | SDL_RenderGeometry per run %8.1f (engine x%.2f), per quad %8.1f "
                "(engine x%.2f)\n",
                n, engine, sdlRun, sdlRun > 0 ? engine / sdlRun : 0.0, sdlQuad, sdlQuad > 0 ? engine / sdlQuad : 0.0);
  }
  return 0;
}
