// The tile-pairs board: which blocks are free, which symbols match, how many kinds a level deals, how
// the layout file is read and refused, and that the deal can always be cleared along its own order.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <map>

#include "mhj_fixture.h"
#include "minigames/tiles/mhj_deal.h"

namespace mvtest {
namespace {

// Checks the tile-pairs rules from the bottom up: first the board's neighbour tests on hand-placed
// blocks, then symbol matching, then the deal, and last whole games built from layout text. The
// board tests set each block's state themselves, because no deal has run to do it. The deal tests
// draw from a seeded engine and replay the order the deal reports, which shows that a board can
// really be cleared rather than trusting the deal's own flag.
struct FreedomCase {
  const char* what;
  std::vector<Cell> others;  // besides the block looked at, (10, 10, 0) unless `at` says otherwise
  Cell at;
  bool sides, covered;
};
// GoogleTest finds this overload by argument type and prints the case's description when a
// parameterised test fails, instead of the raw bytes of the struct.
void PrintTo(const FreedomCase& c, std::ostream* os) { *os << c.what; }

class MhjFreedom : public ::testing::TestWithParam<FreedomCase> {};

TEST_P(MhjFreedom, FollowsTheNeighboursOnTheBoard) {
  const FreedomCase& c = GetParam();
  MhjBoard board;
  // The block looked at is added first and so has index 0, which is why the slot loop below starts
  // at 1.
  MhjBlock* b = board.Add(c.at.x, c.at.y, c.at.h, -1);
  ASSERT_NE(b, nullptr);
  for (const Cell& o : c.others) ASSERT_NE(board.Add(o.x, o.y, o.h, o.t), nullptr);
  for (int i = 0; i < board.Count(); ++i) board.Block(i).state = kMhjOnBoard;
  // A neighbour given the fixed symbol 3 here lies in the side slot (state 3), where it never blocks.
  for (int i = 1; i < board.Count(); ++i)
    if (board.Block(i).fixedSymbol == 3) board.Block(i).state = kMhjInSlot;
  EXPECT_EQ(board.IsBlockedSides(*b), c.sides);
  EXPECT_EQ(board.IsCovered(*b), c.covered);
  EXPECT_EQ(board.IsBlocked(*b), c.sides || c.covered);
}

// Side neighbours count at x - 2 and x + 2 on the same layer, up to one row apart, and both are
// needed: for (10, 10), the blocks (8, 9) and (12, 11) hold it, while (8, 8) and (12, 12) do not.
// A cover is a block one layer up, at most one cell off in both directions, so (11, 9, 1) covers
// (10, 10, 0) and (12, 10, 1) does not.
INSTANTIATE_TEST_SUITE_P(
    Table, MhjFreedom,
    ::testing::Values(
        FreedomCase{"alone", {}, {10, 10, 0}, false, false},
        FreedomCase{"right neighbour only", {{12, 10, 0}}, {10, 10, 0}, false, false},
        FreedomCase{"both sides, same row", {{8, 10, 0}, {12, 10, 0}}, {10, 10, 0}, true, false},
        FreedomCase{"both sides, one row apart", {{8, 9, 0}, {12, 11, 0}}, {10, 10, 0}, true, false},
        FreedomCase{"sides two rows apart", {{8, 8, 0}, {12, 12, 0}}, {10, 10, 0}, false, false},
        FreedomCase{"x = 1 is never side-blocked", {{3, 10, 0}, {0, 9, 0}}, {1, 10, 0}, false, false},
        FreedomCase{"x = 0 is never side-blocked", {{2, 10, 0}}, {0, 10, 0}, false, false},
        FreedomCase{"right beyond the grid", {{34, 10, 0}}, {36, 10, 0}, false, false},
        FreedomCase{"x = 38 with its left neighbour", {{36, 10, 0}}, {38, 10, 0}, false, false},
        FreedomCase{"side neighbours on the layer above", {{8, 10, 1}, {12, 10, 1}}, {10, 10, 0}, false, false},
        FreedomCase{"covered on its own cell", {{10, 10, 1}}, {10, 10, 0}, false, true},
        FreedomCase{"covered one cell off diagonally", {{11, 9, 1}}, {10, 10, 0}, false, true},
        FreedomCase{"two cells off is not covering", {{12, 10, 1}}, {10, 10, 0}, false, false},
        FreedomCase{"the highest layer is never covered", {{8, 10, 1}}, {10, 10, 1}, false, false},
        FreedomCase{"a neighbour in the slot does not block",
                    {{8, 10, 0}, {12, 10, 0, 3}},
                    {10, 10, 0},
                    false,
                    false},
        FreedomCase{"a cover in the slot does not cover", {{10, 10, 1, 3}}, {10, 10, 0}, false, false}));

// Symbols 0 to 3 are the leaves and pair with one another. From 4 on a symbol pairs only with
// itself, so 3 and 4 differ in both orders.
TEST(MhjRules, SymbolsMatchWithinTheLeavesAndOtherwiseOnlyThemselves) {
  struct Case {
    int a, b;
    bool match;
  } cases[] = {{0, 3, true}, {3, 0, true},  {1, 2, true},  {3, 4, false}, {4, 3, false},
               {7, 7, true}, {7, 8, false}, {7, 0, false}, {19, 19, true}};
  for (const Case& c : cases) EXPECT_EQ(CMhj::SymbolsMatch(c.a, c.b), c.match) << c.a << " " << c.b;
  // The number of kinds is 15 + level, held between 16 and 20: level 2 gives 17, level -3 gives 16
  // and level 9 gives 20.
  const std::map<int, int> kinds = {{-3, 16}, {0, 16}, {1, 16}, {2, 17}, {3, 18}, {4, 19}, {5, 20}, {9, 20}};
  for (const auto& [level, n] : kinds) EXPECT_EQ(CMhj::SymbolKindsForLevel(level), n) << level;
}

TEST(MhjRules, TheSideSlotBlockIsNeverBlocked) {
  MhjBoard board;
  MhjBlock* b = board.Add(10, 10, 0, -1);
  board.Add(8, 10, 0, -1);
  board.Add(12, 10, 0, -1);
  board.Add(10, 10, 1, -1);
  for (int i = 0; i < board.Count(); ++i) board.Block(i).state = kMhjOnBoard;
  // The block starts out held at both sides and covered, so the result after the move can only
  // come from its place in the slot, as its neighbours stay where they are.
  ASSERT_TRUE(board.IsBlocked(*b));
  board.Lift(*b);
  b->layer = kMhjSlotLayer;
  b->state = kMhjInSlot;
  EXPECT_FALSE(board.IsBlocked(*b));
}

// Replays the deal's order, putting the block it held aside into the slot: each pair must be free and
// matching when its turn comes.
void ExpectClearable(MhjBoard& board, const MhjDealStats& stats, const std::string& what) {
  // The order lists the blocks two by two, so its size must equal the block count for the replay
  // to empty the board. A failed assertion leaves only this helper, and the caller goes on to its
  // next seed.
  ASSERT_EQ(stats.order.size(), static_cast<size_t>(board.Count())) << what;
  for (size_t k = 0; k < stats.order.size(); k += 2) {
    MhjBlock* a = stats.order[k];
    MhjBlock* b = stats.order[k + 1];
    // The block set aside must move before the pair is tested, since in the slot it no longer
    // blocks or covers anything. The state check keeps a block that is already removed from coming
    // back.
    if (MhjBlock* aside = stats.aside[k / 2]; aside && aside->state == kMhjOnBoard) aside->state = kMhjInSlot;
    ASSERT_FALSE(board.IsBlocked(*a)) << what << " pair " << k / 2;
    ASSERT_FALSE(board.IsBlocked(*b)) << what << " pair " << k / 2;
    ASSERT_TRUE(MhjSymbolsMatch(a->symbol, b->symbol)) << what << " pair " << k / 2;
    // Later pairs may be free only once this one is gone, so the removal has to be recorded before
    // the next turn.
    a->state = b->state = kMhjRemoved;
  }
}

// Three layers of 24, 8 and 2 blocks make 34, or 17 pairs: one more than the 16 kinds it is dealt
// with. The top two sit at y = 13 and so rest across the rows 12 and 14 below them.
std::vector<Cell> SampleLayout() {
  std::vector<Cell> c;
  for (int y = 10; y <= 16; y += 2)
    for (int x = 10; x <= 20; x += 2) c.push_back({x, y, 0});
  for (int y = 12; y <= 14; y += 2)
    for (int x = 12; x <= 18; x += 2) c.push_back({x, y, 1});
  c.push_back({14, 13, 2});
  c.push_back({16, 13, 2});
  return c;
}

TEST(MhjDeal, EveryDealOverManySeedsCanBeClearedAndPairsEverySymbol) {
  MhjEngine engine;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    engine.rng.seed(seed);
    MhjBoard board;
    // The sample, and a pyramid of four layers.
    const bool pyramid = seed % 2 == 0;
    if (pyramid) {
      // Each layer is one cell further in than the one below, so a block rests on up to four
      // others. The layers hold 126, 104, 84 and 66 blocks, 380 in all.
      for (int h = 0; h < 4; ++h)
        for (int y = 4 + h; y <= 20 - h; y += 2)
          for (int x = 4 + h; x <= 30 - h; x += 2) board.Add(x, y, h, -1);
      // An odd block could never find a partner, and the deal would not be clearable.
      if (board.Count() % 2) board.DropLast();
    } else {
      for (const Cell& c : SampleLayout()) board.Add(c.x, c.y, c.h, -1);
    }
    const int kinds = pyramid ? 20 : 16;
    MhjDealStats stats = DealMhj(&board, kinds);
    const std::string what = "seed " + std::to_string(seed);
    ASSERT_TRUE(stats.clearable) << what;
    std::map<int, int> counts;
    for (int i = 0; i < board.Count(); ++i) {
      EXPECT_EQ(board.Block(i).state, kMhjOnBoard);
      ++counts[board.Block(i).symbol];
    }
    for (const auto& [symbol, n] : counts) EXPECT_EQ(n % 2, 0) << what << " symbol " << symbol;
    // The pairs cycle through the kinds: 17 pairs of 16 kinds give one kind twice.
    const int pairs = board.Count() / 2;
    // Indexing the map gives 0 for a symbol that was never dealt, so a missing kind fails here.
    // The pyramid's 190 pairs of 20 kinds give the first ten kinds 20 blocks each and the others
    // 18.
    for (int s = 0; s < kinds; ++s)
      EXPECT_EQ(counts[s], 2 * (pairs / kinds + (s < pairs % kinds ? 1 : 0))) << what << " symbol " << s;
    // The replay changes the blocks' states, so it has to follow the checks that expect them on
    // the board.
    ExpectClearable(board, stats, what);
  }
}

TEST(MhjDeal, AFixedSymbolReplacesTheDealtOneAndTheBoardIsCentred) {
  MhjEngine engine;
  MhjBoard board;
  board.Add(10, 10, 0, 7);
  board.Add(12, 10, 0, -1);
  DealMhj(&board, 16);
  EXPECT_EQ(board.Block(0).symbol, 7);
  // Pictures 390..470 and 468..548: centred on 683 - 20 across, on 320 down.
  EXPECT_EQ(board.offsetX, static_cast<int>(683 - (390 + 548) / 2.0 - 20));
  // With these two blocks the offsets are 683 - 469 - 20 = 194 across and 320 - 430 = -110 down,
  // which puts the second block's sx at 468 + 194 = 662.
  EXPECT_EQ(board.offsetY, static_cast<int>(320 - (390 + 470) / 2.0));
  EXPECT_EQ(board.Block(1).sx, 39 * 12 + board.offsetX);
  EXPECT_GE(board.Block(0).dropEnd, board.Block(0).dropStart);
}

TEST(MhjDeal, ASimulationThatCannotFindPairsGivesUpAfterItsRestarts) {
  MhjEngine engine;
  MhjBoard board;
  for (int x = 0; x <= 8; x += 2) board.Add(x, 10, 0, -1);  // five: the last has no partner
  MhjDealStats stats = DealMhj(&board, 16, 50);
  EXPECT_FALSE(stats.clearable);
  EXPECT_EQ(stats.restarts, 50);
  // Giving up must leave the whole board in place: blocks taken away during the simulation are
  // back on it.
  for (int i = 0; i < board.Count(); ++i) EXPECT_EQ(board.Block(i).state, kMhjOnBoard);
}

TEST_F(MhjTest, BadLayoutsLoseOnlyTheirBadBlocksAndDealInBoundedTime) {
  std::string many = "<layout level=\"1\">";
  // 19 columns by 16 rows give 304 cells, so all 300 blocks get a cell of their own and i / 304
  // keeps them on layer 0.
  for (int i = 0; i < 300; ++i)
    many += "<block x=\"" + std::to_string(2 * (i % 19)) + "\" y=\"" + std::to_string(2 * ((i / 19) % 16)) +
            "\" h=\"" + std::to_string(i / 304) + "\"/>";
  many += "</layout>";
  struct Case {
    const char* what;
    std::string file;
    int level;
    int kept;
    int fixed0;  // the first block's fixed symbol
  } cases[] = {
      {"odd count drops the last", LayoutOf({{10, 10, 0}, {12, 10, 0}, {14, 10, 0}}), 1, 2, -1},
      {"300 blocks", many, 1, 300, -1},
      {"two on one cell", LayoutOf({{10, 10, 0}, {10, 10, 0}, {12, 10, 0}}), 1, 2, -1},
      {"x = 39, y = 39, x = -1", LayoutOf({{39, 10, 0}, {10, 39, 0}, {-1, 2, 0}, {10, 10, 0}, {12, 10, 0}}),
       1, 2, -1},
      {"h = 8 and h = -1", LayoutOf({{10, 10, 8}, {10, 10, -1}, {10, 10, 0}, {12, 10, 0}}), 1, 2, -1},
      {"t = 20 is ignored", LayoutOf({{10, 10, 0, 20}, {12, 10, 0, 3}}), 1, 2, -1},
      {"t in range is kept", LayoutOf({{10, 10, 0, 19}, {12, 10, 0}}), 1, 2, 19},
      {"missing or broken attributes",
       "<layout level=\"1\"><block x=\"10\" y=\"10\"/><block y=\"1\" h=\"0\"/><block x=\"4x\" y=\"1\" "
       "h=\"0\"/>"
       "<block x=\"10\" y=\"10\" h=\"0\" t=\"leaf\"/><block x=\"12\" y=\"10\" h=\"0\"/><tile "
       "x=\"1\"/></layout>",
       1, 2, -1},
      {"another level's layout", LayoutOf({{10, 10, 0}, {12, 10, 0}}, 2), 1, 0, -1},
      {"a wrapper is used for every level and holds no blocks",
       "<layouts>" + LayoutOf({{10, 10, 0}, {12, 10, 0}}) + "</layouts>", 1, 0, -1},
      {"an element of another name is used for every level",
       "<any><block x=\"10\" y=\"10\" h=\"0\"/><block x=\"12\" y=\"10\" h=\"0\"/></any>", 3, 2, -1},
      {"not XML", "<layout level=\"1\"><block", 1, 0, -1},
  };
  // Bad blocks go first, and an odd remainder then loses its last block. For the broken
  // attributes, three blocks fall out for a missing h, a missing x and the value 4x, while
  // t="leaf" costs only the fixed symbol, so two blocks stay.
  for (const Case& c : cases) {
    engine.files[kMhjLayoutFile] = c.file;
    game = std::make_unique<CMhj>();
    const auto start = std::chrono::steady_clock::now();
    game->Init(&owner, c.level);
    // This is checked only after Init has returned, so it catches a slow deal, while an endless
    // one would hang above.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
    const MhjBoard& b = game->Board();
    ASSERT_EQ(b.Count(), c.kept) << c.what;
    if (c.kept > 0) {
      EXPECT_EQ(b.Block(0).fixedSymbol, c.fixed0) << c.what;
    }
    // Looking each block up by its own cell shows that the grid and the block list still agree
    // after blocks were refused or dropped.
    for (int i = 0; i < b.Count(); ++i)
      EXPECT_EQ(b.At(b.Block(i).x, b.Block(i).y, b.Block(i).layer), &b.Block(i)) << c.what;
    // The game is destroyed before the flush, so that anything it leaves for deferred deletion is
    // gone before the next case starts.
    game.reset();
    FlushDeferredDeletes();
  }
}

}  // namespace
}  // namespace mvtest
