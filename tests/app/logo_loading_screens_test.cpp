// The logo and loading widgets inside the running program (reached from the start-up hook): the logo
// folder's scan and order, the logo sequence, and the loading list worked one element a frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/veiled_app.h"
#include "gui/widget_manager.h"

namespace fs = std::filesystem;

namespace {

std::string GameFolder() {
  if (const char* env = std::getenv("MV_GAME_DIR"); env && *env) return env;
#ifdef MV_DEFAULT_GAME_DIR
  return MV_DEFAULT_GAME_DIR;
#else
  // The test binary sits in build/tests/, the laid-out game in build/game/.
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "game").string();
#endif
}

template <class T>
T* MainWidget100() {
  CWidgetMainWnd* wnd = g_widgetManager ? g_widgetManager->MainWindow() : nullptr;
  return wnd ? dynamic_cast<T*>(wnd->FindWidget(100)) : nullptr;
}

// A program folder with the shipped pack and a logo folder of our own.
class LogoFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mv_logo_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "logo" / "dir.png");
    const fs::path game(GameFolder());
    ASSERT_TRUE(fs::exists(game / "data.bin")) << game;
    fs::copy_file(game / "data.bin", dir_ / "data.bin");
    const fs::path png = game / "logo" / "01_studio.png";
    for (const char* n : {"b.png", "c.png", "a.jpg", "D.PNG"}) fs::copy_file(png, dir_ / "logo" / n);
    std::ofstream(dir_ / "logo" / "broken.png") << "not a picture";
    std::ofstream(dir_ / "logo" / "readme.txt") << "text";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LogoFolder, LogosLoadSortedAndPlayInOrderThenThePublisher) {
  HeadlessOptions o;
  o.programFolder = dir_.string() + "/";
  o.frames = 1;
  std::vector<std::string> names;
  std::vector<std::pair<int, int>> steps;  // (state, logo index) at each change
  bool runningAtEnd = true, publisherShown = false;
  o.afterServices = [&] {
    CLogoWidget* logo = MainWidget100<CLogoWidget>();
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(g_app->logo.running);
    for (const auto& l : logo->logos()) names.push_back(l.name);
    steps.push_back({logo->state(), logo->logoIndex()});
    for (int i = 0; i < 1000 && logo->state() != CLogoWidget::kOver; ++i) {
      logo->Update(0.05f, true);
      if (steps.back() != std::make_pair(logo->state(), logo->logoIndex()))
        steps.push_back({logo->state(), logo->logoIndex()});
      if (logo->state() == CLogoWidget::kPublisherShown) publisherShown = logo->alpha() == 1.0;
    }
    runningAtEnd = g_app->logo.running;
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  // Case-blind match, byte order ("D" before "a"); a directory, a broken picture and a text file are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"logo\\D.PNG", "logo\\a.jpg", "logo\\b.png", "logo\\c.png"}));
  std::vector<std::pair<int, int>> want;
  for (int i = 0; i < 4; ++i) {
    want.push_back({0, i});
    want.push_back({1, i});
    want.push_back({2, i});
  }
  for (int s = 3; s <= 6; ++s) want.push_back({s, 4});
  EXPECT_EQ(steps, want);
  EXPECT_TRUE(publisherShown);
  EXPECT_FALSE(runningAtEnd);  // the last fade-out ends the logo screen
}

TEST(LogoScreen, ClickEndsItOnlyWhileAPictureIsFullyShown) {
  HeadlessOptions o;
  o.frames = 1;
  std::vector<bool> runningAfterClick;
  o.afterServices = [&] {
    CLogoWidget* logo = MainWidget100<CLogoWidget>();
    ASSERT_NE(logo, nullptr);
    ASSERT_EQ(logo->state(), CLogoWidget::kLogoIn);
    logo->OnLButtonDown(10, 10);  // fading in
    runningAfterClick.push_back(g_app->logo.running);
    logo->Update(1.0f, true);  // fully shown
    ASSERT_EQ(logo->state(), CLogoWidget::kLogoShown);
    logo->OnLButtonDown(10, 10);
    runningAfterClick.push_back(g_app->logo.running);
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(runningAfterClick, (std::vector<bool>{true, false}));
}

TEST(LoadingScreen, OneListElementAFrameThenAClickEndsItAfterADelay) {
  HeadlessOptions o;
  o.frames = 1;
  CLoadingGUI gui;  // outlives the program run, as its window's sink
  std::vector<double> progress;
  bool doneEarly = true, armedEarly = false, busyAfterHalf = false, busyAfterDelay = true;
  o.afterServices = [&] {
    ASSERT_TRUE(gui.Start());
    CLoadingScreenWidget* w = MainWidget100<CLoadingScreenWidget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->totalWeight(), 12);
    for (int i = 0; i < 30 && !w->done(); ++i) {
      w->OnLButtonDown(683, 384);  // not done: ignored
      if (w->clickDelay() > 0) armedEarly = true;
      w->Update(0.016f, true);
      progress.push_back(w->progress());
      if (i == 0) doneEarly = w->done();
    }
    ASSERT_TRUE(w->done());
    w->OnLButtonDown(683, 384);
    w->Update(0.05f, true);
    busyAfterHalf = gui.busy;
    w->Update(0.06f, true);
    busyAfterDelay = gui.busy;
    g_app->logo.Start();  // back to the program's own road
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_FALSE(doneEarly);
  EXPECT_FALSE(armedEarly);
  // 13 elements (total first, a weight of 2 on the third texture step, a weight of 0 on the last),
  // then the finishing update.
  const std::vector<double> want = {0,         1 / 12.0, 2 / 12.0, 4 / 12.0,  5 / 12.0,  6 / 12.0, 7 / 12.0,
                                    8 / 12.0,  9 / 12.0, 10 / 12.0, 11 / 12.0, 12 / 12.0, 1,       1};
  ASSERT_EQ(progress.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(progress[i], want[i], 1e-9) << i;
  EXPECT_TRUE(busyAfterHalf);
  EXPECT_FALSE(busyAfterDelay);
}

}  // namespace
