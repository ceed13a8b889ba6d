// The widescreen search, its offsets and the mapping of positions, as pure functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/projection.h"
#include "engine/widescreen.h"

namespace {

using plat::DisplayMode;
using plat::PixelFormat;

constexpr int kW = 1366, kH = 768;

qor::Desktop DesktopOf(int w, int h, int refresh = 60) {
  return qor::MakeDesktop(DisplayMode{w, h, refresh, PixelFormat::X8R8G8B8}, true);
}

// The four corners of the logical screen, drawn through the projection, lie on the mode; the screen
// fills it one way and is centred the other (bars of equal size, but for the offset truncated to a
// whole pixel).
void ExpectScreenCentredOnTheMode(const qor::WideScreen& ws, const char* name) {
  const plat::math::Mat4 proj = qor::ScreenProjection(kW, kH, true, ws, kW, kH);
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (float lx : {0.0f, static_cast<float>(kW)})
    for (float ly : {0.0f, static_cast<float>(kH)}) {
      float nx = 0, ny = 0, nz = 0;
      plat::math::TransformPoint(proj, lx, ly, 0.5f, &nx, &ny, &nz);
      const float px = (nx + 1) * 0.5f * static_cast<float>(ws.wsW);
      const float py = (1 - ny) * 0.5f * static_cast<float>(ws.wsH);
      EXPECT_GE(px, -0.01f) << name << " corner " << lx << "," << ly;
      EXPECT_LE(px, ws.wsW + 0.01f) << name << " corner " << lx << "," << ly;
      EXPECT_GE(py, -0.01f) << name << " corner " << lx << "," << ly;
      EXPECT_LE(py, ws.wsH + 0.01f) << name << " corner " << lx << "," << ly;
      left = std::min(left, px), right = std::max(right, px);
      top = std::min(top, py), bottom = std::max(bottom, py);
    }
  const float barsX = left + (ws.wsW - right), barsY = top + (ws.wsH - bottom);
  EXPECT_TRUE(barsX < 1.5f || barsY < 1.5f) << name << ": bars on all sides " << barsX << ", " << barsY;
  EXPECT_NEAR(left, ws.wsW - right, 2.0f) << name;
  EXPECT_NEAR(top, ws.wsH - bottom, 2.0f) << name;
}

struct DesktopCase {
  int w, h;
  int translateX, translateY, offset;
  float px, py;  // a physical position
  float lx, ly;  // and where it lands on the logical screen
};
// Failures name the case, not its bytes.
void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.w << "x" << c.h << " at " << c.px << "," << c.py; }

class DesktopTable : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopTable, DesktopModeCarriesTheLogicalScreen) {
  const DesktopCase& c = GetParam();
  const qor::Desktop d = DesktopOf(c.w, c.h);
  const std::vector<DisplayMode> modes = {{1024, 768, 60, PixelFormat::X8R8G8B8}, d.mode};
  const qor::WideScreen ws = qor::WideScreenSearch({}, kW, kH, kW, kH, d, modes, false);
  ASSERT_TRUE(ws.modeFound);
  EXPECT_EQ(ws.wsW, c.w);
  EXPECT_EQ(ws.wsH, c.h);
  EXPECT_EQ(ws.translateX, c.translateX);
  EXPECT_EQ(ws.translateY, c.translateY);

  const bool active = qor::WideScreenActive(true, false, ws, d);
  ASSERT_TRUE(active);
  EXPECT_EQ(qor::WideScreenOffset(active, ws), c.offset);
  float x = c.px, y = c.py;
  qor::ScreenToGame(active, ws, kW, kH, &x, &y);
  EXPECT_NEAR(x, c.lx, 1e-3);
  EXPECT_NEAR(y, c.ly, 1e-3);

  // The projection puts every logical point where ScreenToGame brings it back from.
  const plat::math::Mat4 proj = qor::ScreenProjection(kW, kH, active, ws, kW, kH);
  for (float lx : {0.0f, 100.0f, 683.0f, 1366.0f})
    for (float ly : {0.0f, 384.0f, 768.0f}) {
      float nx = 0, ny = 0, nz = 0;
      plat::math::TransformPoint(proj, lx, ly, 0.5f, &nx, &ny, &nz);
      float sx = (nx + 1) * 0.5f * static_cast<float>(ws.wsW);
      float sy = (1 - ny) * 0.5f * static_cast<float>(ws.wsH);
      qor::ScreenToGame(active, ws, kW, kH, &sx, &sy);
      EXPECT_NEAR(sx, lx, 1e-2) << lx << "," << ly;
      EXPECT_NEAR(sy, ly, 1e-2) << lx << "," << ly;
      EXPECT_GT(nz, 0.0f);  // with bars left and right depth is scaled too, but stays in range
      EXPECT_LE(nz, 0.5f);
    }
  ExpectScreenCentredOnTheMode(ws, "desktop");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopTable,
    ::testing::Values(DesktopCase{1920, 1080, 0, 0, -5, 960, 540, 683.0f, 384.1875f},
                      DesktopCase{1280, 1024, 0, 162, -167, 640, 512, 683.0f, 384.4f},
                      // translateX 227.2 truncated: the centre lands a fifth of a pixel right.
                      DesktopCase{2560, 1080, 227, 0, 232, 1280, 540, 683.2222f, 384.0f},
                      DesktopCase{1366, 768, 0, 0, -5, 100.5f, 200.25f, 100.5f, 200.25f}));

struct SearchCase {
  const char* name;
  std::vector<DisplayMode> modes;
  bool retry;
  int wsW, wsH, translateX, translateY;
};

TEST(WideScreenSearch, PathsWithoutTheDesktopMode) {
  const qor::Desktop d = DesktopOf(1920, 1080, 60);
  const std::vector<SearchCase> cases = {
      // The retry flag skips the desktop's own mode; pass 0 takes the same-height mode of closest shape.
      {"closest shape",
       {{1024, 768, 60}, {1366, 768, 60}, {1280, 800, 60}, {1920, 1080, 60}},
       true, 1366, 768, 0, 0},
      // Refresh differs: no desktop mode. Pass 0's shape is too far, pass 1 prefers less extra height.
      {"second pass",
       {{1920, 1200, 60}, {1600, 900, 60}, {1024, 768, 60}, {1920, 1080, 75}},
       false, 1600, 900, 0, 0},
      // The desktop's size at another refresh: the closest shape is the desktop's own size, filled.
      {"desktop size", {{1920, 1080, 59}, {1280, 1024, 60}}, false, 1920, 1080, 0, 0},
      // Only a squarer mode: the screen fills its width with bars above and below.
      {"squarer", {{1280, 1024, 60}}, false, 1280, 1024, 0, 162},
      // Nothing tall enough: the last of the tallest, scaled into it.
      {"tallest narrow", {{800, 600, 60}, {1024, 600, 60}, {640, 480, 60}}, false, 1024, 600, 0, 16},
      {"tallest wide", {{1024, 600, 60}, {1280, 600, 60}}, false, 1280, 600, 136, 0},
      {"tallest a pixel short", {{1366, 767, 60}}, false, 1366, 767, 0, 0},
  };
  for (const SearchCase& c : cases) {
    const qor::WideScreen ws = qor::WideScreenSearch({}, kW, kH, kW, kH, d, c.modes, c.retry);
    EXPECT_TRUE(ws.modeFound) << c.name;
    EXPECT_EQ(ws.wsW, c.wsW) << c.name;
    EXPECT_EQ(ws.wsH, c.wsH) << c.name;
    EXPECT_EQ(ws.translateX, c.translateX) << c.name;
    EXPECT_EQ(ws.translateY, c.translateY) << c.name;
    ExpectScreenCentredOnTheMode(ws, c.name);
  }
}

TEST(WideScreenSearch, NoModesOrWindowedIsNeverActive) {
  const qor::Desktop d = DesktopOf(1920, 1080);
  const qor::WideScreen none = qor::WideScreenSearch({}, kW, kH, kW, kH, d, {}, false);
  EXPECT_FALSE(none.modeFound);
  EXPECT_EQ(none.wsW, kW);
  EXPECT_FALSE(qor::WideScreenActive(true, false, none, d));

  const qor::WideScreen ws = qor::WideScreenSearch({}, kW, kH, kW, kH, d, {d.mode}, false);
  EXPECT_FALSE(qor::WideScreenActive(true, true, ws, d));   // windowed
  EXPECT_FALSE(qor::WideScreenActive(false, false, ws, d));  // state 100 off
  EXPECT_FALSE(qor::WideScreenActive(true, false, ws, qor::MakeDesktop({}, false)));
  EXPECT_EQ(qor::WideScreenOffset(false, ws), 0);
  float x = 960, y = 540;
  qor::ScreenToGame(false, ws, kW, kH, &x, &y);
  EXPECT_EQ(x, 960);
  EXPECT_EQ(y, 540);
}

TEST(FullscreenFormat, HighestRankOfTheSizeAndSixteenBitRule) {
  const std::vector<DisplayMode> modes = {{1366, 768, 60, PixelFormat::R5G6B5},
                                          {1366, 768, 60, PixelFormat::A8R8G8B8},
                                          {1366, 768, 60, PixelFormat::X1R5G5B5},
                                          {1920, 1080, 60, PixelFormat::A1R5G5B5}};
  EXPECT_EQ(qor::ChooseFullscreenFormat(modes, 1366, 768, 32), PixelFormat::A8R8G8B8);
  EXPECT_EQ(qor::ChooseFullscreenFormat(modes, 1366, 768, 16), PixelFormat::X1R5G5B5);
  EXPECT_EQ(qor::ChooseFullscreenFormat(modes, 800, 600, 32), PixelFormat::Unknown);
  EXPECT_EQ(qor::ChooseFullscreenFormat({{1366, 768, 60, PixelFormat::Unknown}}, 1366, 768, 32),
            PixelFormat::Unknown);
  EXPECT_EQ(qor::FormatBpp(PixelFormat::X8R8G8B8), 32);
  EXPECT_EQ(qor::FormatBpp(PixelFormat::A1R5G5B5), 16);
}

TEST(Projection, ClippingAndTransform) {
  // The clip rectangle's corners are the viewport's corners.
  const plat::math::Mat4 clip = qor::ClipProjection(100, 50, 200, 100);
  float x = 0, y = 0, z = 0;
  plat::math::TransformPoint(clip, 100, 50, 0, &x, &y, &z);
  EXPECT_FLOAT_EQ(x, -1);
  EXPECT_FLOAT_EQ(y, 1);
  plat::math::TransformPoint(clip, 300, 150, 1, &x, &y, &z);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, -1);
  EXPECT_FLOAT_EQ(z, 1);

  const qor::ClipRect r = qor::CutClipRect(-10, 700, 300, 200, kW, kH);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 700);
  EXPECT_EQ(r.w, 290);
  EXPECT_EQ(r.h, 68);
  const qor::ClipRect whole = qor::CutClipRect(5, 5, 0, 7, kW, kH);
  EXPECT_EQ(whole.w, kW);
  EXPECT_EQ(whole.h, kH);
  EXPECT_EQ(qor::CutClipRect(0x7fffff00, 0, 0x7fffff00, 10, kW, kH).w, 0);

  // Scaled by 2 about (10, 10) and moved by (5, 0).
  const plat::math::Mat4 v = qor::TransformView(10, 10, 5, 0, 0, 2, 2);
  plat::math::TransformPoint(v, 20, 10, 0, &x, &y, &z);
  EXPECT_FLOAT_EQ(x, 35);
  EXPECT_FLOAT_EQ(y, 10);
  const plat::math::Mat4 id = qor::TransformView(3, 4, 5, 6, 1.0f, 7, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(id.m[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

}  // namespace
