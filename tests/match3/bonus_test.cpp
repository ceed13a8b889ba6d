// Bonus pieces: made by big matches, armed and fired by clicks, set off by swaps and blasts, the
// shaped blasts and their shadows, the recoverable, the rolling dynamite, the rocket, the dyna-box and
// the star's strikes, and the timers that clear the bonus reservations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "match3/m3_board_flight.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

// Drives bonuses by hand on small boards. The board's frame loop does not run by itself here: a
// test calls a scan, a click, a cell hit or a piece's Update, so nothing else moves the timers
// between two checks.
class BonusTest : public RulesTest {
 protected:
  // Board cells take blasts only once their repeat timer has run; these are fresh.
  void Build(const std::vector<const char*>& rows) {
    RulesTest::Build(rows);
    // A space in a row leaves no cell and so a null entry here, whereas a dot makes a cell without
    // a piece.
    for (auto& c : board.cells)
      if (c) c->blastRepeatTimer = 1;
  }
  // With appearing cleared the bonus needs no frames before it can be clicked or set off. The cell
  // owns the piece, so the pointer holds until that item is replaced or the board is cleared.
  CM3BonusItem* PutBonus(int x, int y, int type) {
    CM3BonusItem* b = Place<CM3BonusItem>(x, y);
    b->SetType(type, false);
    b->appearing = false;
    return b;
  }
  void MovedBy(int x, int y) { board.playerMovedSerial[0] = Piece(x, y)->serial; }
  // Updates this one piece and leaves the board still. The small allowance keeps rounding in the
  // summed time from adding a step: 0.002 s at the default step gives exactly two updates.
  void Step(CM3Item& piece, double seconds, double dt = 1.0 / 1000) {
    for (double t = 0; t < seconds - 1e-9; t += dt) piece.Update(dt);
  }
};

// Row 0 is the match and row 1 is filler; the bonus is expected in the cell of the piece the
// player moved. Four in a group reserve type 1, five and six reserve type 2. Without the moved
// piece, neither the six nor the seven of colour 0 reserve anything.
TEST_F(BonusTest, BigMatchesReserveBonuses) {
  struct Case {
    const char* what;
    std::vector<const char*> rows;
    bool moved;
    int expectX, expectY, expectType;  // -1: no bonus anywhere
  };
  const Case cases[] = {
      {"four by the player", {"1111", "2323"}, true, 1, 0, 1},
      {"five by the player", {"11111", "23232"}, true, 1, 0, 2},
      {"two lines of one colour are one group", {"222.222", "3131313"}, true, 1, 0, 2},
      {"six without the moved piece", {"333333", "1212121"}, false, -1, -1, 0},
      {"seven of colour 0 without the moved piece", {"0000000", "1212121"}, false, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board.ClearBoard();
    // Both serials go back to -1, so that the cases without a moved piece do not find one left
    // over from the case before.
    board.playerMovedSerial[0] = board.playerMovedSerial[1] = -1;
    Build(c.rows);
    std::memset(mask, 0, sizeof mask);
    for (int x = 0; c.rows[0][x]; ++x)
      if (c.rows[0][x] != '.') mask[M3Index(x, 0)] = 1;
    if (c.moved) MovedBy(1, 0);
    BonusFromMatches(board, mask);
    for (int x = 0; c.rows[0][x]; ++x) {
      const CM3Cell* cell = board.Cell(x, 0);
      // With -1 as the expected place no x matches, so the same two checks then ask for no bonus
      // and no respawn in the whole row.
      const bool here = x == c.expectX && 0 == c.expectY;
      EXPECT_EQ(cell->pendingBonus, here ? c.expectType : 0) << x;
      EXPECT_EQ(cell->respawn, here) << x;
    }
  }
}

TEST_F(BonusTest, ACascadeOfSevenOrMoreLeavesARocketInARandomCellOfTheGroup) {
  // Nine matched cells of one colour: the count stops at seven and the last slot takes the later
  // cells, so the pick of the seventh slot is the ninth cell.
  Build({"111111111", "232323232"});
  Mark({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}});
  // The engine hands out these queued numbers as its random ones. Index 6 is the last of the seven
  // slots, which by then holds cell 8; index 0 further down is the first slot, cell 0.
  engine.ints = {6};
  BonusFromMatches(board, mask);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(board.Cell(x, 0)->pendingBonus, x == 8 ? 2 : 0) << x;
  EXPECT_TRUE(board.Cell(8, 0)->blocking[1]) << "reserved for the bonus";
  engine.ints = {0};
  // Taking back the pending bonus lets the second pass be read on its own. The block on cell 8 is
  // left as it is and does not keep cell 0 from being picked.
  board.Cell(8, 0)->pendingBonus = 0;
  BonusFromMatches(board, mask);
  EXPECT_EQ(board.Cell(0, 0)->pendingBonus, 2);
}

// The mask stays empty in both passes, so no match can be what sets the dice off: the pass also
// looks at waiting bonuses and fires one whose delay is no longer above zero.
TEST_F(BonusTest, DeferredBonusesGoOffOnceTheirDelayHasRunOut) {
  Build({"12", "21"});
  CM3BonusItem* b = PutBonus(2, 0, kBonusDice);
  b->delay = 0.1;
  EXPECT_FALSE(b->Activate(true, false));
  std::memset(mask, 0, sizeof mask);
  BonusFromMatches(board, mask);
  EXPECT_FALSE(b->activated) << "still held by its delay";
  b->delay = 0;
  BonusFromMatches(board, mask);
  EXPECT_TRUE(b->activated);
  EXPECT_TRUE(board.reshuffle.forced) << "the dice asks for a reshuffle";
  // One use in all: neither the refused call nor the pass during the delay was counted.
  EXPECT_EQ(board.bonusUses, 1);
}

TEST_F(BonusTest, TheDiceRollsWithTheReshufflesWaveAndFadesAtItsEnd) {
  Build({"12", "21"});
  auto pic = engine.MakePicture(64, 64);
  // The slot of a type is its number less one. The board borrows this picture, so the slot is
  // emptied at the end of the test, before pic frees it.
  board.graphics.bonus.bonus[kBonusDice - 1] = pic.get();
  CM3BonusItem* b = PutBonus(0, 0, kBonusDice);
  // The angle of the quad's top edge and its alpha byte.
  auto drawn = [&](double* angle, int* alpha) {
    engine.quads.clear();
    b->Render(18);
    ASSERT_EQ(engine.quads.size(), 1u);
    const QorQuad& q = engine.quads[0];
    *angle = std::atan2(q.v[1].y - q.v[0].y, q.v[1].x - q.v[0].x);
    *alpha = static_cast<int>(q.v[0].col >> 24);
  };
  // A failing ASSERT leaves only the lambda, not the test, so the outputs start at values the
  // first checks reject: an angle of 1 where 0 is expected and an alpha of 0 where 255 is.
  double angle = 1;
  int alpha = 0;
  drawn(&angle, &alpha);
  EXPECT_NEAR(angle, 0, 1e-6) << "still while the board does not reshuffle";
  EXPECT_EQ(alpha, 255);
  board.reshuffle.active = true;
  // The fade covers the last third of a run from 0 to 1: at 0.8 the rest is 0.2, three times that
  // is 0.6, and 0.6 of 255 is 153. The wave position serves as the angle in radians.
  board.reshuffle.time = 0.8;
  board.reshuffle.wavePosition = 0.5;
  drawn(&angle, &alpha);
  EXPECT_NEAR(angle, 0.5, 1e-4) << "turned by the wave";
  EXPECT_NEAR(alpha, 0.6 * 255, 2) << "fading over the last third";
  board.graphics.bonus.bonus[kBonusDice - 1] = nullptr;
}

TEST_F(BonusTest, OneClickArmsAClickElsewhereDisarmsTheSecondFires) {
  Build({"121", "212", "121"});
  CM3BonusItem* dyn = PutBonus(1, 1, kBonusDynamite);
  OnBonusClick(board, 1, 1);
  EXPECT_TRUE(dyn->armed);
  // Disarming also starts the count afresh: the dynamite needs two more clicks before it fires.
  OnBonusClick(board, 0, 0);
  EXPECT_FALSE(dyn->armed);
  OnBonusClick(board, 1, 1);
  OnBonusClick(board, 1, 1);
  EXPECT_TRUE(dyn->activated);
  EXPECT_TRUE(dyn->done);
  EXPECT_EQ(board.bonusUses, 1);
  // A star marks a piece that is done, an o one that is not. The centre is the dynamite itself,
  // used up along with its four neighbours.
  EXPECT_EQ(DoneRows(3, 3), (std::vector<std::string>{"o*o", "***", "o*o"})) << "the plus";

  // Two clicks, enough to fire a dynamite, neither arm nor fire these types. Cell (4, 4) lies
  // clear of the plus above, and each round replaces the bonus of the round before.
  for (int t : {kBonusStar, kBonusStaticBomb, kBonusRecoverable}) {
    CM3BonusItem* b = PutBonus(4, 4, t);
    OnBonusClick(board, 4, 4);
    OnBonusClick(board, 4, 4);
    EXPECT_FALSE(b->armed) << t;
    EXPECT_FALSE(b->activated) << t;
  }
}

TEST_F(BonusTest, TheSpecialClicksOfFilesOneAndSeventeenAskTheHints) {
  // The lambdas below can count without capturing anything because the array is static. It is
  // zeroed on entry since it outlives the test, which may be repeated in one process.
  static int shown[2];
  shown[0] = shown[1] = 0;
  (void)M3PieceKindOf(kM3ItemBonus);  // the table registers first, so that the stand-ins below stay
  M3BoardSteps& s = M3EditBoardSteps();
  // The table is shared, so the old entries are put back before the first check and later tests do
  // not meet the counting ones.
  auto saved17 = s.notices[kM3NoticeXml17Hint], savedBomb = s.notices[kM3NoticePermanentBombHint];
  s.notices[kM3NoticeXml17Hint] = [](CM3&) { ++shown[0]; };
  s.notices[kM3NoticePermanentBombHint] = [](CM3&) { ++shown[1]; };
  Build({"12", "21"});
  CM3BonusItem* rec = PutBonus(2, 0, kBonusRecoverable);
  PutKind(3, 0, kM3ItemToggleButton);
  // Both pieces are clicked under both file numbers. Four clicks give one call of each hint, so
  // the two other pairings of piece and level ask for nothing.
  board.levelFileNumber = 1;
  OnBonusClick(board, 2, 0);
  OnBonusClick(board, 3, 0);
  board.levelFileNumber = 17;
  OnBonusClick(board, 3, 0);
  OnBonusClick(board, 2, 0);
  s.notices[kM3NoticeXml17Hint] = saved17;
  s.notices[kM3NoticePermanentBombHint] = savedBomb;
  EXPECT_EQ(shown[0], 1);
  EXPECT_EQ(shown[1], 1);
  EXPECT_FALSE(rec->activated);
}

// PutBonus leaves the star without the target colour and cell that a swap hands over, and so
// Activate refuses it. A refused call counts as no use.
TEST_F(BonusTest, AStarThatWasNotSwappedRefusesEveryActivation) {
  Build({"121", "212", "121"});
  CM3BonusItem* star = PutBonus(1, 1, kBonusStar);
  EXPECT_FALSE(star->Activate(false, true));
  EXPECT_FALSE(star->Activate(false, false));
  board.Cell(1, 0)->Hit(1, 0, 0, false);  // a blast from beside
  EXPECT_FALSE(star->activated);
  EXPECT_EQ(board.bonusUses, 0);
}

TEST_F(BonusTest, ABlastSetsOffDynamitesAndStaticBombsAfterTheirWait) {
  Build({"1212", "2121", "1212"});
  CM3BonusItem* dyn = PutBonus(1, 1, kBonusDynamite);
  CM3BonusItem* rocket = PutBonus(3, 1, kBonusRocket);
  // Three blasts by hand: on the piece above the dynamite, on the dynamite's own cell and on the
  // rocket's. They start the dynamite's wait, and its own blast comes when that ends.
  board.Cell(1, 0)->Hit(2, 0, 0, false);
  board.Cell(1, 1)->Hit(2, 1, 0, false);
  board.Cell(3, 1)->Hit(2, 1, 0, false);
  EXPECT_TRUE(dyn->activated);
  EXPECT_TRUE(dyn->blastPending);
  EXPECT_FALSE(dyn->done) << "a blast from beside does not use it up";
  EXPECT_FALSE(rocket->activated) << "a rocket is not set off by a blast in its cell";
  EXPECT_FALSE(rocket->done);
  Step(*dyn, 0.29);
  // The piece at (1, 2), below the dynamite, was not hit by hand, so its end must come from the
  // plus. The steps of 0.29 and 0.02 s bracket the wait of 0.3 s.
  EXPECT_FALSE(Piece(1, 2)->done);
  Step(*dyn, 0.02);
  EXPECT_TRUE(Piece(1, 2)->done) << "its plus, 0.3 s later";
  EXPECT_TRUE(dyn->done);
}

TEST_F(BonusTest, ASwappedBonusTakesThePiecesColourAndCellAndWaitsForItsDelay) {
  Build({"12", "21"});
  CM3BonusItem* star = PutBonus(2, 0, kBonusStar);
  CM3Item* partner = Piece(1, 0);
  // After the commit the star rests in (1, 0) and the piece in (2, 0).
  std::swap(board.Cell(1, 0)->item, board.Cell(2, 0)->item);
  // Swapping the owning pointers does not touch the pieces' own columns, so these are set to match
  // before the commit.
  star->fromX = 1;
  partner->fromX = 2;
  M3SwapCommit(partner, star);
  // Colour 2 is the partner's, from the second letter of the first row, and (2, 0) is where the
  // partner rests after the swap, not where the star does.
  EXPECT_EQ(star->targetColour, 2);
  EXPECT_EQ(std::make_pair(star->targetCellX, star->targetCellY), std::make_pair(2, 0));
  EXPECT_TRUE(star->deferred);
  EXPECT_FALSE(star->activated);
}

TEST_F(BonusTest, TheDiamondIsShadowedByHolesWallsAndBlockedCells) {
  struct Case {
    const char* what;
    std::vector<const char*> rows;
    void (*prepare)(CM3& board);
    std::vector<std::string> expect;
  };
  // The full diamond covers one, three, five, three and one cells in the five rows. A hole, wall
  // or shield beside the centre spares the two columns behind it, and the wall below spares two
  // rows; the empty cell of the last case spares just the cell behind it. In the expected rows a
  // space is a hole and a dot is the centre or a cell without a piece.
  const Case cases[] = {
      {"open board",
       {"12121", "21212", "12.21", "21212", "12121"},
       nullptr,
       {"oo*oo", "o***o", "**.**", "o***o", "oo*oo"}},
      {"a hole left of the centre loses the two columns",
       {"12121", "21212", "1 .21", "21212", "12121"},
       nullptr,
       {"oo*oo", "oo**o", "o .**", "oo**o", "oo*oo"}},
      {"a wall right of the cell left of the centre takes the two columns on that side",
       {"12121", "21212", "12.21", "21212", "12121"},
       [](CM3& b) { b.Cell(1, 2)->rightWall.present = true; },
       {"oo*oo", "oo**o", "oo.**", "oo**o", "oo*oo"}},
      {"a box shielded on its left right of the centre takes the two columns on that side",
       {"12121", "21212", "12.21", "21212", "12121"},
       [](CM3& b) {
         // The box goes straight into the cell, so its own position is set by hand. Its shield
         // faces the blast, which comes from the centre to its left.
         auto box = std::make_unique<CM3BoxItem>(kM3ShieldLeft);
         box->fromX = 3;
         box->fromY = 2;
         b.Cell(3, 2)->item = std::move(box);
       },
       {"oo*oo", "o**oo", "**.oo", "o**oo", "oo*oo"}},
      {"a wall under the centre",
       {"12121", "21212", "12.21", "21212", "12121"},
       [](CM3& b) { b.Cell(2, 2)->bottomWall.present = true; },
       {"oo*oo", "o***o", "**.**", "ooooo", "ooooo"}},
      {"a far cell only through a free standard piece",
       {"12121", "21212", "1..21", "21212", "12121"},
       nullptr,
       {"oo*oo", "o***o", "o..**", "o***o", "oo*oo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board.ClearBoard();
    Build(c.rows);
    CM3BonusItem* b = PutBonus(2, 2, kBonusSeven);
    if (c.prepare) c.prepare(board);
    b->Explode(2, false, false);
    std::vector<std::string> got = DoneRows(5, 5);
    // The centre holds the bonus, whose own done flag is checked apart, so its mark is covered by
    // the dot that the expected rows use.
    got[2][2] = '.';
    std::vector<std::string> want = c.expect;
    for (auto& r : want) r.resize(5, 'o');
    for (size_t y = 0; y < want.size(); ++y)
      for (size_t x = 0; x < 5; ++x)
        if (!board.Cell(static_cast<int>(x), static_cast<int>(y))) want[y][x] = ' ';
    EXPECT_EQ(got, want);
    EXPECT_TRUE(b->done);
  }
}

TEST_F(BonusTest, TheRecoverableBlastsQuicklyBesideAMatchAndIsReadyAgainASecondLater) {
  Build({"1211", " 121", "1212"});
  CM3BonusItem* rec = PutBonus(1, 1, kBonusRecoverable);
  // The matched cell lies above the recoverable, which is enough for the scan to set it off.
  // Started this way its wait ends between 2 and 5 ms, against 0.3 s after another blast.
  Mark({{1, 0}});
  BonusBoardScan(board, mask, false);
  ASSERT_TRUE(rec->activated);
  EXPECT_TRUE(rec->blastPending);
  EXPECT_TRUE(board.Cell(1, 1)->IsBlocked()) << "a recoverable blocks its cell";
  Step(*rec, 0.002);
  EXPECT_TRUE(rec->blastPending);
  Step(*rec, 0.003);
  EXPECT_FALSE(rec->blastPending);
  EXPECT_FALSE(rec->done) << "never used up";
  EXPECT_TRUE(Piece(1, 2)->done);
  EXPECT_EQ(board.bonusUses, 1);
  // The pause is bracketed too: 0.005 + 0.9 s is still short of a second, and 0.11 more makes
  // 1.015 s. Until then activated stays set, though the blast is long over.
  Step(*rec, 0.9);
  EXPECT_TRUE(rec->activated);
  Step(*rec, 0.11);
  EXPECT_FALSE(rec->activated) << "ready again 1 s later";
  // Set off by another blast it waits the long time.
  EXPECT_TRUE(rec->Activate(false, true));
  Step(*rec, 0.29);
  EXPECT_TRUE(rec->blastPending);
  Step(*rec, 0.02);
  EXPECT_FALSE(rec->blastPending);
  // Its direction effects show on the sides the blast reached: not on the left, where there is no cell.
  rec->Explode(2, false, true);
  for (int k = 0; k < 3; ++k) EXPECT_NE(rec->directionEffects[k], nullptr) << k;
  EXPECT_EQ(rec->directionEffects[3], nullptr);
  EXPECT_FALSE(rec->done);
}

// The scan makes the dynamite follow the marked cells away from itself and pick the longer run: in
// the last case three cells down win over one to the right.
TEST_F(BonusTest, ADynamiteBesideThePlayersLineRollsToTheFarEndOfTheLongerRun) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> line;
    int toX, toY;
  };
  const Case cases[] = {
      {"right", {{3, 2}, {4, 2}, {5, 2}}, 5, 2},
      {"a tie goes vertical", {{2, 1}, {2, 0}, {1, 2}}, 2, 0},
      {"down", {{2, 3}, {2, 4}, {2, 5}, {3, 2}}, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board.ClearBoard();
    Build({"121212", "212121", "12.212", "212121", "121212", "212121"});
    CM3BonusItem* dyn = PutBonus(2, 2, kBonusDynamite);
    std::memset(mask, 0, sizeof mask);
    for (auto [x, y] : c.line) mask[M3Index(x, y)] = 1;
    MovedBy(c.line[0].first, c.line[0].second);
    BonusBoardScan(board, mask, false);
    ASSERT_TRUE(dyn->rolling);
    EXPECT_EQ(dyn->toX, c.toX);
    EXPECT_EQ(dyn->toY, c.toY);
    // A roll keeps to one axis, so the sum of both distances is its length: three cells to the
    // right take 0.9 s, two up take 0.6 s.
    const int length = std::abs(c.toX - 2) + std::abs(c.toY - 2);
    EXPECT_DOUBLE_EQ(dyn->rollDuration, 0.3 * length);
    // Slot 3 reserves the end cell for the length of the roll; the mark must be gone once the
    // dynamite has moved in, or the cell would stay reserved.
    EXPECT_TRUE(board.Cell(c.toX, c.toY)->blocking[3]);
    Step(*dyn, 0.3 * length + 0.01, 1.0 / 100);
    EXPECT_FALSE(dyn->rolling);
    EXPECT_EQ(M3BonusIn(board.Cell(c.toX, c.toY)), dyn) << "it has moved into the end cell";
    EXPECT_FALSE(dyn->activated) << "a roll does not explode";
    EXPECT_FALSE(board.Cell(c.toX, c.toY)->blocking[3]);
  }
}

// A started flight takes its target cell, so three rockets in turn show the order beetle, stone,
// leaf with one of each on the board. The fourth finds nothing but plain pieces and taken cells,
// and starts no flight.
TEST_F(BonusTest, TheRocketPicksTheFirstCategoryAndNeverATakenCell) {
  Build({"1212121", "2121212", "1212121"});
  PutKind(6, 2, kM3ItemLeaf);
  PutKind(5, 0, kM3ItemStone);
  board.Cell(0, 2)->zhuk.present = true;
  CM3BonusItem* r = PutBonus(3, 1, kBonusRocket);
  ASSERT_TRUE(r->StartTypeEffect(kBonusRocket));
  ASSERT_EQ(board.boardEffects.size(), 1u);
  // The cast is unchecked; it holds because the rockets here put nothing but flights into
  // boardEffects.
  auto* f = static_cast<CM3BoardFlight*>(board.boardEffects[0].get());
  EXPECT_EQ(f->code, CM3BoardFlight::kCodeRocket);
  EXPECT_EQ(std::make_pair(f->targetX, f->targetY), std::make_pair(0, 2)) << "beetles first";
  // The beetle's cell is taken now: the stones are next, then the leaf.
  CM3BonusItem* r2 = PutBonus(3, 0, kBonusRocket);
  ASSERT_TRUE(r2->StartTypeEffect(kBonusRocket));
  auto* f2 = static_cast<CM3BoardFlight*>(board.boardEffects[1].get());
  EXPECT_EQ(std::make_pair(f2->targetX, f2->targetY), std::make_pair(5, 0));
  CM3BonusItem* r3 = PutBonus(3, 2, kBonusRocket);
  ASSERT_TRUE(r3->StartTypeEffect(kBonusRocket));
  auto* f3 = static_cast<CM3BoardFlight*>(board.boardEffects[2].get());
  EXPECT_EQ(std::make_pair(f3->targetX, f3->targetY), std::make_pair(6, 2));
  EXPECT_FALSE(PutBonus(1, 1, kBonusRocket)->StartTypeEffect(kBonusRocket)) << "nothing left to aim at";

  // The flight hits its target once it arrives.
  for (int i = 0; i < 600 && !board.boardEffects.empty(); ++i) {
    for (auto& e : board.boardEffects) e->Update(1.0 / 60);
    // Finished flights are removed after the loop over them, since erasing inside it would break
    // the iteration. The 600 frames, ten seconds, bound a flight that does not land.
    std::erase_if(board.boardEffects, [](auto& e) { return static_cast<CM3BoardFlight*>(e.get())->finished; });
  }
  EXPECT_TRUE(board.boardEffects.empty());
  EXPECT_TRUE(Piece(6, 2)->done) << "the leaf was hit";
}

TEST_F(BonusTest, TheRocketAimsAtAPlainOrDustyCoinBeforeAStoneButNotAtALockedOne) {
  for (const int variant : {kM3CoinPlain, kM3CoinDusty, kM3CoinLocked}) {
    SCOPED_TRACE(variant);
    Reset();
    // Index 0 must be this rocket's flight, so the list starts empty for each variant.
    board.boardEffects.clear();
    Build({"1212121", "2121212", "1212121"});
    PutKind(5, 0, kM3ItemStone);
    PutCoin(6, 2, variant);
    ASSERT_TRUE(PutBonus(3, 1, kBonusRocket)->StartTypeEffect(kBonusRocket));
    ASSERT_EQ(board.boardEffects.size(), 1u);
    const auto* f = static_cast<const CM3BoardFlight*>(board.boardEffects[0].get());
    // The coin at (6, 2) ranks before the stone at (5, 0). When it is locked it is passed over and
    // the stone becomes the target.
    const auto expected = variant == kM3CoinLocked ? std::make_pair(5, 0) : std::make_pair(6, 2);
    EXPECT_EQ(std::make_pair(f->targetX, f->targetY), expected);
  }
}

TEST_F(BonusTest, ARocketAtAWalkingBeetleAlsoHitsTheCellItWalksInto) {
  // The beetle at (0, 2) is past half way into (1, 2): a hit on the cell it leaves no longer reaches
  // it, so the rocket hits the cell it walks into as well.
  Build({"1212121", "2121212", "1212121"});
  board.StartZhuk(0, 2, 1);
  CM3Cell::Beetle& b = board.Cell(0, 2)->zhuk;
  // State 4 is the walk, and state 3 further down is the rest.
  b.state = 4;
  b.targetX = 1;
  b.targetY = 2;
  b.progress = 0.7;
  board.Cell(1, 2)->zhuk.present = true;  // reserved by the walk
  ASSERT_TRUE(PutBonus(6, 0, kBonusRocket)->StartTypeEffect(kBonusRocket));
  ASSERT_EQ(board.boardEffects.size(), 1u);
  auto* f = static_cast<CM3BoardFlight*>(board.boardEffects[0].get());
  // Both cells count as beetle cells, the second through its reservation. From (6, 0) the one in
  // column 0 is farther away and wins.
  EXPECT_EQ(std::make_pair(f->targetX, f->targetY), std::make_pair(0, 2)) << "the farther beetle cell";
  EXPECT_EQ(std::make_pair(f->secondX, f->secondY), std::make_pair(1, 2));
  // The flight is updated in place and not erased, so f can still be read after it has finished.
  for (int i = 0; i < 600 && !f->finished; ++i) f->Update(1.0 / 60);
  ASSERT_TRUE(f->finished);
  EXPECT_FALSE(board.Cell(0, 2)->zhuk.present) << "the beetle was slain";
  EXPECT_FALSE(board.Cell(1, 2)->zhuk.present) << "and its reservation freed";

  // A resting beetle leaves the second cell unset.
  board.boardEffects.clear();
  // Clearing the effects freed the first flight, so f must not be read until it is set again
  // below. The first beetle is gone as well, which leaves this one as the target.
  board.StartZhuk(4, 2, 1);
  board.Cell(4, 2)->zhuk.state = 3;
  ASSERT_TRUE(PutBonus(6, 1, kBonusRocket)->StartTypeEffect(kBonusRocket));
  f = static_cast<CM3BoardFlight*>(board.boardEffects[0].get());
  EXPECT_EQ(std::make_pair(f->targetX, f->targetY), std::make_pair(4, 2));
  EXPECT_EQ(std::make_pair(f->secondX, f->secondY), std::make_pair(-1, -1));
}


TEST_F(BonusTest, TheDynaBoxThrowsFiveDynamitesNearBeetlesFirst) {
  std::vector<const char*> rows(11, "121212121212121212121");
  Build(rows);
  CM3BonusItem* box = PutBonus(0, 0, kBonusDynaBox);
  // The numbers are read in pairs as column and row. These pairs fall on columns 0, 7 and 14 and
  // run through all 11 rows, which gives 33 different cells.
  for (int i = 0; i < 1000; ++i) engine.ints.push_back(i * 7 % 21), engine.ints.push_back(i % 11);
  // Without coins or beetles every cell is refused for 500 draws, then five land.
  ASSERT_TRUE(box->StartTypeEffect(kBonusDynaBox));
  EXPECT_EQ(board.boardEffects.size(), 5u);

  board.boardEffects.clear();
  engine.ints.clear();
  board.Cell(10, 5)->zhuk.present = true;
  // The pairs sweep the three by three block round the beetle, (9, 4) to (11, 6), row by row, and
  // start over after nine. The old numbers were dropped first, or the box would go on with those.
  for (int i = 0; i < 40; ++i) engine.ints.push_back(9 + i % 3), engine.ints.push_back(4 + (i / 3) % 3);
  CM3BonusItem* box2 = PutBonus(20, 10, kBonusDynaBox);
  ASSERT_TRUE(box2->StartTypeEffect(kBonusDynaBox));
  ASSERT_EQ(board.boardEffects.size(), 5u);
  // Four of the five are held to within one cell of the beetle; where the fifth lands is left
  // open.
  for (int k = 0; k < 4; ++k) {
    auto* f = static_cast<CM3BoardFlight*>(board.boardEffects[k].get());
    EXPECT_LE(std::abs(f->targetX - 10), 1);
    EXPECT_LE(std::abs(f->targetY - 5), 1);
    EXPECT_EQ(f->code, CM3BoardFlight::kCodeDynamite);
  }
}

TEST_F(BonusTest, AThrownDynamiteTurnsItsPieceIntoADynamiteWhereItLands) {
  Build({"1212", "2121", "1212"});
  CM3BonusItem* box = PutBonus(0, 0, kBonusDynaBox);
  // The flight is started directly and not by the box, which is why the box is still not activated
  // at the end.
  CM3BoardFlight* f = CM3BoardFlight::Start(board, 0, 0, 3, 2, kBonusDynaBox);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->code, CM3BoardFlight::kCodeDynamite);
  EXPECT_TRUE(CM3BoardFlight::Targets(board, 3, 2));
  EXPECT_EQ(CM3BoardFlight::Start(board, 0, 0, 3, 2, 7), nullptr) << "only rockets and dynamites fly";
  double t = 0;
  while (!Piece(3, 2)->done && t < 5) {
    f->Update(1.0 / 60);
    t += 1.0 / 60;
  }
  ASSERT_TRUE(Piece(3, 2)->done);
  // The landing finishes the old piece but puts no new one in yet: the cell just carries the
  // pending type 1.
  EXPECT_EQ(board.Cell(3, 2)->pendingBonus, 1);
  EXPECT_DOUBLE_EQ(f->delay, 1.0) << "the dynamite waits a second in its cell";
  for (int i = 0; i < 61 && !f->finished; ++i) f->Update(1.0 / 60);
  EXPECT_TRUE(f->finished);
  // The cell update then makes the dynamite.
  for (int i = 0; i < 120 && !M3BonusIn(board.Cell(3, 2)); ++i) board.UpdateCells(1.0 / 60);
  const CM3BonusItem* dyn = M3BonusIn(board.Cell(3, 2));
  ASSERT_NE(dyn, nullptr);
  EXPECT_EQ(dyn->type, kBonusDynamite);
  EXPECT_FALSE(box->activated);
}

TEST_F(BonusTest, TheStarStrikesEveryPieceOfItsColourInTurn) {
  struct Case {
    int targets;
    double interval;
  };
  // The two cases lie on either side of the upper limit on the whole strike time, which is 0.2 s a
  // target plus 1.3 s, kept between 1.5 and 5 s.
  for (const Case& c : {Case{25, 0.2}, Case{5, 0.46}}) {
    SCOPED_TRACE(c.targets);
    board.ClearBoard();
    board.levelOver = false;
    std::vector<const char*> rows(6, "2222222222");
    Build(rows);
    // The loops leave out the first two cells of row 0, as the star and the piece it was swapped
    // with go there.
    int placed = 0;
    for (int y = 0; y < 6 && placed < c.targets; ++y)
      for (int x = 0; x < 10 && placed < c.targets; ++x)
        if (y > 0 || x > 1) Put(x, y, 1), ++placed;
    // The star was swapped into (1, 0), taking the colour of the piece now at (0, 0)'s old place.
    CM3BonusItem* star = PutBonus(0, 0, kBonusStar);
    // One more piece of the colour, in the swapped cell, so the star finds 26 and 6 targets.
    Put(1, 0, 1);
    star->targetColour = 1;
    star->targetCellX = 1;
    star->targetCellY = 0;
    ASSERT_TRUE(star->Activate(false, false));
    EXPECT_EQ(star->targetCount, c.targets + 1 - (c.targets == 25 ? 1 : 0) + (c.targets == 25 ? 1 : 0));
    const int n = star->targetCount;
    // With 26 targets 6.5 s is cut to 5 and the strikes come about every 0.192 s; with 6 the full
    // 2.5 s stand and they come about every 0.417 s.
    EXPECT_NEAR(star->strikeInterval, std::clamp(0.2 * n + 1.3, 1.5, 5.0) / n, 1e-12);
    EXPECT_EQ(star->targets.back(), std::make_pair(1, 0)) << "the swapped cell is struck last";
    double t = 0;
    int struck = 0;
    const double dt = 1.0 / 1000;
    while (!star->done && t < 10) {
      star->Update(dt);
      t += dt;
      // A rise of nextTarget means a strike fell in this very step, so its bolt must be there.
      if (star->nextTarget > struck) {
        struck = star->nextTarget;
        EXPECT_NE(star->bolts[0], nullptr);
      }
    }
    EXPECT_EQ(struck, n);
    EXPECT_NEAR(t, std::clamp(0.2 * n + 1.3, 1.5, 5.0), 0.01 * n);
    for (const auto& [x, y] : star->targets) {
      EXPECT_TRUE(Piece(x, y)->done);
      EXPECT_FALSE(board.Cell(x, y)->blocking[1]) << "the marks are cleared at the end";
    }
  }
  // The interval formula at 25 and 5 exactly: 6.3 is cut to 5 and gives 0.2, while 2.3 stays and
  // gives 0.46.
  EXPECT_NEAR(std::clamp(0.2 * 25 + 1.3, 1.5, 5.0) / 25, 0.2, 1e-12);
  EXPECT_NEAR(std::clamp(0.2 * 5 + 1.3, 1.5, 5.0) / 5, 0.46, 1e-12);
}

TEST_F(BonusTest, AStarWithoutTargetsBlastsAndALevelEndStopsTheStrikes) {
  Build({"232", "323", "232"});
  CM3BonusItem* star = PutBonus(1, 1, kBonusStar);
  // Colour 1 appears nowhere among the 2s and 3s, so the star finds no target and blasts at once;
  // Activate still succeeds.
  star->targetColour = 1;
  star->targetCellX = 0;
  star->targetCellY = 0;
  ASSERT_TRUE(star->Activate(false, false));
  EXPECT_EQ(star->targetCount, 0);
  EXPECT_TRUE(star->done);
  EXPECT_TRUE(Piece(1, 0)->done) << "a diamond around it";

  board.ClearBoard();
  Build({"111", "111", "111"});
  CM3BonusItem* s2 = PutBonus(1, 1, kBonusStar);
  s2->targetColour = 1;
  s2->targetCellX = 0;
  s2->targetCellY = 0;
  ASSERT_TRUE(s2->Activate(false, false));
  // Every piece but the star has colour 1, hence eight. The first strike comes at once and the
  // others 0.3625 s apart, 2.9 s over eight.
  ASSERT_EQ(s2->targetCount, 8);
  Step(*s2, 0.01);
  EXPECT_EQ(s2->nextTarget, 1);
  board.levelOver = true;
  // Two seconds would have been time for five more strikes. The star ends all the same and frees
  // the cells it had marked.
  Step(*s2, 2.0);
  EXPECT_EQ(s2->nextTarget, 1) << "no strike after the level's end";
  EXPECT_TRUE(s2->done);
  for (const auto& [x, y] : s2->targets) EXPECT_FALSE(board.Cell(x, y)->blocking[1]);
}

TEST_F(BonusTest, TheQuietTimerAndTheSettlingStepClearTheReservations) {
  Build({"12", "21"});
  board.Cell(0, 0)->blocking[1] = true;
  board.Cell(1, 1)->blocking[3] = true;
  board.quietTimer = 0;
  // 299 steps come to 2.99 s, just short of three seconds of quiet, and 0.02 more crosses them.
  // One run of the timer clears slots 1 and 3 alike.
  for (int i = 0; i < 299; ++i) UpdateQuietTimer(board, 0.01);
  EXPECT_TRUE(board.Cell(0, 0)->blocking[1]);
  UpdateQuietTimer(board, 0.02);
  EXPECT_FALSE(board.Cell(0, 0)->blocking[1]);
  EXPECT_FALSE(board.Cell(1, 1)->blocking[3]);

  board.Cell(0, 0)->blocking[3] = true;
  // The settling step has a second clock, startupWatchdog. Setting the quiet timer to 0 before
  // each call keeps it out of play, so the clearing comes from the watchdog, at 2.9 + 0.2 = 3.1 s.
  board.quietTimer = 0;
  board.flow.startupWatchdog = 0;
  M3RunFrameStep(kM3FrameBonusSettling, board, 2.9);
  EXPECT_TRUE(board.Cell(0, 0)->blocking[3]);
  board.quietTimer = 0;
  M3RunFrameStep(kM3FrameBonusSettling, board, 0.2);
  EXPECT_FALSE(board.Cell(0, 0)->blocking[3]) << "3 s after the level start";
}

}  // namespace
}  // namespace mvtest
