// The help screen over small page files of our own: page turns and their guards, the end buttons, the
// close with its fades, the links page's buttons and highlights, and what the owner hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/help_links.h"
#include "app/hint.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_engine_fixture.h"
#include "gui/pictures_set_fixture.h"
#include "shell/screen_factory.h"
#include "support/pictures_set_steps.h"

namespace mvtest {
namespace {

// Takes the place of the platform's address opener: it keeps what it is asked to open, in order,
// so a test can compare the whole list and nothing leaves the program.
class RecordingUrls : public plat::UrlSink {
 public:
  void OnOpenUrl(const std::string& url) override { urls.push_back(url); }
  std::vector<std::string> urls;
};

// Screen places (the help is drawn 171 to the right) inside the interface's buttons and the links.
constexpr double kX = CHelp::kOffsetX;
// Each value is a button's x in the interface file plus half its 100-pixel picture, moved by the
// offset: previous is 171 + 40 + 50 = 261. The buttons span y 690 to 730, so 710 is their middle.
constexpr double kPrevX = kX + 40 + 50, kNextX = kX + 804 + 50, kCloseX = kX + 422 + 50, kButtonY = 710;
// The middle of a 40-pixel link row: 220, 280 and 340 for rows 0 to 2.
double LinkY(int row) { return 200 + 60 * row + 20; }
constexpr double kLinkX = kX + 372 + 140;

// Writes a tiny set of help files whose fade times differ (background 0.5 s, interface 0.4 s,
// pages 0.3 s), so a test can tell by the clock which fade the help is waiting for. The tests then
// step frames by hand and press at screen places.
class HelpTest : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    Picture("b.png", 100, 40, 0xFF2040A0);
    Picture("l.png", 280, 40, 0xFF20A040);
    Write("helps/help_back.xml", R"(<ElementsList fadein="0.5" fadeout="0.5"><Texture fname="b.png"/></ElementsList>)");
    Write("helps/help_iface.xml", R"(<ElementsList fadein="0.4" fadeout="0.4">
        <Button id="1" fname="b.png" x="40" y="690"/><Button id="3" fname="b.png" x="422" y="690"/>
        <Button id="2" fname="b.png" x="804" y="690"/></ElementsList>)");
    // Page 5 has no file.
    for (int n = 1; n <= 9; ++n)
      if (n != 5)
        Write("helps/" + std::to_string(n) + ".xml",
              R"(<ElementsList fadein="0.3" fadeout="0.3"><Custom key="page" value=")" + std::to_string(n) +
                  R"("/><Texture fname="b.png" x="500" y="300"/></ElementsList>)");
    // Each row gets a button and, at the same place, a highlight texture with alpha 0. Button ids
    // run from 101 and highlight ids from 201, so row 2 is the pair 103 and 203.
    std::string links = R"(<ElementsList fadein="0.3" fadeout="0.3"><Custom key="page" value="10"/>)";
    for (int row = 0; row < 3; ++row) {
      const std::string at = " x=\"372\" y=\"" + std::to_string(200 + 60 * row) + "\"";
      links += "<Button id=\"" + std::to_string(101 + row) + "\" fname=\"l.png\"" + at + "/>";
      links += "<Texture id=\"" + std::to_string(201 + row) + "\" fname=\"l.png\"" + at + " alpha=\"0\"/>";
    }
    Write("helps/10.xml", links + "</ElementsList>");
    // The middle row is "NULL" on purpose: it has a button and a highlight but no address, which
    // the link tests rely on.
    ParseHelpLinks("https://example.org/one\nNULL\nhttps://example.org/three\n", &GetHelpLinks());
    config.urls = &urls;
    StartServices();
  }
  void TearDown() override {
    // The help goes while the engine its sets draw with still stands. The link table is global, so
    // it is emptied too, or these addresses would reach later tests.
    help.reset();
    GetHelpLinks() = HelpLinks{};
    PicturesSetEngineTest::TearDown();
  }

  void Open(int page, bool highLayers = false) {
    // A help left from an earlier call is destroyed here, so a test may open several in a row.
    help = std::make_unique<CHelp>();
    help->ShowPage(&owner, page, highLayers);
    // Outlasts the longest fade-in, the background's 0.5 s, so all three sets are fully shown and
    // take presses.
    Frames(0.6);
  }
  void Frames(double seconds) { RunFrames(*manager, seconds); }
  // A press where every set hears it, as the main window hands it out (only the newest reacts).
  static void Click(double x, double y) { PressEverySet(x, y); }
  // Reads the page number out of the loaded file, so it tells which page really stands, while
  // page() already names the new one during a turn. Empty when there is no page set or the file
  // gave no number, as for page 5.
  std::string ShownPage() const {
    const std::string* v = help->pageSet() ? help->pageSet()->GetCustom("page") : nullptr;
    return v ? *v : "";
  }
  // Clicks and waits until the turn is over and the new page stands.
  void Turn(double x) {
    Click(x, kButtonY);
    // Covers 0.3 s of fade-out and 0.3 s of fade-in with some to spare.
    Frames(0.8);
  }

  RecordingUrls urls;
  RecordingOwner owner;
  std::unique_ptr<CHelp> help;
};

TEST_F(HelpTest, ShowsThePageAtTheOffsetOnTheLayersAsked) {
  // With high layers off the three sets share layer 100; with them on they stack as 130, 131 and
  // 132, the interface on top.
  struct Case {
    int asked, shown;
    bool high;
    int back, page, iface;
  } cases[] = {
      {3, 3, false, 100, 100, 100},
      {10, 10, true, 130, 131, 132},
      {0, 1, false, 100, 100, 100},  // out of range: the nearest page
      {42, 10, false, 100, 100, 100},
  };
  for (const Case& c : cases) {
    Open(c.asked, c.high);
    EXPECT_EQ(help->page(), c.shown) << c.asked;
    EXPECT_EQ(ShownPage(), std::to_string(c.shown)) << c.asked;
    for (CPicturesSet* s : {help->background(), help->pageSet(), help->interfaceSet()}) {
      EXPECT_EQ(s->OffsetX(), 171);
      EXPECT_EQ(s->OffsetY(), 0);
      EXPECT_EQ(s->FadeValue(), 1);
    }
    EXPECT_EQ(help->background()->layer, c.back);
    EXPECT_EQ(help->pageSet()->layer, c.page);
    EXPECT_EQ(help->interfaceSet()->layer, c.iface);
  }
}

TEST_F(HelpTest, PreviousOnTheFirstPageAndNextOnTheLastAreInvisibleAndInert) {
  Open(1);
  EXPECT_EQ(help->interfaceSet()->GetAlpha(CHelp::kPrevious), 0);
  EXPECT_EQ(help->interfaceSet()->GetAlpha(CHelp::kNext), 1);
  Turn(kPrevX);
  EXPECT_EQ(help->page(), 1);
  EXPECT_EQ(ShownPage(), "1");
  EXPECT_EQ(help->pageSet()->FadeValue(), 1);  // no turn started

  Open(10);
  EXPECT_EQ(help->interfaceSet()->GetAlpha(CHelp::kNext), 0);
  EXPECT_EQ(help->interfaceSet()->GetAlpha(CHelp::kPrevious), 1);
  Turn(kNextX);
  EXPECT_EQ(help->page(), 10);
  EXPECT_EQ(help->pageSet()->FadeValue(), 1);
  // Neither dead end may be reported to the owner, so nothing was heard on either page.
  EXPECT_TRUE(owner.got.empty());
}

TEST_F(HelpTest, PagesTurnOnceTheOldPageHasFadedOutAndBackAgain) {
  Open(1);
  CPicturesSet* oldPage = help->pageSet();
  Click(kNextX, kButtonY);
  // The number changes at the press, while the old page is still on the screen.
  EXPECT_EQ(help->page(), 2);
  Frames(0.2);
  EXPECT_EQ(help->pageSet(), oldPage);  // still fading out
  EXPECT_EQ(ShownPage(), "1");
  // Now 0.35 s after the press: the 0.3 s fade-out is over and the new page is only about 0.05 s
  // into its fade-in.
  Frames(0.15);
  EXPECT_EQ(ShownPage(), "2");
  // The new interface stands at once and shows previous again; the page fades in.
  EXPECT_EQ(help->interfaceSet()->FadeValue(), 1);
  EXPECT_EQ(help->interfaceSet()->GetAlpha(CHelp::kPrevious), 1);
  EXPECT_LT(help->pageSet()->FadeValue(), 1);
  // Lets the fade-in finish, since a press during it would be ignored.
  Frames(0.4);
  Turn(kPrevX);
  EXPECT_EQ(help->page(), 1);
  EXPECT_EQ(ShownPage(), "1");
  EXPECT_EQ(help->interfaceSet()->GetAlpha(CHelp::kPrevious), 0);
  EXPECT_TRUE(owner.got.empty());
}

TEST_F(HelpTest, ButtonsWhileTheNewPageFadesInAreIgnored) {
  Open(1);
  Click(kNextX, kButtonY);
  // Just past the swap, in the short time when the new page stands but is not yet fully shown.
  Frames(0.35);
  ASSERT_EQ(ShownPage(), "2");
  ASSERT_LT(help->pageSet()->FadeValue(), 1);
  for (double x : {kNextX, kPrevX, kCloseX}) Click(x, kButtonY);
  EXPECT_EQ(help->page(), 2);
  EXPECT_FALSE(help->closing());
  // Long enough for a whole turn, so page 2 still standing shows that the presses were dropped and
  // not kept for later.
  Frames(0.8);
  EXPECT_EQ(ShownPage(), "2");
  Turn(kNextX);
  EXPECT_EQ(ShownPage(), "3");
}

TEST_F(HelpTest, AMissingPageFileGivesAnEmptyPageThatStillTurns) {
  Open(4);
  Turn(kNextX);
  EXPECT_EQ(help->page(), 5);
  ASSERT_NE(help->pageSet(), nullptr);
  // The empty page carries no number of its own, so the test goes by page() and the element count.
  // Its fade value must still reach 1, or the next press would be ignored.
  EXPECT_EQ(help->pageSet()->ElementCount(), 0u);
  EXPECT_EQ(help->pageSet()->FadeValue(), 1);
  Turn(kNextX);
  EXPECT_EQ(ShownPage(), "6");
}

TEST_F(HelpTest, CloseTellsTheOwnerOnceAfterTheFadesAndTheOwnerMayDropIt) {
  for (int page : {3, 10}) {  // the links page takes the presses meant for the interface as well
    // The owner serves both rounds, so the messages of the first are cleared before the second.
    owner.got.clear();
    Open(page);
    owner.react = [&](int m, CPicturesSet*) {
      // The message arrives from inside the help's own code, so the owner hands the help to the
      // deferred deletion instead of destroying it on the spot. The test's pointer is null from
      // then on.
      if (m == kMsgHelpClosed) DeleteLater(std::move(help));
    };
    Click(kCloseX, kButtonY);
    ASSERT_TRUE(help->closing());
    Click(kNextX, kButtonY);  // ignored while closing
    Click(kPrevX, kButtonY);
    EXPECT_EQ(help->page(), page);
    // At 0.3 s the page's fade-out is due to end but the background's 0.5 s is not, so the owner
    // must not have heard yet. The next 0.2 s complete it.
    Frames(0.3);
    EXPECT_TRUE(owner.got.empty());
    EXPECT_LT(help->background()->FadeValue(), 1);
    Frames(0.2);
    EXPECT_EQ(owner.got, std::vector<int>{kMsgHelpClosed}) << page;
    EXPECT_EQ(help, nullptr);
    // Further frames show that the message is not sent a second time.
    Frames(0.5);
    EXPECT_EQ(owner.got.size(), 1u);
    owner.react = nullptr;
  }
}

TEST_F(HelpTest, TheLinksPageTurnsBackAndOpensOnlyRowsWithAWebAddress) {
  Open(10);
  // Row 1 has no address, so three presses give two openings, in row order.
  for (int row = 0; row < 3; ++row) Click(kLinkX, LinkY(row));
  EXPECT_EQ(urls.urls, (std::vector<std::string>{"https://example.org/one", "https://example.org/three"}));
  // A row that is no web address never reaches the shell, even when put in the table directly.
  GetHelpLinks().rows[0] = "file:///etc/passwd";
  GetHelpLinks().rows[1] = "/bin/sh";
  Click(kLinkX, LinkY(0));
  Click(kLinkX, LinkY(1));
  EXPECT_EQ(urls.urls.size(), 2u);
  Turn(kPrevX);
  EXPECT_EQ(ShownPage(), "9");
  Turn(kNextX);
  EXPECT_EQ(ShownPage(), "10");
}

TEST_F(HelpTest, OnlyTheLinkUnderThePointerBrightensAndEmptyRowsAreLeftAlone) {
  Open(10);
  CPicturesSet* page = help->pageSet();
  // Half is neither the dark nor the lit value, so a change in either direction would show.
  page->SetAlpha(202, 0.5);  // row 2 is "NULL": its highlight must not move
  // The highlight of row 2 covers screen x 543 to 823 (171 + 372, then 280 wide) and y 320 to 360,
  // and its edges do not count as inside. So x 544 lights it, 543 and 823 do not, and 822.5 with y
  // 359.5 still does. The plain 373 lies left of it, which shows that the offset is taken into
  // account.
  struct Case {
    const char* what;
    double x, y;
    bool lit;
  } cases[] = {
      {"inside", kX + 373, LinkY(2), true},
      {"on the left edge", kX + 372, LinkY(2), false},
      {"on the right edge", kX + 652, LinkY(2), false},
      {"on the top edge", kLinkX, 320, false},
      {"on the bottom edge", kLinkX, 360, false},
      {"without the offset", 373, LinkY(2), false},
      {"just inside the corner", kX + 651.5, 359.5, true},
  };
  for (const Case& c : cases) {
    help->OnMouseMove(c.x, c.y);
    // Enough for the highlight to reach its end value. The cases share one page, so a dark case
    // after a lit one also checks that the light goes out again.
    Frames(0.25);
    EXPECT_EQ(page->GetAlpha(203), c.lit ? 1 : 0) << c.what;
    EXPECT_EQ(page->GetAlpha(201), 0) << c.what;
    EXPECT_EQ(page->GetAlpha(202), 0.5) << c.what;
  }
  help->OnMouseMove(kLinkX, LinkY(1));  // over the "NULL" row
  Frames(0.25);
  EXPECT_EQ(page->GetAlpha(202), 0.5);
  help->OnMouseMove(kLinkX, LinkY(0));
  Frames(0.25);
  EXPECT_EQ(page->GetAlpha(201), 1);
  // Moving to another row darkens the one lit before.
  EXPECT_EQ(page->GetAlpha(203), 0);
}

TEST_F(HelpTest, TheFactoryMakesTheHelpAndTheHint) {
  RegisterHelpScreens();
  ScreenArgs args;
  // The same field means different things to the two makers: the page for the help, the mode for
  // the hint.
  args.number = 10;
  std::unique_ptr<CGameScreen> screen = MakeScreen(ScreenKind::Help, &owner, args);
  auto* made = dynamic_cast<CHelp*>(screen.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->page(), 10);
  EXPECT_FALSE(made->highLayers());
  args.number = 1;
  args.name = "Hints\\none.xml";
  std::unique_ptr<CGameScreen> hint = MakeScreen(ScreenKind::Hint, &owner, args);
  auto* madeHint = dynamic_cast<CHint*>(hint.get());
  ASSERT_NE(madeHint, nullptr);
  EXPECT_EQ(madeHint->mode(), 1);
  EXPECT_EQ(madeHint->fileName(), "Hints\\none.xml");
  // The makers are kept in a table that outlives this test, so both entries are cleared for the
  // tests that follow.
  RegisterScreenMaker(ScreenKind::Help, nullptr);
  RegisterScreenMaker(ScreenKind::Hint, nullptr);
}

}  // namespace
}  // namespace mvtest
