// The hint manager: the checkpoint file (only the level's own checkpoints, ranges clamped to the grid,
// names kept whole), the scheduler (shown on time or moves with hints on, only the button lit with hints
// off until it is pressed, a tracked piece that went, repetition without piling up highlights), the
// markers' fixed slots, the tutorial arrows' limit of three and the one-off pop-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.h"
#include "match3/m3_hints.h"
#include "shell/screen_factory.h"

namespace mvtest {
namespace {

std::vector<ScreenArgs> g_shown;

// A hint pop-up that only remembers what it was asked to show.
std::unique_ptr<CGameScreen> FakeHint(CMessage*, const ScreenArgs& args) {
  g_shown.push_back(args);
  return std::make_unique<CGameScreen>();
}

class HintsTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    g_shown.clear();
    RegisterScreenMaker(ScreenKind::Hint, &FakeHint);
    // The game bar with the hint button and its highlight.
    Dialog(m3flow::kGameFile, TextEl(8) + TextEl(15) + TextureEl(87) + TextureEl(88, true));
    Profile().EnabledHints = 1;
  }
  void TearDown() override {
    RegisterScreenMaker(ScreenKind::Hint, nullptr);
    FlowTest::TearDown();
  }

  void Checkpoints(const std::string& levels) { engine.files[CM3Hints::kCheckpointsFile] = "<C>" + levels + "</C>"; }
  static std::string Level1(const std::string& checkpoints) { return "<Level xml=\"1\">" + checkpoints + "</Level>"; }

  // A still board with a tile no piece clears: the level goes on.
  static std::string Unwon() { return StillLevel({{3, 3}}); }
  CM3Hints& Hints() { return *board->hints; }
  // The level-start fade is over and the pieces have flown in: the checkpoints are looked at.
  void Ready() {
    Opened();
    ASSERT_TRUE(RunUntil([&] { return !board->piecesFlying; }, 3));
  }
  bool ButtonShown() { return board->flow.gameDialog->FindElement(87)->visible; }
  double Highlight() { return board->flow.gameDialog->GetAlpha(88); }
  // The open pop-up closes, as a click on it would.
  void ClosePopup() {
    board->OnMessage(kMsgHintClosed0, nullptr);
    FlushDeferredDeletes();
  }
  // Runs until the next pop-up opens; its file, "" when none came within `seconds`.
  std::string NextPopup(double seconds) {
    const size_t before = g_shown.size();
    RunUntil([&] { return g_shown.size() > before; }, seconds);
    return g_shown.size() > before ? g_shown.back().name : "";
  }
};

TEST_F(HintsTest, OnlyTheLevelsOwnCheckpointsAreReadWithTheirRangesClampedToTheGrid) {
  const std::string longName = "Hints\\" + std::string(300, 'n') + ".xml";
  Checkpoints("<Level xml=\"2\"><Checkpoint Num=\"9\" fname=\"Hints\\other.xml\"/></Level>" +
              Level1("<Checkpoint Num=\"1\" TimeFromStart=\"4\" RepeatingPeriod=\"6\" HintMask=\"2\" fname=\"" +
                     longName +
                     "\">"
                     "<Cell x=\"2-4\" y=\"1\"/>"
                     "<Item x=\"0-1000000000\" y=\"3\" OnChange=\"1\" DisableChangeId=\"7\"/>"
                     "<Zhuk x=\"1\"/>"
                     "<Mask x=\"25\" y=\"0\"/>"
                     "<Cell x=\"3\" y=\"11-40\"/>"
                     "<Mask x=\"18-30\" y=\"0\"/>"
                     "<Other x=\"1\" y=\"1\"/>"
                     "</Checkpoint>"));
  Play(Unwon());
  const auto& cps = Hints().checkpoints();
  ASSERT_EQ(cps.size(), 1u) << "the checkpoints of level file 2 are not this level's";
  const CM3Hints::Checkpoint& cp = cps[0];
  EXPECT_EQ(cp.num, 1);
  EXPECT_EQ(cp.fname, longName) << "the name is kept whole";
  EXPECT_EQ(cp.nextTime, 4);
  EXPECT_EQ(cp.repeatingPeriod, 6);
  EXPECT_EQ(cp.hintMask, 2);
  // Three cells of the first range; the whole row of the clamped one; no cell without "y" or outside the
  // grid; the last range cut to columns 18..20 of row 0.
  ASSERT_EQ(cp.conditions.size(), 3u + kM3Columns + 3u);
  EXPECT_TRUE(cp.conditions[0].cell);
  EXPECT_EQ(cp.conditions[2].x, 4);
  const CM3Hints::Condition& item = cp.conditions[3];
  EXPECT_TRUE(item.item);
  EXPECT_EQ(item.onChange, 1);
  EXPECT_EQ(item.disableChangeId, 1);
  EXPECT_EQ(cp.conditions[3 + kM3Columns - 1].x, kM3Columns - 1);
  EXPECT_TRUE(cp.conditions.back().mask);
  EXPECT_EQ(cp.conditions.back().x, 20);
  EXPECT_EQ(cp.conditions.back().y, 0);
}

TEST_F(HintsTest, ALevelKeepsAtMostItsLimitOfCheckpointsEachWithAtMostOneBoardOfConditions) {
  std::string many;
  for (size_t i = 0; i < CM3Hints::kMaxCheckpoints + 10; ++i)
    many += "<Checkpoint Num=\"" + std::to_string(i + 1) +
            "\" TimeFromStart=\"900\"><Cell x=\"0-20\" y=\"0-10\"/><Item x=\"0-20\" y=\"0-10\"/></Checkpoint>";
  Checkpoints(Level1(many));
  Play(Unwon());
  const auto& cps = Hints().checkpoints();
  ASSERT_EQ(cps.size(), CM3Hints::kMaxCheckpoints);
  EXPECT_EQ(cps.back().num, static_cast<int>(CM3Hints::kMaxCheckpoints)) << "the first ones are kept";
  ASSERT_EQ(cps[0].conditions.size(), CM3Hints::kMaxConditions);
  EXPECT_TRUE(cps[0].conditions.back().cell) << "the first range fills the checkpoint";
}

TEST_F(HintsTest, WithoutCheckpointsTheHintButtonNeverShows) {
  for (const bool file : {false, true}) {
    SCOPED_TRACE(file ? "a file without this level" : "no file");
    if (file) Checkpoints("<Level xml=\"3\"><Checkpoint Num=\"1\" fname=\"Hints\\x.xml\"/></Level>");
    Play(Unwon());
    Opened();
    Run(5);
    EXPECT_TRUE(Hints().checkpoints().empty());
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Highlight(), 0);
    Press(board->flow.gameDialog.get(), m3flow::kHintButton);
    Run(0.5);
    EXPECT_TRUE(g_shown.empty());
  }
}

TEST_F(HintsTest, WithHintsOnADueCheckpointShowsWithHintsOffItLightsTheButtonUntilPressed) {
  Checkpoints(Level1("<Checkpoint Num=\"1\" TimeFromStart=\"3\" HelpPageAfterHint=\"4\" fname=\"Hints\\a.xml\"/>"));
  // Hints on: at three seconds of the manager's time.
  Play(Unwon());
  EXPECT_EQ(NextPopup(10), "Hints\\a.xml");
  EXPECT_NEAR(Hints().timer(), 3.0, 0.05);
  EXPECT_EQ(g_shown.back().number, 0) << "the pop-up closes on a click";
  ASSERT_NE(board->flow.hint, nullptr);
  EXPECT_EQ(board->flow.hint->End().helpPage, 4);
  EXPECT_TRUE(Hints().checkpoints()[0].done);
  ClosePopup();
  EXPECT_EQ(board->helpPage, 4) << "the help page comes with the next help request";
  EXPECT_EQ(NextPopup(5), "");

  // Hints off: the button shows, and once due its highlight blinks; nothing opens by itself.
  g_shown.clear();
  Profile().EnabledHints = 0;
  Play(Unwon());
  Ready();
  Run(0.1);
  ASSERT_LT(Hints().timer(), 3.0);
  EXPECT_TRUE(ButtonShown()) << "a usable checkpoint may be asked for before it is due";
  EXPECT_FALSE(Hints().blinking());
  bool lit = false;
  for (double t = 0; t < 6; t += kFlowDt) {
    Frame();
    lit = lit || Highlight() == 1.0;
  }
  EXPECT_TRUE(lit);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_TRUE(ButtonShown());
  Press(board->flow.gameDialog.get(), m3flow::kHintButton);
  EXPECT_EQ(NextPopup(0.2), "Hints\\a.xml");
  EXPECT_FALSE(Hints().blinking());
  ClosePopup();
  Run(0.2);
  EXPECT_FALSE(ButtonShown()) << "a checkpoint shown once is done";
}

TEST_F(HintsTest, ATrackedPieceGoneBeforeItsCheckpointIsDueDisablesItUnlessItWaitsForThatChange) {
  for (const bool onChange : {false, true}) {
    SCOPED_TRACE(onChange ? "waits for the change" : "needs the piece");
    g_shown.clear();
    Checkpoints(Level1(std::string("<Checkpoint Num=\"1\" TimeFromStart=\"3\" fname=\"Hints\\p.xml\">") +
                       "<Item x=\"1\" y=\"1\"" + (onChange ? " OnChange=\"1\"" : "") + "/></Checkpoint>"));
    Play(Unwon());
    Ready();
    ASSERT_LT(Hints().timer(), 2.5);
    // The tracked piece leaves the board; another takes its cell.
    CM3Cell* cell = board->Cell(1, 1);
    ASSERT_NE(cell->item, nullptr);
    const int32_t serial = cell->item->serial;
    cell->DeleteItem(false);
    cell->item = CM3StandartItem::Create(2, nullptr, true);
    cell->item->fromX = cell->item->toX = 1;
    cell->item->fromY = cell->item->toY = 1;
    ASSERT_NE(cell->item->serial, serial);
    if (onChange) {
      EXPECT_EQ(NextPopup(5), "Hints\\p.xml");
    } else {
      Run(0.1);
      EXPECT_TRUE(Hints().checkpoints()[0].done) << "disabled for good";
      EXPECT_EQ(NextPopup(5), "");
      EXPECT_FALSE(ButtonShown());
    }
  }
}

TEST_F(HintsTest, ARepeatingCheckpointComesBackWithTheSameHighlightsEachTime) {
  // Every second, with highlights round two cells; and one repeating on moves.
  Checkpoints(Level1("<Checkpoint Num=\"1\" TimeFromStart=\"1\" RepeatingPeriod=\"1\" HintMask=\"1\" "
                     "fname=\"Hints\\r.xml\"><Cell x=\"0-1\" y=\"0\"/></Checkpoint>"));
  Play(Unwon());
  for (int shown = 0; shown < 50; ++shown) {
    ASSERT_EQ(NextPopup(3), "Hints\\r.xml") << "showing " << shown;
    ClosePopup();
  }
  EXPECT_EQ(Hints().rects().size(), 2u) << "the highlights are drawn anew for each showing";
  EXPECT_FALSE(Hints().checkpoints()[0].done);
  const CM3Hints::Rect& r = Hints().rects()[0];
  const CM3Cell* c = board->Cell(0, 0);
  EXPECT_EQ(r.left, static_cast<int>(c->screenX) - 9);
  EXPECT_EQ(r.right - r.left, board->cellW + 20);
  EXPECT_EQ(r.mask, 1);

  g_shown.clear();
  Checkpoints(Level1("<Checkpoint Num=\"1\" MovesFromStart=\"2\" MovesRepeatingPeriod=\"3\" fname=\"Hints\\m.xml\"/>"));
  Play(Unwon());
  Ready();
  std::vector<int> shownAt;
  for (int moves = 1; moves <= 8; ++moves) {
    board->movesMade = moves;
    if (!NextPopup(0.2).empty()) {
      shownAt.push_back(moves);
      ClosePopup();
    }
  }
  EXPECT_EQ(shownAt, (std::vector<int>{2, 5, 8}));
}

TEST_F(HintsTest, PowerUpMarkersTakeTheirPlaceOfThePopUpAndNeverMoreThanTheirSlots) {
  // 63 cells ask for a marker.
  Checkpoints(Level1("<Checkpoint Num=\"1\" TimeFromStart=\"1\" fname=\"Hints\\rocket.xml\">"
                     "<ItemPowerUpDestructible x=\"0-20\" y=\"0-2\" PowerUp=\"Rocket\"/></Checkpoint>"));
  Play(Unwon());
  RunUntil([&] { return Hints().checkpoints()[0].done; }, 5);
  ASSERT_TRUE(Hints().checkpoints()[0].done);
  EXPECT_TRUE(g_shown.empty()) << "the markers show instead of the pop-up";
  int inUse = 0;
  for (int i = 0; i < CM3Hints::kMarkerSlots; ++i) {
    inUse += Hints().markers()[i].inUse;
    EXPECT_TRUE(!Hints().markers()[i].inUse || Hints().markers()[i].rocket);
  }
  EXPECT_EQ(inUse, CM3Hints::kMarkerSlots);
  board->Render();  // draws the markers that are on
  Run(4);
  inUse = 0;
  for (int i = 0; i < CM3Hints::kMarkerSlots; ++i) inUse += Hints().markers()[i].inUse;
  EXPECT_EQ(inUse, 0) << "13 units at 4 a second";
}

TEST_F(HintsTest, DropArrowsStopAfterTheProfileHasCountedThree) {
  // Four drops, each above an ordinary piece above a mould.
  std::vector<LevelCell> cells;
  for (int x = 0; x < 4; ++x) {
    cells.push_back({x, 0, "Kaplja=\"1\""});
    cells.push_back({x, 1, "Item=\"" + std::to_string(1 + x % 2) + "\""});
    cells.push_back({x, 2, "Coin=\"4\""});
  }
  // Hints off: no arrows at all.
  Profile().EnabledHints = 0;
  Play(LevelXml(Items(3), cells));
  Opened();
  Run(0.5);
  EXPECT_TRUE(Hints().arrows().empty());
  EXPECT_EQ(Profile().KapljaHintCount, 0);

  Profile().EnabledHints = 1;
  Play(LevelXml(Items(3), cells));
  Opened();
  Run(0.5);
  ASSERT_EQ(Hints().arrows().size(), 3u);
  EXPECT_EQ(Profile().KapljaHintCount, 3);
  for (const CM3Hints::Arrow& a : Hints().arrows()) {
    EXPECT_TRUE(a.vertical);
    EXPECT_EQ(a.opacity, 1.0) << "shown once its delay has run out";
  }
  // A drop that goes takes its arrow with it.
  const int32_t serial = Hints().arrows()[0].serial;
  for (auto& cell : board->cells)
    if (cell && cell->item && cell->item->serial == serial) cell->DestroyItem(false);
  Run(0.1);
  EXPECT_EQ(Hints().arrows().size(), 2u);
  EXPECT_EQ(Profile().KapljaHintCount, 3) << "no fourth arrow";
}

TEST_F(HintsTest, AKeysAndAHalfCoinsArrowPointTheWayAndTheSwapTheyAskForCountsThem) {
  // Row 0: the piece, an ordinary piece, its coin; rows 1 and 2 ordinary pieces without lines.
  struct Case {
    const char* name;
    const char* piece;
    const char* coin;
    int side;  // the arrow's side flag, 1..3
    int CProfile::*count;
  };
  const Case cases[] = {{"key", "Key=\"1\"", "Coin=\"3\"", 2, &CProfile::KeyHintCount},
                        {"half coin", "Coin=\"7\"", "Coin=\"8\"", 3, &CProfile::HalfHintCount}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LevelCell> cells = {{0, 0, c.piece}, {1, 0, "Item=\"1\""}, {2, 0, c.coin}, {3, 0, "Item=\"2\""}};
    for (int x = 0; x < 4; ++x) {
      cells.push_back({x, 1, "Item=\"" + std::to_string(2 - x % 2) + "\""});
      cells.push_back({x, 2, "Item=\"" + std::to_string(1 + x % 2) + "\""});
    }
    Play(LevelXml(Items(3), cells));
    Ready();
    CM3Item* piece = board->Cell(0, 0)->item.get();
    ASSERT_NE(piece, nullptr);
    // The key is offered its arrow when a slide ends; the coin scan offers the halves' on its own.
    if (c.side == 2) Hints().AddKeyArrow(*piece);
    Run(1.1);
    ASSERT_EQ(Hints().arrows().size(), 1u);
    const CM3Hints::Arrow& a = Hints().arrows()[0];
    EXPECT_EQ(a.serial, piece->serial);
    EXPECT_TRUE(a.side[c.side - 1]);
    EXPECT_EQ(a.opacity, 1.0);
    board->Render();
    EXPECT_EQ(Profile().*c.count, 0);
    EXPECT_TRUE(board->SwapMakesMatch(0, 0, 1, 0));
    EXPECT_TRUE(Hints().arrows()[0].done);
    EXPECT_EQ(Profile().*c.count, 1) << "the arrow was followed";
  }
}

TEST_F(HintsTest, TheOneOffPopUps) {
  Play(Unwon());
  Opened();
  // The first dice of the profile, once; other bonuses never.
  Hints().OnBonusPlaced(1, 1, 1);
  EXPECT_TRUE(g_shown.empty());
  Hints().OnBonusPlaced(1, 1, CM3Hints::kDiceType);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].name, CM3Hints::kPositioningFile);
  EXPECT_TRUE(g_shown[0].placed);
  EXPECT_TRUE(g_profileManager->GetHintStatus(CM3Hints::kPositioningHintStatus));
  ClosePopup();
  Hints().OnBonusPlaced(2, 2, CM3Hints::kDiceType);
  EXPECT_EQ(g_shown.size(), 1u);
  // The swap through a wall counts its showings; a new pop-up replaces an open one.
  Hints().ShowThroughWallHint();
  Hints().ShowXml17Hint();
  FlushDeferredDeletes();
  EXPECT_EQ(board->throughWallHintShows, 1);
  EXPECT_EQ(g_shown.back().name, CM3Hints::kXml17File);
  // With hints off none of them comes.
  Profile().EnabledHints = 0;
  g_shown.clear();
  Hints().ShowPermanentBombHint();
  Hints().ShowThroughWallHint();
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(board->throughWallHintShows, 1);
  EXPECT_EQ(Hints().TutorialCell(), -1);
  EXPECT_FALSE(Hints().IsAnyZhukWalking());
}

TEST_F(HintsTest, TheAnnotationShowsTheHintButtonWhileItIsOpen) {
  Checkpoints(Level1(std::string("<Checkpoint Num=\"1\" TimeFromStart=\"2\" fname=\"") + CM3Hints::kAnnotationFile +
                     "\"/>"));
  Play(Unwon());
  ASSERT_EQ(NextPopup(5), CM3Hints::kAnnotationFile);
  Run(0.2);
  EXPECT_TRUE(ButtonShown());
  ClosePopup();
  Run(0.2);
  EXPECT_FALSE(ButtonShown());
}

}  // namespace
}  // namespace mvtest
