// The start-up screens on the whole headless program: the road logo -> loading -> game with scripted
// input, input that comes too early, and missing window files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/headless_runner.h"
#include "support/shipped_tree.h"

namespace {

constexpr int kEscape = 27;

// A back buffer of the logical size keeps the software renderer quick.
HeadlessOptions Quick() {
  HeadlessOptions o;
  o.desktopW = 1366;
  o.desktopH = 768;
  return o;
}

// The first frame on which Escape ends the logo screen (its first fade-in is over), and the first on
// which a click ends the loading screen that started then (the shipped list has 13 elements).
constexpr uint64_t kLogoEscapeFrame = 65;
constexpr uint64_t kLoadingClickFrame = 80;

TEST(LogoLoadingProgram, EscapeThenAClickReachTheGame) {
  HeadlessOptions o = Quick();
  o.frames = kLoadingClickFrame + 6;
  AddKey(&o, kEscape, kLogoEscapeFrame);
  AddClick(&o, 683, 384, kLoadingClickFrame);
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(r.startupState, 5) << SummaryLine(r);
  EXPECT_TRUE(r.messageBoxes.empty());
}

TEST(LogoLoadingProgram, InputBeforeItCountsIsIgnored) {
  HeadlessOptions o = Quick();
  o.frames = kLoadingClickFrame + 6;
  AddKey(&o, kEscape, 30);                        // during the first fade-in: nothing
  AddKey(&o, kEscape, kLogoEscapeFrame);          // ends the logo screen
  AddClick(&o, 683, 384, kLoadingClickFrame - 1);  // the list is not done yet: nothing
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(r.startupState, 1) << SummaryLine(r);
}

TEST(LogoLoadingProgram, MissingWindowFilesDoNotStopStartUp) {
  // The data as loose files without the logo and loading windows: both screens are skipped.
  const std::string tree = mvtest::ShippedTree();
  if (tree.empty()) GTEST_SKIP() << "no generated data tree";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mv_logo_no_windows_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::copy(tree, dir, std::filesystem::copy_options::recursive);
  std::filesystem::remove(dir / "dialogs" / "logogui.txt");
  std::filesystem::remove(dir / "dialogs" / "loading.txt");
  HeadlessOptions o = Quick();
  o.programFolder = dir.string() + "/";
  o.frames = 3;
  const HeadlessResult r = RunHeadless(o);
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(r.startupState, 5) << SummaryLine(r);
  EXPECT_TRUE(r.messageBoxes.empty()) << SummaryLine(r);
}

}  // namespace
