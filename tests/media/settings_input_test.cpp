// The two full-screen shortcuts: Alt+Enter and the double click on the title bar.
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace mvtest {
namespace {

constexpr int kEnter = 13;

// A row gives a start state, the events sent in order and the state expected once all of them are
// handled. The field windowedAllowed takes effect only after Load, so a row can start in a window
// even where windows are then forbidden.
struct ShortcutCase {
  const char* what;
  bool windowedAllowed;
  bool startFullscreen;
  std::vector<InputEvent> events;
  bool taken;  // every event of the case
  bool fullscreen;
  bool pending;
  bool written;
};

TEST_F(SettingsTest, ShortcutsToggleFullScreenOnlyWhereTheRulesAllowIt) {
  const InputEvent altEnter = MakeEvent(QOR_INPUT_KEYDOWN, kEnter, QOR_INP_ALT);
  // Carries two flags besides Alt and is still expected to be taken, so the shortcut must test the
  // Alt bit rather than compare the whole flags value.
  const InputEvent repeat =
      MakeEvent(QOR_INPUT_KEYDOWN, kEnter, QOR_INP_ALT | QOR_INP_REPEAT | QOR_INP_NUMLOCK);
  const InputEvent title = MakeEvent(QOR_INPUT_TITLEDBLCLICK);
  const InputEvent enterShift = MakeEvent(QOR_INPUT_KEYDOWN, kEnter, QOR_INP_SHIFT);
  const InputEvent enterUp = MakeEvent(QOR_INPUT_KEYUP, kEnter, QOR_INP_ALT);
  const InputEvent altA = MakeEvent(QOR_INPUT_KEYDOWN, 'A', QOR_INP_ALT);
  const InputEvent click = MakeEvent(QOR_INPUT_MBUTTONDOWN, QOR_BUTTON_LEFT, QOR_INP_ALT);
  const ShortcutCase cases[] = {
      {"Alt+Enter to a window", true, true, {altEnter}, true, false, true, true},
      {"Alt+Enter to full screen", true, false, {altEnter}, true, true, true, true},
      {"Alt+Enter held: once per repeat", true, true, {altEnter, repeat, repeat}, true, false, true, true},
      {"Alt+Enter, no window allowed", false, true, {altEnter, repeat}, true, true, false, false},
      {"Alt+Enter to full screen, no window allowed", false, false, {altEnter}, true, true, true, true},
      {"title bar in a window", true, false, {title}, true, true, true, true},
      {"title bar in full screen", true, true, {title}, true, true, true, true},
      {"Enter alone", true, true, {enterShift}, false, true, false, false},
      {"Alt+Enter released", true, true, {enterUp}, false, true, false, false},
      {"Alt+A", true, true, {altA}, false, true, false, false},
      {"a click", true, true, {click}, false, true, false, false},
  };

  // No device is needed: nothing here calls ApplyVideoMode, so Pending shows exactly what OnInput
  // left behind.
  ASSERT_TRUE(StartEngineOnly());
  for (const ShortcutCase& c : cases) {
    std::filesystem::remove(SettingsFile());
    CanWorkInWindowedMode = true;
    WriteSettings(c.startFullscreen ? "[Graphics]\nFullscreen=1\n" : "[Graphics]\nFullscreen=0\n");
    CSettings s;
    ASSERT_TRUE(s.Load());
    // Taken after Load, so that only a write made by OnInput can count as a change.
    const std::optional<std::string> before = ReadSettings();
    CanWorkInWindowedMode = c.windowedAllowed;
    for (const InputEvent& e : c.events) EXPECT_EQ(s.OnInput(&e), c.taken) << c.what;
    EXPECT_EQ(s.Fullscreen(), c.fullscreen) << c.what;
    EXPECT_EQ(s.Pending(), c.pending) << c.what;
    // Compares the whole text, not one key. In the row for the title bar in full screen,
    // Fullscreen stays 1 and the file must still differ.
    EXPECT_EQ(ReadSettings() != before, c.written) << c.what;
    if (c.written) {
      // The default of -1 tells a missing key from a stored 0.
      EXPECT_EQ(s.ReadInt("Graphics", "Fullscreen", -1), c.fullscreen ? 1 : 0) << c.what;
    }
  }
  CSettings s;
  EXPECT_FALSE(s.OnInput(nullptr));
}

TEST_F(SettingsTest, AShortcutWhoseWriteFailsStillTakesEffect) {
  ASSERT_TRUE(StartEngineOnly());
  CSettings s;
  ASSERT_TRUE(s.Load());
  // Zero writes may succeed from here on, so the first one fails. The limit outlives the test's
  // own objects, and the fixture's TearDown lifts it.
  plat::fs::FailAtomicWritesAfterForTest(0);
  const InputEvent altEnter = MakeEvent(QOR_INPUT_KEYDOWN, kEnter, QOR_INP_ALT);
  EXPECT_TRUE(s.OnInput(&altEnter));
  EXPECT_FALSE(s.Fullscreen());
  EXPECT_TRUE(s.Pending());
  // No file existed before and the failed write must leave none, not even an empty one.
  EXPECT_FALSE(ReadSettings().has_value());
}

}  // namespace
}  // namespace mvtest
