// Boxes, stones and leaves on the board: what a line beside them does (a box breaks, or only its shield
// wobbles; a leaf breaks; a stone stays), what a wall or a cell the scans do not reach keeps from them,
// what a blast does, how they fall, and how the level file makes them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board_fixture.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_leaf_item.h"
#include "match3/pieces/m3_stone_item.h"
#include "match3/pieces/m3_stump_item.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

class BlockerTest : public RulesTest {
 public:
  // The piece of (x, y) has left its cell for the dying list, and is dead (to be let go) within a few
  // updates there.
  bool Gone(int x, int y, CM3Item* piece) const {
    if (Piece(x, y) == piece) return false;
    for (const auto& d : board.dying)
      if (d.get() == piece) {
        for (int i = 0; i < 3 && !piece->dead; ++i) piece->Update(1.0 / 60);
        return piece->dead;
      }
    return false;
  }
};

// A line on one side of a 3 x 3 board whose middle cell (1, 1) holds the blocker.
struct Side {
  const char* name;
  std::vector<const char*> rows;
  int shieldFacing;  // the Box value of a shield on this side
  double knockX, knockY;
};
const Side kSides[] = {
    {"above", {"000", "1.2", "343"}, 2, 0, 2},
    {"below", {"121", "3.4", "000"}, 4, 0, -2},
    {"right", {"120", "3.0", "410"}, 1, -2, 0},
    {"left", {"021", "0.3", "014"}, 3, 2, 0},
};

TEST_F(BlockerTest, AShieldOnlyWobblesFromAMatchOnItsSideAndTheBoxBreaksFromAnyOther) {
  for (const Side& s : kSides) {
    for (int value = 1; value <= 6; ++value) {
      SCOPED_TRACE(std::string(s.name) + " box " + std::to_string(value));
      Reset();
      Build(s.rows);
      CM3BoxItem* box = Place<CM3BoxItem>(1, 1, value);
      board.ResolveMatches();
      const bool shielded = value == s.shieldFacing;
      EXPECT_EQ(box->done, !shielded);
      EXPECT_EQ(box->knockX, shielded ? s.knockX : 0.0);
      EXPECT_EQ(box->knockY, shielded ? s.knockY : 0.0);
    }
  }
}

TEST_F(BlockerTest, AKnockedShieldSettlesInTwoSecondsAndABrokenBoxLeavesFragments) {
  Build(kSides[0].rows);
  CM3BoxItem* box = Place<CM3BoxItem>(1, 1, 2);
  board.ResolveMatches();
  ASSERT_FALSE(box->done);
  Run(*box, 1.0);
  EXPECT_NEAR(box->knockY, 1.0, 0.02);
  Run(*box, 1.1);
  EXPECT_EQ(box->knockY, 0.0);

  // A line below breaks it: 0.1 s after the marking it goes to the dying list with its fragments, and
  // without removal particles to play it is let go at its next update.
  Reset();
  Build(kSides[1].rows);
  box = Place<CM3BoxItem>(1, 1, 2);
  EXPECT_TRUE(board.hasBoxes);
  board.ResolveMatches();
  ASSERT_TRUE(box->done);
  RunFrames(0.2);
  EXPECT_EQ(board.smallEffects.size(), 1u);
  EXPECT_TRUE(Gone(1, 1, box));
}

// What keeps a line from a blocker beside it: a wall between, or a cell the scans do not reach.
struct Keeper {
  const char* name;
  void (*apply)(CM3& board);
};
const Keeper kKeepers[] = {
    {"wall", [](CM3& b) { b.Cell(1, 0)->bottomWall.present = true; }},
    {"fog", [](CM3& b) { b.Cell(1, 1)->fog.blocking = true; }},
    {"ice", [](CM3& b) { b.Cell(1, 1)->ice.present = true; }},
    {"beetle", [](CM3& b) { b.Cell(1, 1)->zhuk.present = true; }},
    {"toggle lock", [](CM3& b) { b.Cell(1, 1)->lock.locked = true; }},
};

TEST_F(BlockerTest, AWallOrACellTheScansDoNotReachKeepsBoxesAndLeavesWhole) {
  for (const Keeper& k : kKeepers) {
    for (const bool leaf : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (leaf ? " leaf" : " box"));
      Reset();
      Build(kSides[0].rows);
      CM3Item* piece = leaf ? static_cast<CM3Item*>(Place<CM3LeafItem>(1, 1)) : Place<CM3BoxItem>(1, 1, 5);
      k.apply(board);
      board.ResolveMatches();
      EXPECT_FALSE(piece->done);
    }
  }
}

TEST_F(BlockerTest, APieceOfAnotherClassCarryingTheBoxKindIsNoBox) {
  Build(kSides[0].rows);
  CM3Item* piece = PutKind(1, 1, kM3ItemBox);
  EXPECT_FALSE(IsBoxShieldedTop(board.Cell(1, 1)));
  board.ResolveMatches();
  EXPECT_FALSE(piece->done) << "the box scan leaves it alone";
}

TEST_F(BlockerTest, ALeafBreaksIntoFragmentsFromAMatchOnAnySide) {
  for (const Side& s : kSides) {
    SCOPED_TRACE(s.name);
    Reset();
    Build(s.rows);
    CM3LeafItem* leaf = Place<CM3LeafItem>(1, 1);
    board.ResolveMatches();
    EXPECT_TRUE(leaf->done);
    RunFrames(0.2);
    EXPECT_EQ(board.smallEffects.size(), 1u);
    EXPECT_TRUE(Gone(1, 1, leaf));
  }
}

TEST_F(BlockerTest, AStoneStaysBesideAMatchAndABlastRemovesIt) {
  for (const int value : {1, 2}) {
    SCOPED_TRACE(value);
    Reset();
    Build(kSides[0].rows);
    CM3StoneItem* stone = Place<CM3StoneItem>(1, 1, value);
    board.ResolveMatches();
    EXPECT_FALSE(stone->done);
    RunUntilStill();
    ASSERT_EQ(Piece(1, 1), stone);

    board.Cell(1, 1)->Hit(-1, -1, 0, false);
    EXPECT_TRUE(stone->done);
    RunFrames(0.3);
    EXPECT_TRUE(Gone(1, 1, stone));
    EXPECT_GE(board.smallEffects.size(), 1u) << "the stone's fragments";
  }
}

TEST_F(BlockerTest, APlainStoneNeverFallsTheSecondLookFalls) {
  // Stone values other than 2 are the plain stone.
  const struct {
    int attr, value;
    bool falls;
  } kCases[] = {{1, 1, false}, {2, 2, true}, {0, 1, false}, {7, 1, false}, {-3, 1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.attr);
    Reset();
    AddCell(0, 1);
    CM3StoneItem* stone = Place<CM3StoneItem>(0, 0, c.attr);
    EXPECT_EQ(stone->value, c.value);
    EXPECT_EQ(board.CanFall(0, 0, 0), c.falls);
  }
}

TEST_F(BlockerTest, EachBlockerDrawsInItsOwnLayersOnceItHasAppeared) {
  M3BoxStoneLeafGraphics& g = board.graphics.boxStoneLeaf;
  const auto picture = [&] { return pictures.emplace_back(engine.MakePicture(128, 128)).get(); };
  g.barrel[0] = picture();
  g.shieldHub = picture();
  g.shieldTop = picture();
  g.stone[0] = picture();
  g.stoneBomb[0] = picture();
  g.stoneShadow = picture();
  g.leaf[0] = picture();
  const struct {
    const char* name;
    CM3Item* piece;
    std::string layers;  // quads drawn in layers 0..37, one digit each
  } kCases[] = {
      {"shielded box", Place<CM3BoxItem>(0, 0, 2), "0000000000000000000000300003"},
      {"box", Place<CM3BoxItem>(1, 0, 5), "0000000000000000000000100001"},
      {"stone", Place<CM3StoneItem>(2, 0, 1), "0000000000000000000011000001"},
      {"second-look stone", Place<CM3StoneItem>(3, 0, 2), "0000000000000000000001000001"},
      {"leaf", Place<CM3LeafItem>(4, 0), "0000000000000010000000000000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    engine.quads.clear();
    c.piece->Render(21);
    EXPECT_TRUE(engine.quads.empty()) << "hidden while it starts to appear";
    Run(*c.piece, 1.1);
    std::string drawn;
    for (int layer = 0; layer < 28; ++layer) {
      engine.quads.clear();
      c.piece->Render(layer);
      drawn += static_cast<char>('0' + engine.quads.size());
    }
    EXPECT_EQ(drawn, c.layers);
  }
}

// The set-up makes each piece from its cell's attributes, by the pieces' precedence.
class BlockerSetupTest : public BoardTest {};

TEST_F(BlockerSetupTest, TheLevelFileMakesEachBlockerWithItsValues) {
  std::vector<LevelCell> cells = {
      {0, 0, "Box=\"2\""},         {1, 0, "Box=\"9\""},        {2, 0, "Stone=\"2\""},
      {3, 0, "Stone=\"5\""},       {4, 0, "Bricks=\"1\""},     {5, 0, "Box=\"1\" Stone=\"1\""},
      {0, 1, "Stump=\"2\" NeededItem=\"2\" Count=\"6\" NeededCompleteStumpX=\"3\" NeededCompleteStumpY=\"1\""},
      {1, 1, "Stump=\"1\""},       {0, 2, "Stump=\"1\""},      {1, 2, "Stump=\"1\""},
      {3, 1, "Stump=\"2\" NeededItem=\"1\" Count=\"3\" NeededCompleteStumpX=\"30\" NeededCompleteStumpY=\"1\""},
  };
  for (const LevelCell& c : Rect(0, 3, 6, 3, "AnyItem=\"1\"")) cells.push_back(c);
  CM3& b = StartLevel(LevelXml(Items(5), cells));
  ASSERT_EQ(b.Cell(0, 0)->GetItemKind(), kM3ItemBox);
  EXPECT_EQ(static_cast<CM3BoxItem*>(b.Cell(0, 0)->item.get())->shield, kM3ShieldTop);
  EXPECT_EQ(static_cast<CM3BoxItem*>(b.Cell(1, 0)->item.get())->shield, kM3ShieldNone);
  EXPECT_EQ(static_cast<CM3BoxItem*>(b.Cell(5, 0)->item.get())->shield, kM3ShieldRight) << "a box before a stone";
  EXPECT_TRUE(b.hasBoxes);
  ASSERT_EQ(b.Cell(2, 0)->GetItemKind(), kM3ItemStone);
  EXPECT_EQ(static_cast<CM3StoneItem*>(b.Cell(2, 0)->item.get())->value, 2);
  EXPECT_EQ(static_cast<CM3StoneItem*>(b.Cell(3, 0)->item.get())->value, 1);
  EXPECT_EQ(b.Cell(4, 0)->GetItemKind(), kM3ItemLeaf);
  ASSERT_EQ(b.Cell(0, 1)->GetItemKind(), kM3ItemStump);
  const auto* stump = static_cast<CM3StumpItem*>(b.Cell(0, 1)->item.get());
  EXPECT_EQ(stump->role, 2);
  EXPECT_EQ(stump->Colour(), 1);
  EXPECT_EQ(stump->remaining, 6);
  EXPECT_EQ(stump->linkX, 3);
  EXPECT_EQ(stump->linkY, 1);
  EXPECT_EQ(static_cast<CM3StumpItem*>(b.Cell(1, 2)->item.get())->role, 1);
  // A link outside the grid leaves the stump unlinked.
  EXPECT_EQ(static_cast<CM3StumpItem*>(b.Cell(3, 1)->item.get())->linkX, -1);
}

}  // namespace
}  // namespace mvtest
