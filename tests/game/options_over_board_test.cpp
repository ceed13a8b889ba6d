// The options dialog opened from a match-3 level's menu: a changed game mode rebuilds the game dialog
// and restarts the level.
#include "app/options.h"
#include "match3/flow_fixture.h"
#include "shell/screen_factory.h"

namespace mvtest {
namespace {

using FlowOptionsTest = FlowTest;

TEST_F(FlowOptionsTest, AModeChangedInTheOptionsRebuildsTheGameDialogAndRestartsTheLevel) {
  RegisterOptionsScreen();
  engine.files[COptions::kFile] = "<ElementsList fadein=\"0.2\" fadeout=\"0.2\"/>";
  Dialog(m3flow::kGameLimitsFile, TextEl(8) + TextureEl(11) + TextEl(14) + TextureEl(99));
  CM3& b = Play(StillLevel({{0, 0}}));
  Opened();
  EXPECT_FALSE(b.movesLimitMode);
  EXPECT_EQ(b.flow.gameDialog->FindElement(99), nullptr);
  b.movesMade = 3;
  Press(b.flow.gameDialog.get(), m3flow::kMenuButton);
  ASSERT_TRUE(RunUntil([&] { return b.flow.menu->FadeValue() == 1.0; }, 2));
  Press(b.flow.menu.get(), m3flow::kOptions);
  auto* options = dynamic_cast<COptions*>(b.flow.options.get());
  ASSERT_NE(options, nullptr);
  // Not below the menu it is opened from (on one layer the newer set draws on top).
  EXPECT_GE(options->picturesSet()->layer, b.flow.menu->layer);
  ASSERT_TRUE(RunUntil(
      [&] {
        options->picturesSet()->Update(static_cast<float>(kFlowDt), true);
        return options->picturesSet()->FadeValue() == 1.0;
      },
      2));
  options->OnMessage(COptions::kMovesLimitBox, options->picturesSet());
  options->OnMessage(COptions::kOk, options->picturesSet());
  // The options fade out and close; the menu follows, and the level starts again in the new mode.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (auto* o = dynamic_cast<COptions*>(b.flow.options.get()); o && o->picturesSet())
          o->picturesSet()->Update(static_cast<float>(kFlowDt), true);
        return b.flow.menu == nullptr && !b.scatter.active;
      },
      4));
  Frame();
  EXPECT_EQ(b.flow.options, nullptr);
  EXPECT_TRUE(b.movesLimitMode);
  EXPECT_EQ(b.movesMade, 0);
  ASSERT_NE(b.flow.gameDialog->FindElement(99), nullptr);
  EXPECT_EQ(Text(b.flow.gameDialog.get(), m3flow::kLevelText), "1");
  EXPECT_DOUBLE_EQ(b.flow.gameDialog->GetAlpha(m3flow::kLimitBar), 1.0);
  EXPECT_EQ(Text(b.flow.gameDialog.get(), m3flow::kLimitText), "20");
  RegisterScreenMaker(ScreenKind::Options, nullptr);
}

}  // namespace
}  // namespace mvtest
