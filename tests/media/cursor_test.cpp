// The custom pointer and the widescreen margins on a headless device, pixels read back.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixels.h"
#include "platform/window.h"
#include "settings_fixture.h"

namespace mvtest {
namespace {

// Each source of pixels has its own colour, so one probe tells what was drawn there: grey is the
// cleared scene, black a plain bar, blue the pointer, red pattern 1 and green pattern 2.
constexpr uint32_t kGrey = 0xFF808080, kBlack = 0xFF000000, kBlue = 0xFF2040F0, kRed = 0xFFE02020,
                   kGreen = 0xFF20C020;

// The frame function MoveMouse installs. Returning true ends the frame loop, so System_Start comes
// back to the test after a single update of the cursor.
bool UpdateCursorFrame() {
  g_cursor->UpdateMouse(0.016f);
  return true;  // one frame
}

// Pointer messages as the platform would deliver them, read by the frame loop's message pump.
class ScriptedPointer final : public plat::MessageSource {
 public:
  // Each message is handed out once; false tells the pump that nothing is waiting, which lets the
  // frame go on.
  bool Next(plat::WindowMessage* out) override {
    if (queue.empty()) return false;
    *out = queue.front();
    queue.pop_front();
    return true;
  }
  std::deque<plat::WindowMessage> queue;
};

class CursorTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Set before any test calls Start, so the engine reads its messages from the queue of this
    // fixture.
    config.scriptedInput = &pointer;
  }
  void TearDown() override {
    manager.reset();  // its textures go before the engine
    SettingsTest::TearDown();
  }
  // Writes a picture of one flat colour under the test's folder. The cursor's picture names use
  // backslashes, which are turned into slashes so that the folders are created on every platform.
  void Picture(const char* name, int w, int h, uint32_t argb) {
    std::string rel = name;
    for (char& c : rel)
      if (c == '\\') c = '/';
    plat::Image img;
    img.w = w;
    img.h = h;
    img.argb.assign(static_cast<size_t>(w) * h, argb);
    std::filesystem::create_directories((folder / rel).parent_path());
    ASSERT_TRUE(plat::SavePng(img, (folder / rel).string()));
    plat::fs::ClearNoCaseCache();
  }
  // The pointer on purpose smaller than it is drawn; the patterns 100 and 50 wide, stretched 768 high.
  void Pictures(bool pointer, bool pattern1, bool pattern2) {
    std::error_code ec;
    // Removes the pictures of an earlier case, since a case with a missing picture depends on the
    // file really being absent. Errors go into ec instead of being thrown.
    std::filesystem::remove_all(folder / "graph", ec);
    plat::fs::ClearNoCaseCache();
    if (pointer) Picture(CCursor::kPointerPicture, 21, 11, kBlue);
    if (pattern1) Picture(CCursor::kPattern1Picture, 100, 8, kRed);
    if (pattern2) Picture(CCursor::kPattern2Picture, 50, 8, kGreen);
  }
  // A fresh store (custom cursor as given), resource manager and cursor over the running engine.
  bool Services(bool customCursor) {
    // An empty settings file leaves the custom cursor at its default, which is on; only the off
    // case has to be written out.
    WriteSettings(customCursor ? "" : "[Graphics]\nCustomCursor=0\n");
    settings = std::make_unique<CSettings>();
    if (!settings->Load()) return false;
    // Each service is installed in its global before the next one is made. The result is false
    // when the settings do not load or when the cursor's Init fails, and a failed Init still
    // leaves the cursor installed.
    services.Install(g_settings, settings.get());
    manager = std::make_unique<CResourceManager>();
    services.Install(g_resourceManager, manager.get());
    cursor = std::make_unique<CCursor>();
    services.Install(g_cursor, cursor.get());
    return cursor->Init();
  }
  // The pointer moved to client pixels, in one frame of the frame loop.
  void MoveMouse(int x, int y) {
    plat::WindowMessage m;
    m.msg = plat::Msg::MouseMove;
    m.lParam = plat::PackPoint(x, y);
    // The message is only queued here; System_Start below pumps it and then runs the one frame in
    // which the cursor reads the new position.
    pointer.queue.push_back(m);
    g_qor->System_SetStateFunc(QOR_FRAMEFUNC, UpdateCursorFrame);
    ASSERT_TRUE(g_qor->System_Start());
  }
  plat::Image Draw() {
    EXPECT_TRUE(g_qor->Gfx_BeginScene());
    // Clearing to grey first means that a grey probe shows the cursor drew nothing at that pixel.
    g_qor->Gfx_Clear(kGrey);
    g_cursor->Render();
    g_qor->Gfx_EndScene();
    return BackBuffer();
  }
  bool StartFullScreen(int w, int h) {
    // Stands in for the real desktop size, while the game's own screen stays 1366 x 768. The
    // difference in shape between the two creates the margins.
    config.desktopOverride = plat::DisplayMode{w, h, 60, plat::PixelFormat::X8R8G8B8};
    return Start(false, 1366, 768, true);
  }

  std::unique_ptr<CSettings> settings;
  std::unique_ptr<CResourceManager> manager;
  std::unique_ptr<CCursor> cursor;
  ScriptedPointer pointer;
};

// A pixel of the finished back buffer, in physical pixels, with the colour expected there.
struct Probe {
  int x, y;
  uint32_t colour;
};

void ExpectProbes(const plat::Image& img, const std::vector<Probe>& probes, const std::string& what) {
  for (const Probe& p : probes) {
    // Leaves the helper before a pixel outside the image is read.
    ASSERT_TRUE(p.x < img.w && p.y < img.h) << what;
    EXPECT_TRUE(NearRgb(img.At(p.x, p.y), p.colour)) << what << " at " << p.x << ", " << p.y;
  }
}

TEST_F(CursorTest, PointerDrawnAtItsHotSpotAndGoneWhenThePointerLeaves) {
  ASSERT_TRUE(Start(true, 1366, 768)) << g_qor->System_GetErrorMessage();
  Pictures(true, true, true);
  ASSERT_TRUE(Services(true));
  MoveMouse(300, 200);
  EXPECT_TRUE(cursor->Over());
  EXPECT_EQ(cursor->X(), 300);
  EXPECT_EQ(cursor->Y(), 200);
  // 42 x 55 from (292, 200), whatever the picture's own size; a window has no margins.
  ExpectProbes(Draw(),
               {{293, 201, kBlue},
                {332, 253, kBlue},
                {289, 220, kGrey},
                {336, 220, kGrey},
                {300, 257, kGrey},
                {300, 197, kGrey},
                {2, 2, kGrey}},
               "inside");
  EXPECT_EQ(cursor->Margin(), 0);

  // A position outside the window ends Over but does not overwrite X and Y, so both still give the
  // place of the previous move.
  MoveMouse(-40, 300);
  EXPECT_FALSE(cursor->Over());
  EXPECT_EQ(cursor->X(), 300);  // the last position stays
  EXPECT_EQ(cursor->Y(), 200);
  ExpectProbes(Draw(), {{300, 220, kGrey}}, "left");
}

// The first four flags set up the case and the last three are the results expected. Init and draws
// are separate because a missing margin pattern makes Init fail while the pointer is still hidden
// and drawn.
struct PointerRuleCase {
  const char* what;
  bool pointer, pattern1, pattern2, customCursor;
  bool init, hidesSystemPointer, draws;
};

TEST_F(CursorTest, TheSystemPointerIsHiddenOnlyWhileTheCustomOneCanBeDrawn) {
  const PointerRuleCase cases[] = {
      {"all pictures", true, true, true, true, true, true, true},
      {"custom cursor off", true, true, true, false, true, false, false},
      {"no pointer picture", false, true, true, true, false, false, false},
      {"no margin pattern", true, true, false, true, false, true, true},
  };
  ASSERT_TRUE(Start(true, 1366, 768)) << g_qor->System_GetErrorMessage();
  for (const PointerRuleCase& c : cases) {
    cursor.reset();
    manager.reset();
    Pictures(c.pointer, c.pattern1, c.pattern2);
    // Starts from the opposite of the expected value, so the check after Services passes only if
    // the cursor really set the state, whether to hidden or to shown.
    g_qor->System_SetStateBool(QOR_HIDEPOINTER, !c.hidesSystemPointer);
    EXPECT_EQ(Services(c.customCursor), c.init) << c.what;
    EXPECT_EQ(g_qor->System_GetStateBool(QOR_HIDEPOINTER), c.hidesSystemPointer) << c.what;
    MoveMouse(600, 400);
    ExpectProbes(Draw(), {{600, 410, c.draws ? kBlue : kGrey}}, c.what);
    // The options dialog's switch takes effect at once.
    settings->SetCustomCursor(!c.customCursor);
    // The setting has just been reversed, so the system pointer must now be hidden exactly in the
    // case that began with the custom cursor off, provided the pointer picture exists.
    EXPECT_EQ(g_qor->System_GetStateBool(QOR_HIDEPOINTER), !c.customCursor && c.pointer) << c.what;
  }
}

// A positive offset means margins at the sides and a negative one bars above and below, in logical
// pixels. Patterns tells whether pattern 2 is written; pattern 1 is there in each case.
struct MarginCase {
  const char* what;
  int w, h;
  int offset;
  bool patterns, customCursor;
  std::vector<Probe> probes;  // physical pixels
};

TEST_F(CursorTest, WidescreenMarginsAreFilledOnEachDesktop) {
  // 2560 x 1080: logical x maps to (x + 227) x 1.40625; pattern 1 fills logical -100..0 and 1366..1466,
  // three tiles of pattern 2 reach the display's edges.
  const std::vector<Probe> sidePatterns = {{5, 540, kGreen},    {60, 540, kGreen},    {140, 540, kGreen},
                                           {250, 540, kRed},    {330, 540, kGrey},    {1280, 540, kGrey},
                                           {2310, 540, kRed},   {2420, 540, kGreen},  {2480, 540, kGreen},
                                           {2555, 540, kGreen}, {2555, 1075, kGreen}, {5, 3, kGreen}};
  // The edge of the screen lies between two probes: physical x 250 is logical 250 / 1.40625 - 227
  // = -49.2, in the margin, and 330 is logical 7.7, on the screen.
  const std::vector<Probe> sideBars = {{5, 540, kBlack},   {250, 540, kBlack},  {330, 540, kGrey},
                                       {1280, 540, kGrey}, {2310, 540, kBlack}, {2555, 540, kBlack}};
  // 1280 x 1024: logical y maps to (y + 162) x 0.937; bars of 167 logical pixels above and below.
  const std::vector<Probe> topBars = {{640, 50, kBlack},   {640, 140, kBlack}, {640, 160, kGrey},
                                      {640, 512, kGrey},   {5, 512, kGrey},    {640, 1000, kBlack},
                                      {1275, 1020, kBlack}};
  // 1920 x 1080: the screen fills the display; the 5-pixel bars lie outside it.
  const std::vector<Probe> noMargins = {
      {960, 1, kGrey}, {960, 1078, kGrey}, {1, 540, kGrey}, {1918, 540, kGrey}};
  const MarginCase cases[] = {
      {"1920 x 1080", 1920, 1080, -5, true, true, noMargins},
      {"1280 x 1024", 1280, 1024, -167, true, true, topBars},
      {"2560 x 1080", 2560, 1080, 232, true, true, sidePatterns},
      {"2560 x 1080, custom cursor off", 2560, 1080, 232, true, false, sidePatterns},
      {"2560 x 1080, a pattern missing: black bars", 2560, 1080, 232, false, true, sideBars},
  };

  for (const MarginCase& c : cases) {
    ASSERT_TRUE(StartFullScreen(c.w, c.h)) << c.what << ": " << g_qor->System_GetErrorMessage();
    ASSERT_EQ(g_qor->Gfx_GetWideScreenOffset(), c.offset) << c.what;
    Pictures(true, true, c.patterns);
    // The result is not checked because Init fails in the case without pattern 2, and the bars
    // must be drawn all the same.
    Services(c.customCursor);
    ExpectProbes(Draw(), c.probes, c.what);
    // Only side margins are reported: 232 stays 232, while -167 and -5 both give 0.
    EXPECT_EQ(cursor->Margin(), c.offset > 0 ? c.offset : 0) << c.what;
    // The cursor goes first, then the manager with its textures, then the engine and the platform,
    // so that the next case starts a new device on another desktop size.
    cursor.reset();
    manager.reset();
    g_qor->Release();
    plat::Shutdown();
  }
}

// On this desktop the pointer is scaled with the screen. For a move to 1280 its picture starts 8
// logical pixels to the left, at 1280 - 11.25 = 1268.75, so 1290 is blue and 1260 still grey.
TEST_F(CursorTest, ThePointerFollowsTheMappingAndStaysOnTopInASideMargin) {
  ASSERT_TRUE(StartFullScreen(2560, 1080)) << g_qor->System_GetErrorMessage();
  Pictures(true, true, true);
  ASSERT_TRUE(Services(true));
  MoveMouse(1280, 540);  // logical (683.22, 384)
  EXPECT_NEAR(cursor->X(), 683.22, 0.01);
  EXPECT_NEAR(cursor->Y(), 384.0, 0.01);
  ExpectProbes(Draw(), {{1290, 563, kBlue}, {1260, 563, kGrey}}, "on the screen");
  MoveMouse(250, 540);  // logical x -49.2, over pattern 1
  EXPECT_TRUE(cursor->Over());
  // The picture begins at y 540, so the probe at 563 meets the pointer and the one at 500 the
  // pattern above it. Blue at the first shows that the pointer is drawn after the margin.
  ExpectProbes(Draw(), {{263, 563, kBlue}, {263, 500, kRed}}, "in the margin");
}

}  // namespace
}  // namespace mvtest
