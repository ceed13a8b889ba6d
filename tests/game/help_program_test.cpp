// The help from the running program: the menu's more-games button opens the links page; a link with a
// web address reaches the shell sink (the run's summary names it), the "NULL" row does nothing; the
// pointer lights the link under it; previous, next and close work; the menu drops the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/help.h"
#include "app/main_menu.h"
#include "gui/pictures_set.h"
#include "shell/screen_factory.h"
#include "support/first_run.h"

namespace {

CHelp* OpenHelp() {
  return g_mainMenu ? dynamic_cast<CHelp*>(g_mainMenu->screen(static_cast<int>(ScreenKind::Help))) : nullptr;
}

TEST(HelpProgram, TheLinksPageFromTheMenuOpensWebLinksTurnsAndCloses) {
  HeadlessOptions o = mvtest::FirstRun(510);  // the first name confirmed at frame 110
  // The no-sound notice comes up where the program finds no audio device: its OK button is pressed
  // just above the menu's more-games button, so the click does nothing when there is no notice.
  AddClick(&o, 683, 435, 262);
  AddClick(&o, 683, 465, 300);  // more games: the links page
  const int linkX = 171 + 372 + 140;
  AddClick(&o, linkX, 220, 350);      // row 1: https://example.org/one
  AddClick(&o, linkX, 280, 356);      // row 2: NULL
  AddClick(&o, 171 + 40 + 90, 715, 370);   // previous
  AddClick(&o, 171 + 804 + 90, 715, 420);  // next
  AddClick(&o, 171 + 422 + 90, 715, 470);  // close
  std::vector<int> pages;
  bool litUnderPointer = false, otherLit = false, openAtEnd = true;
  o.afterFrame = [&](uint64_t frame) {
    CHelp* help = OpenHelp();
    if (help && (pages.empty() || pages.back() != help->page())) pages.push_back(help->page());
    if (help && frame == 355 && help->pageSet()) {
      litUnderPointer = help->pageSet()->GetAlpha(CHelp::kFirstGlow) > 0.2;  // fading in over 0.2 s
      otherLit = help->pageSet()->GetAlpha(CHelp::kFirstGlow + 2) > 0;
    }
    if (frame == o.frames) openAtEnd = help != nullptr;
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(r.openedLinks, std::vector<std::string>{"https://example.org/one"}) << SummaryLine(r);
  EXPECT_NE(SummaryLine(r).find("opened-links=1 [https://example.org/one]"), std::string::npos) << SummaryLine(r);
  EXPECT_EQ(pages, (std::vector<int>{10, 9, 10})) << SummaryLine(r);
  EXPECT_TRUE(litUnderPointer);
  EXPECT_FALSE(otherLit);
  EXPECT_FALSE(openAtEnd);
}

}  // namespace
