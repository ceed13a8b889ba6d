// The reshuffle of a board without moves: new colours that leave a move and no line, the pieces it
// keeps, the one-second cross-fade, and boards that no reshuffle can help.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "match_fixture.h"

namespace mvtest {
namespace {

// No line and no move.
const std::vector<const char*> kStuck = {"01234", "23401", "40123", "12340"};

// The tests on this fixture start from kStuck, where only the stillness is missing for a
// reshuffle. The two asserts in SetUp guard that start: with a move or a line already on the
// board, later failures would say nothing about the reshuffle.
class Reshuffle : public RulesTest {
 public:
  void SetUp() override {
    RulesTest::SetUp();
    RandomDraws(11);
    Build(kStuck);
    ASSERT_EQ(board.CountPossibleMoves(), 0);
    ASSERT_EQ(Matches(), 0);
  }
  // Writes the stillness clock directly, so that the next IdleHint sees the wanted time without
  // any frames being run.
  void Still(double seconds) { board.settleTimer = seconds; }
};

// The two calls bracket the limit: 2.4 s on the clock must not start a reshuffle, 2.6 s must.
TEST_F(Reshuffle, AStillBoardWithoutMovesGetsNewColoursWithAMoveAndNoLine) {
  Still(2.4);
  board.IdleHint(0.01);
  EXPECT_EQ(board.reshuffles, 0) << "not still long enough";
  Still(2.6);
  // Fetched before the reshuffle and still valid after it, because the new piece takes over
  // ownership of the old one in heldPiece.
  CM3Item* before = Piece(2, 2);
  board.IdleHint(0.01);
  EXPECT_EQ(board.reshuffles, 1);
  EXPECT_TRUE(board.reshuffle.active);
  EXPECT_FALSE(board.IsInputEnabled());
  EXPECT_EQ(Matches(), 0);
  EXPECT_GT(board.CountPossibleMoves(), 0);
  auto* fresh = static_cast<CM3StandartItem*>(Piece(2, 2));
  EXPECT_NE(fresh, before);
  EXPECT_TRUE(fresh->holdsOldPiece);
  EXPECT_EQ(fresh->heldPiece.get(), before) << "the new piece fades in over the old one";
  // Start column and row are the piece's own cell: it fades in on the spot instead of travelling
  // over the grid.
  EXPECT_EQ(fresh->fromX, 2);
  EXPECT_EQ(fresh->fromY, 2);
}

TEST_F(Reshuffle, TheCrossFadeEndsAfterOneSecondAndTheOldPiecesGo) {
  Still(3);
  board.IdleHint(0.01);
  ASSERT_TRUE(board.reshuffle.active);
  // 98 steps of 0.01 s leave the fade at about 0.98 s, just short of its end; the 0.02 s step
  // below carries it to the full second.
  for (int i = 0; i < 98; ++i) board.IdleHint(0.01);
  EXPECT_TRUE(board.reshuffle.active);
  EXPECT_GT(board.reshuffle.wavePosition, 0);
  board.IdleHint(0.02);
  EXPECT_FALSE(board.reshuffle.active);
  EXPECT_EQ(board.reshuffle.wavePosition, 0);
  EXPECT_EQ(board.reshuffle.waveSpeed, 0);
  EXPECT_TRUE(board.IsInputEnabled());
  // The old pieces are looked for only after a whole frame, not straight after the IdleHint that
  // ended the fade.
  Frame();
  auto* piece = static_cast<CM3StandartItem*>(Piece(2, 2));
  EXPECT_FALSE(piece->holdsOldPiece);
  EXPECT_EQ(piece->heldPiece, nullptr);
}

// Four reasons to keep a piece, one cell each: a colour with weight 0, a chain on the piece, a
// lock on the cell and the cell's DisableBonus mark.
TEST_F(Reshuffle, KeepsPiecesItMustNotRecolour) {
  SetTypes({1, 1, 1, 1, 0});  // colour 4 is never drawn
  RandomDraws(5);
  CM3Item* never = Piece(4, 0);
  CM3Item* chained = Piece(0, 0);
  CM3Item* locked = Piece(1, 1);
  CM3Item* disabled = Piece(3, 2);
  chained->chained = true;
  board.Cell(1, 1)->lock.locked = true;
  board.Cell(3, 2)->attr.DisableBonus = 1;
  // The marks must not open up a move, or the reshuffle would not start and the kept pieces would
  // prove nothing.
  ASSERT_EQ(board.CountPossibleMoves(), 0);
  Still(3);
  board.IdleHint(0.01);
  ASSERT_EQ(board.reshuffles, 1);
  // Comparing pointers is stricter than comparing colours: a new piece could happen to draw the
  // old colour.
  EXPECT_EQ(Piece(4, 0), never);
  EXPECT_EQ(Colour(4, 0), 4);
  EXPECT_EQ(Piece(0, 0), chained);
  EXPECT_EQ(Piece(1, 1), locked);
  EXPECT_EQ(Piece(3, 2), disabled);
  // The control: an unmarked piece was replaced, so the reshuffle did reach the board.
  EXPECT_NE(Piece(2, 2), nullptr);
  EXPECT_TRUE(static_cast<CM3StandartItem*>(Piece(2, 2))->holdsOldPiece);
}

TEST_F(Reshuffle, ABoardWithAMoveIsLeftAlone) {
  PutKind(2, 1, kM3ItemBonus);  // only the bonus can move
  Still(3);
  board.IdleHint(0.01);
  EXPECT_EQ(board.possibleMoves, 1);
  EXPECT_EQ(board.reshuffles, 0);
}

TEST_F(Reshuffle, ADiceCanForceOneOnABoardWithMoves) {
  // Swapping (2, 0) with (2, 1) turns the top rows into 11111 and 22222, so this board has a move
  // and only the forced flag can start the reshuffle.
  Build({"11211", "22122", "01234", "12340"});
  board.reshuffle.forced = true;
  Still(0.1);
  board.IdleHint(0.01);
  EXPECT_EQ(board.reshuffles, 0) << "waits for 0.2 s of stillness";
  EXPECT_FALSE(board.IsInputEnabled()) << "no input while it waits";
  Still(0.3);
  board.IdleHint(0.01);
  EXPECT_EQ(board.reshuffles, 1);
  // 110 steps are 1.1 s, a little more than the one-second fade. The flag has to be cleared with
  // it, since a pending forced reshuffle blocks the input.
  for (int i = 0; i < 110; ++i) board.IdleHint(0.01);
  EXPECT_FALSE(board.reshuffle.active);
  EXPECT_FALSE(board.reshuffle.forced);
}

TEST_F(Reshuffle, ABoardNoColoursCanHelpGivesUpAndTriesAgainAfterTheFade) {
  // Two cells: no line and no move can ever exist.
  for (auto& cell : board.cells) cell.reset();
  Build({"01"});
  const auto start = std::chrono::steady_clock::now();
  Still(3);
  board.IdleHint(0.01);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(board.reshuffles, 1);
  // A wide limit that is not meant to measure speed: it catches a search that goes on for far too
  // long when no colouring can succeed.
  EXPECT_LT(seconds, 5.0) << "the retries are bounded";
  EXPECT_NE(Piece(0, 0), nullptr);
  EXPECT_NE(Piece(1, 0), nullptr);
  // The bound of 200 steps, 2 s of fade, keeps the loop finite even if the fade should not end.
  for (int i = 0; i < 200 && board.reshuffle.active; ++i) board.IdleHint(0.01);
  EXPECT_FALSE(board.reshuffle.active);
  EXPECT_EQ(board.reshuffles, 1);
  // The clock is not set again here: the stillness from before the fade is enough for the second
  // attempt.
  board.IdleHint(0.01);
  EXPECT_EQ(board.reshuffles, 2) << "counted again and reshuffled again";
}

struct MotionCase {
  const char* name;
  std::function<void(CM3Cell&)> start, stop;  // put the piece of (4, 0) in motion, and end it
};
// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class NotWhileMoving : public Reshuffle, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(NotWhileMoving, ABoardIsCountedOnlyOnceNothingMoves) {
  const MotionCase& c = GetParam();
  CM3Cell& cell = *board.Cell(4, 0);
  c.start(cell);
  Still(3);
  // A planted value that is wrong for this board, whose true count is 0. If it stays 1, no count
  // took place; once it turns 0, one did.
  board.possibleMoves = 1;
  board.IdleHint(0.01);
  EXPECT_EQ(board.reshuffles, 0);
  EXPECT_EQ(board.possibleMoves, 1) << "not counted";
  c.stop(cell);
  // No new Still before this call: ending the motion alone must be enough.
  board.IdleHint(0.01);
  EXPECT_EQ(board.possibleMoves, 0) << "counted as soon as the board is still";
  EXPECT_EQ(board.reshuffles, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, NotWhileMoving,
    ::testing::Values(MotionCase{"swapping", [](CM3Cell& c) { c.item->swapping = true; },
                                 [](CM3Cell& c) { c.item->swapping = false; }},
                      MotionCase{"marked", [](CM3Cell& c) { c.item->done = true; },
                                 [](CM3Cell& c) { c.item->done = false; }},
                      MotionCase{"falling_in",
                                 [](CM3Cell& c) {
                                   // Moving the pointer leaves the cell's item empty, as for a
                                   // piece that is still on its way into the cell.
                                   c.incoming = std::move(c.item);
                                   c.incoming->falling = true;
                                 },
                                 [](CM3Cell& c) {
                                   // The flag is cleared first, because incoming is null once the
                                   // piece has been moved back.
                                   c.incoming->falling = false;
                                   c.item = std::move(c.incoming);
                                 }}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

// Built on RulesTest, not Reshuffle, because it needs a board with exactly one move instead of the
// stuck one.
TEST_F(RulesTest, ASwapThatTurnsBackStartsNoReshuffleOnTheLastMovesCells) {
  // One move left: (2, 2) with (2, 3) lines up the 2s of row 2. The player swaps (2, 2) with (3, 2)
  // instead, which makes no line: while the two pieces travel the board has no move it could count.
  RandomDraws(3);
  Build({"24140", "34022", "22104", "00210"});
  ASSERT_EQ(board.CountPossibleMoves(), 1);
  board.possibleMoves = 1;
  board.settleTimer = 3;
  ASSERT_TRUE(board.MakeMove(2, 2, 3, 2));
  ASSERT_TRUE(Piece(2, 2)->swapping);
  // MakeMove returned true because the swap was started; a swap that makes no line is still not
  // counted as a move.
  ASSERT_EQ(board.movesMade, 0) << "not a move";
  // 120 frames are 2 s, enough for the pieces to go out and back. The check runs in each frame, so
  // that even a brief reshuffle is caught.
  for (int frame = 0; frame < 120; ++frame) {
    Frame();
    board.IdleHint(1.0 / 60);
    ASSERT_EQ(board.reshuffles, 0) << "frame " << frame;
  }
  EXPECT_FALSE(Busy());
  EXPECT_EQ(board.possibleMoves, 1) << "counted again once the pieces were back";
  EXPECT_EQ(board.matchedTriples, 0) << "nothing was removed";
  // The swapped pair is back in its old order, and the corner piece, which took no part, still has
  // its first colour.
  EXPECT_EQ(Colour(2, 2), 1);
  EXPECT_EQ(Colour(3, 2), 0);
  EXPECT_EQ(Colour(0, 0), 2);
}

}  // namespace
}  // namespace mvtest
