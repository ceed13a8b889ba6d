// Bombs and their buttons: floor buttons set off every button of their group and spark each bomb once,
// the ice button freezes again, the button piece goes off beside a match and stays while its bombs are
// left, sparks explode their bombs, and the explosion's cross is shaded by holes, walls, shields and by
// what stands beside the bomb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "match3/m3_board_flight.h"
#include "match3/pieces/m3_bomb_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

class BombTest : public RulesTest {
 protected:
  void Build(const std::vector<const char*>& rows) {
    // The base class makes the board from rows of digits. This version then gives every cell the
    // same blast timer, so that the explosion tests start from equal cells. Holes are null entries
    // and are skipped.
    RulesTest::Build(rows);
    for (auto& c : board.cells)
      if (c) c->blastRepeatTimer = 1;
  }
  CM3BombBombButtonItem* PutBomb(int x, int y, int group) {
    auto* b = Place<CM3BombBombButtonItem>(x, y, group);
    // The timer is set again after placing, so the cell of a bomb put down later starts like the
    // ones from Build.
    board.Cell(x, y)->blastRepeatTimer = 1;
    return b;
  }
  // The constructor takes no group, so a button piece has to be given one before it can be
  // activated.
  CM3BombButtonItem* PutButton(int x, int y, int group) {
    auto* b = Place<CM3BombButtonItem>(x, y);
    b->SetGroup(group);
    return b;
  }
  void FloorButton(int x, int y, int group) {
    // A floor button is part of the cell, not a piece, so the cell keeps whatever piece stands on
    // it.
    board.Cell(x, y)->bombButton.present = true;
    board.Cell(x, y)->bombButton.group = group;
  }
  // The sparks on their way, as "x,y:code".
  std::vector<std::string> Sparks() const {
    // The cast drops effects that are not flights, and the code drops flights that are not sparks.
    // In the expected texts a spark for group 1 has code 11 and one for group 2 has code 12.
    std::vector<std::string> out;
    for (const auto& e : board.boardEffects)
      if (const auto* f = dynamic_cast<const CM3BoardFlight*>(e.get());
          f && f->code >= CM3BoardFlight::kCodeBombSpark)
        out.push_back(std::to_string(f->targetX) + "," + std::to_string(f->targetY) + ":" +
                      std::to_string(f->code));
    return out;
  }
  // The board effects run until none is left (at most `seconds`).
  void FlySparks(double seconds = 10) {
    for (double t = 0; t < seconds && !board.boardEffects.empty(); t += 1.0 / 60) {
      // The loop uses an index and reads the size anew each time, because a landing spark may add
      // effects to the list while it is being walked. Finished effects are only set to null here
      // and removed after the pass, so no index shifts.
      for (size_t i = 0; i < board.boardEffects.size(); ++i)
        if (board.boardEffects[i] && !board.boardEffects[i]->Update(1.0 / 60)) board.boardEffects[i].reset();
      std::erase_if(board.boardEffects, [](const auto& e) { return !e; });
    }
  }
};

TEST_F(BombTest, OnlyGroupsOneAndTwoMakePieces) {
  for (int kind : {kM3ItemBombBombButton, kM3ItemBombButton}) {
    for (int group : {-1, 0, 1, 2, 3, 100}) {
      M3CellAttributes a;
      // Both attributes get the group, so the same struct serves either kind of piece.
      a.BombBombButton = a.BombButtonItem = group;
      const auto piece = M3MakePiece(kind, a);
      EXPECT_EQ(piece != nullptr, group == 1 || group == 2) << kind << " " << group;
      if (piece) {
        EXPECT_EQ(M3AskPiece(piece.get(), kM3AskBombGroup), group);
      }
    }
  }
}

TEST_F(BombTest, AFloorButtonSetsOffEveryButtonOfItsGroupAndSparksEachBombOnce) {
  Build({"01230", "12301", "23012", "30123"});
  FloorButton(0, 0, 1);
  FloorButton(4, 3, 1);
  // Group 2 has its own button and bomb here, to show that a trigger does not spread beyond its
  // group.
  FloorButton(2, 2, 2);
  PutBomb(1, 1, 1);
  PutBomb(3, 0, 1);
  PutBomb(4, 1, 2);
  board.Cell(0, 0)->TriggerBombButton();
  EXPECT_TRUE(board.Cell(0, 0)->bombButton.triggered);
  EXPECT_TRUE(board.Cell(4, 3)->bombButton.triggered) << "the other button of the group";
  EXPECT_FALSE(board.Cell(2, 2)->bombButton.triggered) << "another group's button";
  EXPECT_DOUBLE_EQ(board.Cell(4, 3)->bombButton.fade, 1.0);
  // Row by row from the triggering cell, one spark for each bomb of the group.
  EXPECT_EQ(Sparks(), (std::vector<std::string>{"3,0:11", "1,1:11"}));
  // Neither a second floor button nor a button piece of the same group may add a spark while both
  // bombs still have one on the way.
  board.Cell(4, 3)->TriggerBombButton();
  PutButton(0, 3, 1)->Activate();
  EXPECT_EQ(Sparks().size(), 2u) << "a bomb with a spark on its way gets no second one";
}

TEST_F(BombTest, ASparkExplodesItsBombOverTheCrossAndNotAnotherBombBesideIt) {
  Build({"01230", "12301", "23012", "30123"});
  PutBomb(2, 1, 1);
  PutBomb(3, 1, 1);  // beside the first: only its own spark sets it off
  auto* other = PutBomb(0, 3, 2);
  PutButton(0, 0, 1);
  static_cast<CM3BombButtonItem*>(Piece(0, 0))->Activate();
  ASSERT_EQ(Sparks().size(), 2u);
  // Sparks go off in the order they arrive; watch the first explosion alone.
  board.boardEffects.resize(1);
  FlySparks();
  // A star marks a piece that is done. The cross is the bomb and its direct neighbours, and the
  // right arm is missing because another bomb stands there.
  EXPECT_EQ(DoneRows(5, 4), (std::vector<std::string>{"oo*oo", "o**oo", "oo*oo", "ooooo"}))
      << "the bomb at (2,1) and its cross; the bomb at (3,1) stays";
  EXPECT_FALSE(Piece(3, 1)->done);
  EXPECT_FALSE(other->done);
}

TEST_F(BombTest, TheExplosionStopsAtWallsShieldsAndHolesBesideTheBomb) {
  struct Case {
    const char* what;
    std::function<void(BombTest&)> setup;
    std::vector<std::string> done;
  };
  // Walls are stored on the cell to their left or above them, so the wall on the bomb's left is
  // the rightWall of (1, 1), while the one below is the bomb's own bottomWall. Each obstacle cuts
  // only its own arm. A box with shield 3 at (3, 1) is covered on the side facing the bomb, with
  // shield 1 it is not. A hole prints as a space.
  const Case cases[] = {
      {"open", [](BombTest&) {}, {"oo*oo", "o***o", "oo*oo"}},
      {"a wall on the bomb's left",
       [](BombTest& t) { t.board.Cell(1, 1)->rightWall.present = true; },
       {"oo*oo", "oo**o", "oo*oo"}},
      {"a wall below the bomb",
       [](BombTest& t) { t.board.Cell(2, 1)->bottomWall.present = true; },
       {"oo*oo", "o***o", "ooooo"}},
      {"a box shielded towards the bomb",
       [](BombTest& t) { t.Place<CM3BoxItem>(3, 1, 3); },
       {"oo*oo", "o**oo", "oo*oo"}},
      {"a box shielded elsewhere",
       [](BombTest& t) { t.Place<CM3BoxItem>(3, 1, 1); },
       {"oo*oo", "o***o", "oo*oo"}},
      {"a hole above",
       [](BombTest& t) { t.board.cells[M3Index(2, 0)].reset(); },
       {"oo oo", "o***o", "oo*oo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a new board, since pieces marked done by the previous explosion would
    // show up in its picture.
    Reset();
    Build({"01230", "12301", "23012"});
    PutBomb(2, 1, 1);
    c.setup(*this);
    // The explosion is called directly, so neither a button nor a spark takes part.
    board.ExplodeBomb(2, 1, 1);
    EXPECT_EQ(DoneRows(5, 3), c.done);
  }
}

// With every cell of a 5 x 5 square in the pattern, the shading beyond the bomb's neighbours shows.
TEST_F(BombTest, FogIceABeetleOrASpecialPieceBesideTheBombShadeWhatLiesBeyond) {
  M3BombPattern square;
  // The cross alone would never reach past the direct neighbours, so all 25 entries are set and
  // whatever is missing from the result was shaded.
  std::memset(square, 1, sizeof square);
  const auto rows = [&](const M3BombPattern& m) {
    std::vector<std::string> out;
    for (int j = 0; j < 5; ++j) {
      std::string r;
      // The pattern is indexed column first. Rows are therefore the outer loop, which makes the
      // text read like the board.
      for (int i = 0; i < 5; ++i) r += m[i][j] ? 'x' : '.';
      out.push_back(r);
    }
    return out;
  };
  struct Case {
    const char* what;
    std::function<void(BombTest&)> setup;
    std::vector<std::string> reach;
  };
  // Fog, intact ice, a beetle or a special piece is reached itself but shades everything behind
  // it, corners included: with fog on the left only (1, 2) is left of columns 0 and 1. A wall or a
  // hole shades the neighbour as well, so both columns vanish completely.
  const Case cases[] = {
      {"open", [](BombTest&) {}, {"xxxxx", "xxxxx", "xxxxx", "xxxxx", "xxxxx"}},
      {"fog on the left",
       [](BombTest& t) { t.board.Cell(1, 2)->fog.present = true; },
       {"..xxx", "..xxx", ".xxxx", "..xxx", "..xxx"}},
      {"ice above",
       [](BombTest& t) { t.board.Cell(2, 1)->ice.present = true; },
       {".....", "..x..", "xxxxx", "xxxxx", "xxxxx"}},
      {"cracked ice does not stop it",
       [](BombTest& t) {
         t.board.Cell(2, 1)->ice.present = true;
         // With hit set the ice counts as cracked and no longer shades; present alone would give
         // the result of the case before.
         t.board.Cell(2, 1)->ice.hit = true;
       },
       {"xxxxx", "xxxxx", "xxxxx", "xxxxx", "xxxxx"}},
      {"a beetle on the right",
       [](BombTest& t) {
         t.board.Cell(3, 2)->zhuk.present = true;
         t.board.Cell(3, 2)->zhuk.state = 2;
       },
       {"xxx..", "xxx..", "xxxx.", "xxx..", "xxx.."}},
      {"a special piece below",
       [](BombTest& t) { t.PutKind(2, 3, kM3ItemKey); },
       {"xxxxx", "xxxxx", "xxxxx", "..x..", "....."}},
      {"a wall right of the bomb",
       [](BombTest& t) { t.board.Cell(2, 2)->rightWall.present = true; },
       {"xxx..", "xxx..", "xxx..", "xxx..", "xxx.."}},
      {"a hole on the left",
       [](BombTest& t) { t.board.cells[M3Index(1, 2)].reset(); },
       {"..xxx", "..xxx", "..xxx", "..xxx", "..xxx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Build({"01234", "12340", "23401", "34012", "40123"});
    c.setup(*this);
    M3BombPattern m;
    // The bomb stands at the centre of a 5 x 5 board, so pattern indices and cell coordinates are
    // the same here.
    M3BombReach(board, 2, 2, square, m);
    EXPECT_EQ(rows(m), c.reach);
  }
}

TEST_F(BombTest, TheButtonPieceGoesOffBesideAMatchAndStaysWhileItsBombsAreLeft) {
  Build({"01230", "12301", "23012"});
  CM3BombButtonItem* button = PutButton(2, 1, 1);
  CM3BombBombButtonItem* bombs[] = {PutBomb(0, 0, 1), PutBomb(4, 2, 1)};
  PutBomb(4, 0, 2);
  // The matched cell (3, 1) touches the button at (2, 1). The same mask serves all three scans;
  // only the piece in the matched cell and the ice over the button change between them.
  Mark({{3, 1}});
  PutCoin(3, 1, 1);
  BombButtonBoardScan(board, mask);
  EXPECT_FALSE(button->activated) << "a coin's cell sets nothing off";
  // An ordinary piece takes the coin's place, so from here on only the ice can hold the button
  // back.
  Put(3, 1, 2);
  board.Cell(2, 1)->ice.present = true;
  BombButtonBoardScan(board, mask);
  EXPECT_FALSE(button->activated) << "the button under ice is out of reach";
  board.Cell(2, 1)->ice.present = false;
  BombButtonBoardScan(board, mask);
  EXPECT_TRUE(button->activated);
  EXPECT_EQ(Sparks(), (std::vector<std::string>{"0,0:11", "4,2:11"}));

  button->Update(0.1);
  EXPECT_FALSE(button->done);
  // A bomb marked done no longer counts, even though it still stands in its cell. The button is
  // finished only when no bomb of its own group is left, so it waits for the second one.
  bombs[0]->done = true;
  button->Update(0.1);
  EXPECT_FALSE(button->done) << "one bomb of its group is left";
  bombs[1]->done = true;
  button->Update(0.1);
  EXPECT_TRUE(button->done) << "only another group's bomb is left";
}

TEST_F(BombTest, ABlastOnTheButtonPieceSetsItOff) {
  Build({"012", "120"});
  CM3BombButtonItem* button = PutButton(1, 0, 2);
  PutBomb(2, 1, 2);
  board.Cell(1, 0)->blastRepeatTimer = 1;
  // A blast reaches the button through its cell. It must activate the piece rather than finish it,
  // since its bomb at (2, 1) is still on the board.
  board.Cell(1, 0)->Hit(0, 0, 0, false);
  EXPECT_TRUE(button->activated);
  EXPECT_FALSE(button->done) << "the button stays";
  EXPECT_EQ(Sparks(), (std::vector<std::string>{"2,1:12"}));
}

TEST_F(BombTest, TheIceButtonFreezesItsCellAndNeighboursAgainButNotABomb) {
  Build({"01230", "12301", "23012"});
  // Group 3 on a floor button means ice instead of sparks, which is why no spark may exist at the
  // end.
  FloorButton(2, 1, 3);
  PutBomb(3, 1, 1);
  board.Cell(2, 0)->ice.present = true;  // intact: stays as it is
  board.Cell(1, 1)->ice.present = true;
  board.Cell(1, 1)->ice.hit = true;  // cracked: freezes anew
  board.Cell(2, 1)->TriggerBombButton();
  EXPECT_TRUE(board.Cell(2, 1)->bombButton.triggered);
  // Only the button's cell and its four direct neighbours can freeze: (0, 1) is two columns away
  // and (1, 0) is diagonal. Of the neighbours, intact ice at (2, 0) and the bomb at (3, 1) are
  // passed over. Cracked ice at (1, 1) stops being present while the new ice forms.
  const struct {
    int x, y;
    bool forming;
  } expect[] = {{2, 1, true},  {1, 1, true},  {2, 2, true}, {2, 0, false},
                {3, 1, false}, {0, 1, false}, {1, 0, false}};
  for (const auto& e : expect) EXPECT_EQ(board.Cell(e.x, e.y)->ice.forming, e.forming) << e.x << "," << e.y;
  EXPECT_TRUE(board.Cell(2, 0)->ice.present);
  EXPECT_FALSE(board.Cell(1, 1)->ice.present);
  EXPECT_TRUE(Sparks().empty());
}

TEST_F(BombTest, TheBlinkCountsTheButtonPiecesGroupAndLightsItsBombs) {
  Build({"01230", "12301"});
  PutButton(0, 0, 2);
  CM3BombBombButtonItem* blue = PutBomb(3, 1, 2);
  CM3BombBombButtonItem* orange = PutBomb(4, 1, 1);
  // The board was made from rows and not from a level file, so the loaded flag is set by hand
  // before the board's Update is used.
  board.levelLoaded = true;
  // The loop stops as soon as a group lights up, and after 6 seconds of game time at the latest.
  for (int i = 0; i < 6 * 60 && board.bombBlink.litGroup == 0; ++i) board.Update(1.0 / 60);
  // The orange bomb's group has no button on the board, so it is not counted and its bomb must
  // stay idle.
  EXPECT_EQ(board.bombBlink.groups, 1) << "the button piece's group";
  EXPECT_EQ(board.bombBlink.litGroup, 2);
  EXPECT_EQ(blue->blinkState, CM3BombBombButtonItem::kBlinkWaiting);
  // While waiting, blinkValue holds a delay between 0.2 and 0.7. The small margin allows for
  // rounding.
  EXPECT_GE(blue->blinkValue, 0.2 - 1e-6);
  EXPECT_LE(blue->blinkValue, 0.7 + 1e-6);
  EXPECT_EQ(orange->blinkState, CM3BombBombButtonItem::kBlinkIdle);
  // Wait, glow up to 1, fade out.
  double peak = 0;
  for (int i = 0; i < 3 * 60; ++i) {
    // Only the bomb is updated, not the board, so no new blink can start before this one ends.
    // Three seconds are enough for the delay, the rise and the fade.
    blue->Update(1.0 / 60);
    if (blue->blinkState != CM3BombBombButtonItem::kBlinkWaiting) peak = std::max(peak, blue->glow);
  }
  // The glow has to reach exactly 1 before it turns, without overshooting or stopping short at
  // this step size.
  EXPECT_DOUBLE_EQ(peak, 1.0);
  EXPECT_EQ(blue->blinkState, CM3BombBombButtonItem::kBlinkIdle);
}

}  // namespace
}  // namespace mvtest
