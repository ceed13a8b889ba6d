/*
 * Gives each engine test a temporary folder and a headless platform configuration, and lets it
 * draw and read pixels back. SetUp only fills in config, so a test can still change it before it
 * calls Start, which brings up the platform and then the engine. The fixture's texture and pixel
 * helpers go through g_qor and need a successful Start first. TearDown also works for a test that
 * never called Start.
 */
#pragma once
// The engine started headless with a device, and small helpers to draw and read pixels back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine_fixture.h"
#include "platform/gfx/device.h"

namespace mvtest {

class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes running side by side out of each
    // other's files.
    folder = std::filesystem::temp_directory_path() /
             ("mv_gfx_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    config.headless = true;
    config.clock = &clock;
    config.programFolder = folder.string() + "/";
    config.desktopOverride = plat::DisplayMode{1920, 1080, 60, plat::PixelFormat::X8R8G8B8};
    config.messageBoxes = &sink;
  }
  void TearDown() override {
    while (Qor_Impl::Instance()) Qor_Impl::Instance()->Release();
    // The last Release may have stopped the platform already, hence the check. The engine goes
    // first because it runs on top of the platform.
    if (plat::Initialised()) plat::Shutdown();
    SetEngineHooks({});
    g_qor = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Starts the platform with `config` and the engine over it, with nothing optional.
  bool Start(bool windowed = true, int w = 320, int h = 240, bool widescreen = false, int bpp = 32) {
    if (!plat::Initialise(config)) return false;
    g_qor = QorCreate(QOR_VERSION);
    if (!g_qor) return false;
    g_qor->System_SetStateBool(QOR_WINDOWED, windowed);
    g_qor->System_SetStateBool(QOR_USESOUND, false);
    g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
    g_qor->System_SetStateBool(QOR_RUNINACTIVE, true);
    g_qor->System_SetStateBool(QOR_WIDESCREEN, widescreen);
    g_qor->System_SetStateInt(QOR_SCREENWIDTH, w);
    g_qor->System_SetStateInt(QOR_SCREENHEIGHT, h);
    g_qor->System_SetStateInt(QOR_SCREENBPP, bpp);
    return g_qor->System_Initiate();
  }
  // Borrows the device through the external-drawing calls and closes them at once; the vertex
  // pointer is not used.
  plat::gfx::Device& device() {
    plat::gfx::Device* d = nullptr;
    QorVertex* v = nullptr;
    g_qor->Gfx_BeginExternal(&d, &v);
    g_qor->Gfx_EndExternal();
    return *d;
  }
  plat::Image BackBuffer() {
    plat::Image img;
    EXPECT_TRUE(device().ReadBackBuffer(&img));
    return img;
  }
  // Reads the whole back buffer on each call. Past the right or bottom edge the result is 0; x and
  // y must not be negative.
  uint32_t Pixel(int x, int y) {
    const plat::Image img = BackBuffer();
    return img.w > x && img.h > y ? img.At(x, y) : 0;
  }
  // A texture of one colour, made through a lock.
  QorTexture Solid(uint32_t argb, int w = 4, int h = 4) {
    const QorTexture t = g_qor->Texture_Create(w, h);
    uint32_t* p = g_qor->Texture_Lock(t, false, 0, 0, 0, 0);
    if (!p) return t;
    // Rows step by the surface width, which can be larger than w: with power-of-two surfaces a
    // texture made 20 wide has rows of 32.
    const int pitch = g_qor->Texture_GetWidth(t, false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p[y * pitch + x] = argb;
    g_qor->Texture_Unlock(t);
    return t;
  }

  std::filesystem::path folder;
  plat::PlatformConfig config;
  plat::ManualClock clock;
  BoxSink sink;
};

inline QorQuad MakeQuad(float x, float y, float w, float h, QorTexture tex, int blend, uint32_t col = 0xFFFFFFFF) {
  QorQuad q{};
  // Corners run clockwise from the top left, with texture coordinates from 0 to 1 across the whole
  // surface.
  q.v[0] = {x, y, 0.5f, col, 0, 0};
  q.v[1] = {x + w, y, 0.5f, col, 1, 0};
  q.v[2] = {x + w, y + h, 0.5f, col, 1, 1};
  q.v[3] = {x, y + h, 0.5f, col, 0, 1};
  q.tex = tex;
  q.blend = blend;
  return q;
}

inline int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Each of red, green and blue within 2.
inline ::testing::AssertionResult NearRgb(uint32_t got, uint32_t want) {
  // Alpha is left out, so a wrong alpha in the back buffer does not fail a comparison.
  for (int s : {16, 8, 0})
    if (std::abs(Channel(got, s) - Channel(want, s)) > 2)
      return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
  return ::testing::AssertionSuccess();
}

}  // namespace mvtest
