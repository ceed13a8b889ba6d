// Reading "window" files: root attributes and defaults, skipped elements, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/gfx_fixture.h"
#include "gui/widget_main_wnd.h"
#include "media/resource_manager.h"
#include "widget_probe.h"

namespace mvtest {
namespace {

// Feeds window files to CWidgetManager::OpenMainWindow and checks what the resulting window holds:
// its id, scaled corners, morph time, sink, widgets and render entries. Most tests put the file
// text in the fixture's in-memory map under the path they then open, so the screen size must be
// set before the open for the scaling to apply. The table rows share one test body, while the
// later tests look at widget rectangles, at reloading a window in use, and at a real file read by
// the real engine.
struct FileCase {
  const char* name;
  const char* text;  // null: no such file
  bool ok;
  // Stays 0 when the root is rejected, even if the file gives a valid id: MissingWidth has id 1
  // and x 40, yet both the id and the corners are expected as 0.
  int id;
  // Corners are in screen units, rounded down after scaling. PlacedAndMorph has x 101 and w 200:
  // x1 = floor(50.5) = 50 and x2 = floor(100 + 50) = 150.
  double x1, y1, x2, y2, morph;
  size_t widgets;  // held after the load
  size_t entries;  // render-list entries
};
// Failures name the case, not its bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Screen 683 x 384: the factors are 0.5.
const FileCase kFileCases[] = {
    {"RootOnlyDefaults", R"(<window w="1366" h="768" id="3"/>)", true, 3, 0, 0, 683, 384, 0.5, 0, 0},
    {"PlacedAndMorph", R"(<window x="101" y="51" w="200" h="100" id="4" morphtime="1.25"/>)", true, 4, 50, 25,
     150, 75, 1.25, 0, 0},
    {"RootAfterOtherElements", R"(<other/><window w="10" h="10" id="5"/>)", true, 5, 0, 0, 5, 5, 0.5, 0, 0},
    {"UnknownChildrenSkipped",
     R"(<window w="10" h="10" id="6"><button x="1"/><probe x="0" y="0" id="1"/><mystery/><probe x="0" y="0" id="2"/></window>)",
     true, 6, 0, 0, 5, 5, 0.5, 2, 2},
    {"ImagesMayRepeatIds",
     R"(<window w="10" h="10" id="1"><image x="0" y="0" id="9"/><image x="1" y="1" id="9"/></window>)", true,
     1, 0, 0, 5, 5, 0.5, 2, 2},
    {"MissingFile", nullptr, false, 0, 0, 0, 0, 0, 0.5, 0, 0},
    {"Malformed", R"(<window w="10" h="10" id="1"><probe x="0")", false, 0, 0, 0, 0, 0, 0.5, 0, 0},
    {"NoWindowRoot", R"(<dialog w="10" h="10" id="1"/>)", false, 0, 0, 0, 0, 0, 0.5, 0, 0},
    {"MissingWidth", R"(<window h="10" id="1" x="40"/>)", false, 0, 0, 0, 0, 0, 0.5, 0, 0},
    {"MissingId", R"(<window w="10" h="10"/>)", false, 0, 0, 0, 0, 0, 0.5, 0, 0},
    {"IdNotANumber", R"(<window w="10" h="10" id="abc"/>)", false, 0, 0, 0, 0, 0, 0.5, 0, 0},
    // A failing widget fails the load; those read before it stay, without render entries.
    {"WidgetWithoutX",
     R"(<window w="10" h="10" id="2"><probe x="0" y="0" id="1"/><probe y="0" id="2"/></window>)", false, 2, 0,
     0, 5, 5, 0.5, 1, 0},
    {"WidgetMakerFails",
     R"(<window w="10" h="10" id="2"><probe x="0" y="0" id="1"/><probe x="0" y="0" id="2" fail="1"/></window>)",
     false, 2, 0, 0, 5, 5, 0.5, 1, 0},
    {"RepeatedId",
     R"(<window w="10" h="10" id="2"><probe x="0" y="0" id="1"/><image x="0" y="0" id="3"/><probe x="0" y="0" id="3"/></window>)",
     false, 2, 0, 0, 5, 5, 0.5, 2, 0},
};

// Each table row runs as a test of its own with a fresh fixture, so no window or file carries over
// from one row to the next.
class WindowFileTest : public WidgetTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(WindowFileTest, Reads) {
  const FileCase& c = GetParam();
  qor.screenW = 683;
  qor.screenH = 384;
  // A null text leaves the path out of the map, which is how MissingFile gets its failure.
  if (c.text) qor.files["dialogs\\w.txt"] = c.text;
  // A non-fatal check, because the state left behind by a failed open is examined below as well.
  EXPECT_EQ(manager.OpenMainWindow("dialogs\\w.txt", &sink), c.ok);
  CWidgetMainWnd* wnd = manager.MainWindow();
  ASSERT_NE(wnd, nullptr);  // the new window stays current either way
  // The sink is attached only when the whole load succeeds; a window that failed part way is
  // current but has none.
  EXPECT_EQ(wnd->sink, c.ok ? &sink : nullptr);
  EXPECT_EQ(wnd->id, c.id);
  // Exact comparison of doubles works here because the corners are whole numbers after rounding,
  // and 0.5 and 1.25 have exact binary forms.
  EXPECT_EQ(wnd->x1, c.x1);
  EXPECT_EQ(wnd->y1, c.y1);
  EXPECT_EQ(wnd->x2, c.x2);
  EXPECT_EQ(wnd->y2, c.y2);
  EXPECT_EQ(wnd->morphTime, c.morph);
  EXPECT_EQ(wnd->WidgetCount(), c.widgets);
  EXPECT_EQ(renderList.Count(), c.entries);
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, WindowFileTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, WidgetRectanglesAreScaledAndCarryTheWindowCorner) {
  qor.screenW = 683;
  qor.screenH = 384;
  qor.files["a.txt"] =
      R"(<window w="1366" h="768" id="1"><probe x="11" y="21" w="31" h="41" z="7" id="1"/><probe x="3" y="5" id="2"/></window>)";
  qor.files["b.txt"] =
      R"(<window x="200" y="100" w="400" h="300" id="2"><probe x="11" y="21" w="31" h="41" id="1"/></window>)";
  ASSERT_TRUE(manager.OpenMainWindow("a.txt", &sink));
  CWidget* a = manager.MainWindow()->FindWidget(1);
  CWidget* b = manager.MainWindow()->FindWidget(2);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->layer, 7);
  EXPECT_EQ(b->layer, 100);
  EXPECT_EQ(b->w, 0);
  EXPECT_EQ(b->h, 0);
  // x1 = floor(x sx), x2 = floor(w sx + x1)
  EXPECT_EQ(std::vector<double>({a->x1, a->y1, a->x2, a->y2}), std::vector<double>({5, 10, 20, 30}));
  // Without w and h the far corner falls on the near one: floor(1.5) = 1 and floor(2.5) = 2 for
  // both.
  EXPECT_EQ(std::vector<double>({b->x1, b->y1, b->x2, b->y2}), std::vector<double>({1, 2, 1, 2}));
  EXPECT_EQ(a->window, manager.MainWindow());
  EXPECT_FALSE(a->external);

  ASSERT_TRUE(manager.OpenMainWindow("b.txt", &sink));
  auto* c = static_cast<ProbeWidget*>(manager.MainWindow()->FindWidget(1));
  ASSERT_TRUE(c);
  // The window corner is (100, 50) at half scale, so x1 = 100 + 5 = 105 and x2 = floor(15.5 + 105)
  // = 120.
  EXPECT_EQ(std::vector<double>({c->x1, c->y1, c->x2, c->y2}), std::vector<double>({105, 60, 120, 80}));
  // A mode change keeps the corner on every widget, an added one included.
  qor.screenW = 1366;
  qor.screenH = 768;
  manager.Relayout();
  // At full size the factors are 1: x1 = 200 + 11 = 211 and x2 = 211 + 31 = 242.
  EXPECT_EQ(std::vector<double>({c->x1, c->y1, c->x2, c->y2}), std::vector<double>({211, 121, 242, 162}));
  ProbeWidget* added = Add("added");
  added->x = 10;
  manager.MainWindow()->Relayout();
  EXPECT_EQ(added->x1, 210);
  // Still 211 after a second layout: positions are worked out afresh from the file's x, so the
  // corner of 200 is not added twice.
  EXPECT_EQ(c->x1, 211);
  EXPECT_GE(c->relayouts, 2);
}

TEST_F(WidgetTest, ReloadingClosesWhatTheWindowHeld) {
  qor.files["a.txt"] = R"(<window w="10" h="10" id="1"><probe x="0" y="0" id="1"/></window>)";
  ASSERT_TRUE(manager.OpenMainWindow("a.txt", &sink));
  CWidgetMainWnd* wnd = manager.MainWindow();
  // Lives on the stack, so the window must not delete it; the external flag set below marks it as
  // not the window's own.
  ProbeWidget external(&log, "set");
  external.external = true;
  wnd->AddWidget(&external);
  // Empties the log, so that the next Take shows just what the reload caused.
  Take();
  // The old contents go even though the new file does not exist: a failed reload leaves an empty
  // window, not the previous one.
  EXPECT_FALSE(wnd->LoadFromFile("missing.txt"));
  EXPECT_EQ(Take(), Log({"probe1: ~"}));
  EXPECT_EQ(wnd->sink, nullptr);
  EXPECT_EQ(wnd->WidgetCount(), 0u);
  EXPECT_EQ(external.window, nullptr);
  EXPECT_EQ(renderList.Count(), 0u);
}

// The real engine reads the file from the program folder through the resource road.
using WindowFileEngineTest = GfxTest;

TEST_F(WindowFileEngineTest, ReadsFromTheProgramFolderThroughTheResourceRoad) {
  std::filesystem::create_directories(folder / "dialogs");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the engine reads it.
  std::ofstream(folder / "dialogs" / "test_window.txt")
      << "<?xml version=\"1.0\"?>\n<window x=\"0\" y=\"0\" w=\"1366\" h=\"768\" id=\"12\" "
         "morphtime=\"0.75\">\n"
         "  <!-- widget classes are registered by their own files -->\n"
         "  <label x=\"10\" y=\"10\" id=\"1\" font=\"none\" text=\"x\"/>\n</window>\n";
  ASSERT_TRUE(plat::Initialise(config));
  g_qor = QorCreate(QOR_VERSION);
  ASSERT_NE(g_qor, nullptr);
  g_qor->System_SetStateInt(QOR_SCREENWIDTH, 1366);
  g_qor->System_SetStateInt(QOR_SCREENHEIGHT, 768);
  CWidgetManager manager;
  // The case differs from the name on disk and the separator is a backslash, so the lookup has to
  // cope with both.
  EXPECT_TRUE(manager.OpenMainWindow("DIALOGS\\Test_Window.txt", nullptr));
  EXPECT_EQ(manager.MainWindow()->id, 12);
  EXPECT_EQ(manager.MainWindow()->morphTime, 0.75);
  EXPECT_EQ(manager.MainWindow()->x2, 1366);
  // The label is skipped like any unknown element, since no class is registered for it here, and
  // the load still succeeds.
  EXPECT_EQ(manager.MainWindow()->WidgetCount(), 0u);
  EXPECT_FALSE(manager.OpenMainWindow("dialogs\\absent.txt", nullptr));
  manager.CloseAll();
}

}  // namespace
}  // namespace mvtest
