// Trunks on a board: when they become ready (plain coins hold them back, needed trunks too, silently),
// what opens one and what keeps it shut, one opening a pass in column order, and the landing of every
// kind of piece it holds, on its own block, on a hole and twice on one cell.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_stone_item.h"
#include "match3/pieces/m3_trunk_item.h"
#include "match_fixture.h"
#include "media/sound_sample.h"
#include "platform/audio/mixer.h"

namespace mvtest {
namespace {

// Fixture for trunks on a hand-built board. Tests lay standard pieces with Grid, set a two by two
// trunk block on top with Trunk, then either run the board's trunk pass through Scan or skip it
// and launch the content directly with OpenAndEmpty. Nothing is matched by play here: the cells a
// test passes to Scan are the only ones the trunks see as matched.
class TrunkTest : public RulesTest {
 public:
  void SetUp() override {
    RulesTest::SetUp();
    // The order of this list fixes the index Played takes: 0 is ready, 1 is opening, 2 is landing.
    for (auto [slot, name] : {std::pair{&board.sounds.trunkActive, "trunk_active.ogg"},
                              std::pair{&board.sounds.trunkActivated, "trunk_activated.ogg"},
                              std::pair{&board.sounds.itemFromTrunk, "item_from_trunk.ogg"}}) {
      // The vector owns the samples and the board gets raw pointers. Growth of the vector moves
      // only the unique_ptrs, so the pointers already handed to the board stay valid.
      samples.push_back(std::make_unique<CSoundSample>(
          nullptr, name, mixer.CreateBuffer(plat::audio::PcmFormat{}, 44100 * 4, 0), 1.0f));
      *slot = samples.back().get();
    }
  }
  // A board of standard pieces, w x h, with no line.
  void Grid(int w, int h) {
    // Row 0 reads 0, 1, 2, 3, 0 and row 1 reads 3, 4, 1, 2, 3, and these two rows alternate. No
    // two equal colours touch along a row or a column, so no line can form.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(x, y, (x + 2 * y) % 4 + (y % 2));
  }
  // A trunk's block with (x, y) top-left, made by the piece table's maker from the cell's Param; the
  // trunk proper is returned.
  CM3TrunkItem& Trunk(int x, int y, const std::string& param) {
    for (int dx = 0; dx < 2; ++dx)
      for (int dy = 0; dy < 2; ++dy) {
        // Only the top-left piece gets the description; the other three are made with an empty
        // Param. The trunk's content, coin credit and needs therefore exist once per block.
        M3CellAttributes a;
        a.Trunk = 1;
        if (dx == 0 && dy == 0) a.Param = param;
        CM3Cell* cell = board.Cell(x + dx, y + dy);
        // Cells already on the board are reused, so a trunk may be laid over a Grid; a place
        // without a cell gets one.
        if (!cell) cell = &AddCell(x + dx, y + dy);
        std::unique_ptr<CM3Item> piece = M3MakePiece(kM3ItemTrunk, a);
        // From and to are set to the same cell so the piece is at rest. OpenAndEmpty later reads
        // fromX and fromY to find the block.
        piece->fromX = piece->toX = x + dx;
        piece->fromY = piece->toY = y + dy;
        board.CellToScreen(x + dx, y + dy, &piece->x, &piece->y);
        // This destroys the piece that was in the cell, so a pointer to a grid piece under the
        // block must not be used after Trunk returns.
        cell->item = std::move(piece);
      }
    return *M3TrunkIn(board.Cell(x, y));
  }
  // Runs one trunk pass with the given cells marked as matched; with no argument nothing is
  // matched, and the pass can only change which trunks wait or are ready.
  void Scan(std::initializer_list<std::pair<int, int>> masked = {}) {
    unsigned char m[kM3CellCount] = {};
    for (auto [x, y] : masked) m[M3Index(x, y)] = 1;
    TrunkBoardScan(board, m);
  }
  // Asks whether the sample is playing now, so call Silence first when an earlier step may have
  // started the same sound.
  bool Played(int i) const { return samples[i]->IsPlaying(); }
  void Silence() {
    for (auto& s : samples) s->Stop();
  }
  // Cell updates until every record of the trunk has landed and its block has left; false if not in 10 s.
  bool OpenAndEmpty(CM3TrunkItem& trunk) {
    // The position is copied first because the trunk piece is destroyed when its block clears.
    // Once this method returns true, the caller's reference to the trunk is dangling.
    const int x = trunk.fromX, y = trunk.fromY;
    // Forcing the ready state skips the scan, so the content flies whatever the coins, needs or
    // neighbours on the board are.
    trunk.state = CM3TrunkItem::kReady;
    trunk.LaunchContent();
    for (double t = 0; t < 10; t += 1.0 / 60) {
      board.UpdateCells(1.0 / 60);
      // The block counts as gone when two opposite corners hold no trunk piece. The time limit
      // turns a trunk that never empties into a failed test instead of an endless loop.
      if (!M3TrunkIn(board.Cell(x, y)) && !M3TrunkIn(board.Cell(x + 1, y + 1))) return true;
    }
    return false;
  }

  // The mixer is declared before the samples, so it is destroyed after them and outlives the
  // buffers it made for them.
  plat::audio::Mixer mixer;
  std::vector<std::unique_ptr<CSoundSample>> samples;  // ready, opening, landing
};

// The same trunk is scanned twice, first with one plain coin on the board and then with that coin
// swapped for a standard piece, so the coin is the only thing that can explain the change of
// state. The trunk hold stays on throughout, both while the trunk waits and once it is ready.
TEST_F(TrunkTest, ATrunkBecomesReadyWithItsSoundOnceNoPlainCoinIsLeft) {
  Grid(6, 5);
  CM3TrunkItem& trunk = Trunk(1, 1, "Key=1 x=5 y=4");
  CM3CoinItem* coin = PutCoin(5, 0, kM3CoinPlain);
  Scan();
  EXPECT_EQ(trunk.state, CM3TrunkItem::kWaiting);
  EXPECT_TRUE(board.trunkHold) << "the plain coins glow while a trunk waits";
  EXPECT_FALSE(Played(0));
  coin->done = true;
  // The coin is destroyed here, so the coin pointer must not be used below this line.
  board.Cell(5, 0)->item.reset();
  Put(5, 0, 0);
  Scan();
  EXPECT_EQ(trunk.state, CM3TrunkItem::kReady);
  EXPECT_EQ(M3TrunkIn(board.Cell(2, 2))->state, CM3TrunkItem::kReady) << "the block pieces follow";
  EXPECT_TRUE(board.trunkHold);
  EXPECT_TRUE(Played(0));
}

// Coins other than plain ones do not hold a trunk back.
class TrunkCoins : public TrunkTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrunkCoins, OnlyAPlainCoinHoldsTheTrunk) {
  Grid(6, 5);
  CM3TrunkItem& trunk = Trunk(1, 1, "Key=1 x=5 y=4");
  PutCoin(5, 0, GetParam());
  Scan();
  // One comparison covers both directions: the plain variant must leave the trunk waiting, and
  // each other variant must let it become ready.
  EXPECT_EQ(trunk.state == CM3TrunkItem::kReady, GetParam() != kM3CoinPlain);
}
// The end of Range is excluded, so the variants run from 1 to 9.
INSTANTIATE_TEST_SUITE_P(Variants, TrunkCoins, ::testing::Range(1, 10));

TEST_F(TrunkTest, ATrunkNeedingAnotherBecomesReadySilentlyOnceThatOnesPiecesHaveLeft) {
  Grid(8, 5);
  CM3TrunkItem& a = Trunk(0, 0, "Key=1 x=7 y=4");
  // The Need entry names cell (0, 0), the top-left of the first trunk, so this trunk waits until
  // that block is gone.
  CM3TrunkItem& b = Trunk(5, 0, "Fire=1 x=7 y=3 Need=x=0 y=0");
  Scan();
  EXPECT_EQ(a.state, CM3TrunkItem::kReady);
  EXPECT_EQ(b.state, CM3TrunkItem::kWaiting);
  // The first trunk has just played the ready sound. Without this stop, the last check could hear
  // that one instead of a sound from the second trunk.
  Silence();
  ASSERT_TRUE(OpenAndEmpty(a));
  Scan();
  EXPECT_EQ(b.state, CM3TrunkItem::kReady);
  EXPECT_FALSE(Played(0)) << "no sound for a trunk that waited for another";
}

TEST_F(TrunkTest, ANeededPlaceWithoutACellHoldsNoTrunk) {
  Grid(5, 4);
  board.cells[M3Index(4, 3)].reset();
  // Neither need can be met by a trunk leaving: (4, 3) has just lost its cell, and (20, 10) is the
  // last place the parser accepts but lies far outside this 5 by 4 grid.
  CM3TrunkItem& trunk = Trunk(1, 1, "Key=1 x=0 y=0 Need=x=4 y=3 Need=x=20y=10");
  Scan();
  EXPECT_EQ(trunk.state, CM3TrunkItem::kReady);
}

// What keeps a ready trunk at (1, 1)-(2, 2) shut when the cell left of it, (0, 1), is matched.
struct OpenCase {
  const char* name;
  // Changes the board after the trunk is ready and before the matching pass, so a case tests only
  // the rule for opening and not the rule for becoming ready.
  void (*arrange)(CM3& board);
  std::pair<int, int> masked;
  bool opens;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class TrunkOpen : public TrunkTest, public ::testing::WithParamInterface<OpenCase> {};

// Takes the trunk through two passes, one without a match to make it ready and one with the case's
// cell matched. The state, the board-wide query, the opening sound and the trail of the first
// record must then all agree on whether it opened.
TEST_P(TrunkOpen, AMatchBesideTheBlockOpensAReadyTrunkUnlessSomethingKeepsItShut) {
  Grid(5, 5);
  CM3TrunkItem& trunk = Trunk(1, 1, "Key=1 x=4 y=4");
  Scan();
  ASSERT_EQ(trunk.state, CM3TrunkItem::kReady);
  GetParam().arrange(board);
  Scan({GetParam().masked});
  EXPECT_EQ(trunk.state == CM3TrunkItem::kOpening, GetParam().opens);
  EXPECT_EQ(IsTrunkOpening(board), GetParam().opens);
  EXPECT_EQ(Played(1), GetParam().opens);
  EXPECT_EQ(trunk.content[0].trail != nullptr, GetParam().opens);
}

// The first five cases match a cell on each side and one in the block itself; the next two are too
// far away to count. A wall is stored on the cell to its left or above it, so the wall left of the
// block belongs to (0, 1) and the wall below it to (2, 2). The last four put a different obstacle
// in each of the four block cells, to show that one covered cell keeps the whole trunk shut.
INSTANTIATE_TEST_SUITE_P(
    Neighbours, TrunkOpen,
    ::testing::Values(
        OpenCase{"left", [](CM3&) {}, {0, 1}, true},
        OpenCase{"below", [](CM3&) {}, {2, 3}, true},
        OpenCase{"above", [](CM3&) {}, {1, 0}, true},
        OpenCase{"right", [](CM3&) {}, {3, 2}, true},
        OpenCase{"block_cell", [](CM3&) {}, {2, 2}, true},
        OpenCase{"diagonal", [](CM3&) {}, {0, 0}, false},
        OpenCase{"two_away", [](CM3&) {}, {4, 1}, false},
        OpenCase{"wall_left", [](CM3& b) { b.Cell(0, 1)->rightWall.present = true; }, {0, 1}, false},
        OpenCase{"wall_below", [](CM3& b) { b.Cell(2, 2)->bottomWall.present = true; }, {2, 3}, false},
        OpenCase{"wall_above", [](CM3& b) { b.Cell(1, 0)->bottomWall.present = true; }, {1, 0}, false},
        OpenCase{"wall_right", [](CM3& b) { b.Cell(2, 2)->rightWall.present = true; }, {3, 2}, false},
        OpenCase{"fog_in_block", [](CM3& b) { b.Cell(2, 2)->fog.blocking = true; }, {0, 1}, false},
        OpenCase{"ice_in_block", [](CM3& b) { b.Cell(1, 2)->ice.present = true; }, {0, 1}, false},
        OpenCase{"beetle_in_block", [](CM3& b) { b.Cell(2, 1)->zhuk.present = true; }, {0, 1}, false},
        OpenCase{"lock_in_block", [](CM3& b) { b.Cell(1, 1)->lock.locked = true; }, {0, 1}, false}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// The blocks cover columns 0 to 1 and 3 to 4, so the match at (2, 0) touches both. The second
// trunk does not stay ready: its whole block falls back to waiting, and it becomes ready again
// only after the first has emptied and left.
TEST_F(TrunkTest, OfTwoTrunksTriggeredInOnePassOnlyTheFirstInColumnOrderOpens) {
  Grid(5, 4);
  CM3TrunkItem& left = Trunk(0, 0, "Key=1 x=4 y=3");
  CM3TrunkItem& right = Trunk(3, 0, "Fire=1 x=0 y=3");
  Scan();
  ASSERT_EQ(left.state, CM3TrunkItem::kReady);
  ASSERT_EQ(right.state, CM3TrunkItem::kReady);
  Scan({{2, 0}});  // beside both blocks
  EXPECT_EQ(left.state, CM3TrunkItem::kOpening);
  EXPECT_EQ(right.state, CM3TrunkItem::kWaiting);
  EXPECT_EQ(M3TrunkIn(board.Cell(4, 1))->state, CM3TrunkItem::kWaiting);
  Scan();
  EXPECT_EQ(right.state, CM3TrunkItem::kWaiting) << "not ready again while the first opens";
  ASSERT_TRUE(OpenAndEmpty(left));
  Scan();
  EXPECT_EQ(right.state, CM3TrunkItem::kReady);
}

// A record may target a cell its own block still covers. The block piece there keeps the arriving
// piece in heldPiece and hands it to the cell when the block leaves, so the coin is not lost.
TEST_F(TrunkTest, APieceAimedAtTheTrunksOwnBlockLandsWhenTheBlockClears) {
  Grid(5, 4);
  board.levelCoinTotal = 0;
  CM3TrunkItem& trunk = Trunk(1, 1, "Coin=1 x=2 y=2 Key=1 x=4 y=0");
  // The coin is credited to the level when the description is read, before anything is launched.
  EXPECT_EQ(board.levelCoinTotal, 1);
  trunk.state = CM3TrunkItem::kReady;
  trunk.LaunchContent();
  // This piece is destroyed when the cell clears, so the loop tests the cell again after each
  // update before it reads heldPiece.
  CM3TrunkItem* holder = M3TrunkIn(board.Cell(2, 2));
  bool held = false;
  for (int f = 0; f < 600 && M3TrunkIn(board.Cell(2, 2)); ++f) {
    board.UpdateCells(1.0 / 60);
    if (M3TrunkIn(board.Cell(2, 2)) && holder->heldPiece) held = true;
  }
  EXPECT_TRUE(held) << "the block piece held the coin until it left";
  EXPECT_EQ(board.Cell(2, 2)->GetItemKind(), kM3ItemCoin);
  EXPECT_EQ(board.Cell(4, 0)->GetItemKind(), kM3ItemKey);
  for (auto [x, y] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}}) EXPECT_EQ(board.Cell(x, y)->item, nullptr);
}

TEST_F(TrunkTest, RecordsOnAHoleOrNamingNoPieceLandNothingAndASecondOnOneTrunkPieceReplacesTheFirst) {
  Grid(5, 4);
  board.cells[M3Index(4, 3)].reset();
  // Two records miss, one on the removed cell and one with item colour 0, and two share (1, 2),
  // the lower left cell of the block. OpenAndEmpty can succeed only if records that land nothing
  // still count as finished.
  CM3TrunkItem& trunk = Trunk(1, 1, "Coin=1 x=4 y=3 Item=0 x=0 y=0 Coin=1 x=1 y=2 Key=1 x=1 y=2");
  // Kept only to compare addresses: the same address afterwards shows that the piece was not
  // replaced.
  CM3Item* before = board.Cell(0, 0)->item.get();
  ASSERT_TRUE(OpenAndEmpty(trunk));
  EXPECT_EQ(board.Cell(0, 0)->item.get(), before) << "a record naming no piece leaves the cell alone";
  EXPECT_EQ(board.Cell(1, 2)->GetItemKind(), kM3ItemKey) << "the second record's piece took the cell";
}

TEST_F(TrunkTest, ADescriptionWithoutRecordsClearsItsBlockAtOnce) {
  Grid(4, 4);
  CM3TrunkItem& trunk = Trunk(1, 1, "Need=x=0y=0");
  // Nothing is launched here: with no records to wait for, a single update is enough to mark the
  // trunk as done.
  board.UpdateCells(1.0 / 60);
  // Read this before the loop below, which destroys the trunk.
  EXPECT_TRUE(trunk.done);
  for (int f = 0; f < 12; ++f) board.UpdateCells(1.0 / 60);
  EXPECT_EQ(board.Cell(1, 1)->item, nullptr);
  EXPECT_EQ(board.Cell(2, 2)->item, nullptr);
}

// Every kind of record lands as its piece, not free for matching for a second, with its sound.
TEST_F(TrunkTest, EveryKindOfRecordLandsAsItsPiece) {
  Grid(8, 6);
  // A kind may have no maker in the piece table; the last two checks then expect the standard
  // piece from the grid to be still in place.
  const bool bombs = M3PieceKindOf(kM3ItemBombBombButton).make != nullptr;
  const bool buttons = M3PieceKindOf(kM3ItemBombButton).make != nullptr;
  CM3TrunkItem& trunk = Trunk(0, 0,
                              "Coin=6x=3y=0 Key=1x=4y=0 Drop=1x=5y=0 Fire=1x=6y=0 Bonus=1x=7y=0 Item=3x=3y=1 "
                              "Item=9x=4y=1 Stone=2x=5y=1 Box=0x=6y=1 Box=2x=7y=1 Zhuk=3x=3y=2 Button=1x=4y=2 "
                              "Bomb=2x=5y=2");
  CM3Item* beneathBeetle = board.Cell(3, 2)->item.get();
  trunk.state = CM3TrunkItem::kReady;
  trunk.LaunchContent();
  for (const TrunkContent& c : trunk.content) ASSERT_NE(c.trail, nullptr);
  // Each piece as it lands: not free for matching for a second, with its spawn effect.
  std::vector<bool> seen(trunk.content.size());
  bool allLanded = false;
  for (int f = 0; f < 600 && !allLanded; ++f) {
    board.UpdateCells(1.0 / 60);
    // Starts as true in each frame and stays so only if every record has reached state 2, so the
    // loop ends in the frame of the last landing.
    allLanded = true;
    for (size_t i = 0; i < seen.size(); ++i) {
      const TrunkContent& c = trunk.content[i];
      allLanded &= c.state == 2;
      // A piece is examined once, in the frame it lands. Its one-second delay has then lost at
      // most about a frame, 1 - 1/60 = 0.983, hence the bound of 0.95.
      if (c.state != 2 || seen[i]) continue;
      seen[i] = true;
      const CM3Item* p = Piece(c.targetX, c.targetY);
      if (c.beetleKind || !p || p->kind == kM3ItemStandart) continue;  // beetle; no maker
      EXPECT_TRUE(p->spawnEffectActive) << i;
      EXPECT_GT(p->delay, 0.95) << i;
    }
  }
  ASSERT_TRUE(allLanded);
  EXPECT_TRUE(Played(2));
  const struct {
    int x, y, kind;
  } expected[] = {{3, 0, kM3ItemCoin},  {4, 0, kM3ItemKey},   {5, 0, kM3ItemKaplja}, {6, 0, kM3ItemFireSource},
                  {7, 0, kM3ItemBonus}, {3, 1, kM3ItemStandart}, {4, 1, kM3ItemStandart}, {5, 1, kM3ItemStone},
                  {6, 1, kM3ItemBox},   {7, 1, kM3ItemBox}};
  for (const auto& e : expected) {
    const CM3Item* p = Piece(e.x, e.y);
    ASSERT_EQ(CM3Item::GetKind(p), e.kind) << e.x << "," << e.y;
    EXPECT_EQ(p->fromX, e.x);
    EXPECT_DOUBLE_EQ(p->x, CellX(e.x));
  }
  EXPECT_EQ(M3AskPiece(Piece(3, 0), kM3AskCoinVariant), kM3CoinFrozen);
  EXPECT_EQ(board.Cell(5, 0)->attr.Kaplja, 1) << "the drop's cell feeds the bottles from now on";
  EXPECT_EQ(M3AskPiece(Piece(7, 0), kM3AskBonusType), 2) << "a rocket";
  // The text counts colours from one and the piece from zero, so Item=3 lands as colour 2.
  EXPECT_EQ(static_cast<const CM3StandartItem*>(Piece(3, 1))->colour, 2);
  const int drawn = static_cast<const CM3StandartItem*>(Piece(4, 1))->colour;
  EXPECT_TRUE(drawn >= 0 && drawn < board.itemTypeCount) << "a colour the level lacks is drawn at random";
  EXPECT_EQ(static_cast<const CM3StoneItem*>(Piece(5, 1))->value, 2);
  // The parser turns Box=0 into box value 5, and that value lands as a box without a shield, while
  // Box=2 keeps its number as the shield.
  EXPECT_EQ(static_cast<const CM3BoxItem*>(Piece(6, 1))->shield, kM3ShieldNone) << "box 0 is a plain box";
  EXPECT_EQ(static_cast<const CM3BoxItem*>(Piece(7, 1))->shield, 2);
  EXPECT_TRUE(board.Cell(3, 2)->zhuk.present);
  EXPECT_EQ(board.Cell(3, 2)->zhuk.kind, 3);
  EXPECT_EQ(Piece(3, 2), beneathBeetle) << "a beetle sits on the piece there";
  // Bombs and bomb buttons come from their kinds' makers; without one nothing lands there.
  EXPECT_EQ(CM3Item::GetKind(Piece(4, 2)), buttons ? kM3ItemBombButton : kM3ItemStandart);
  EXPECT_EQ(CM3Item::GetKind(Piece(5, 2)), bombs ? kM3ItemBombBombButton : kM3ItemStandart);
}

// A ready trunk lights the free standard pieces around its block (not behind a wall, not a coin, not one
// still waiting), draws its chest as four pictures each twice, and draws its trails above the board; the
// lid, lock and straps fade as it opens; a block piece draws nothing.
TEST_F(TrunkTest, AReadyTrunkLightsTheFreeCellsAroundItAndDrawsItsChestAndTrails) {
  M3TrunkToggleGraphics& g = board.graphics.trunkToggle;
  for (CTextureInfo** pic : {&g.trunkTile, &g.trunk, &g.trunkCap, &g.trunkLock, &g.trunkHinge}) {
    pictures.push_back(engine.MakePicture(pic == &g.trunkTile ? 64 : 296, pic == &g.trunkTile ? 64 : 296));
    *pic = pictures.back().get();
  }
  Grid(4, 4);
  CM3TrunkItem& trunk = Trunk(1, 1, "Key=1 x=3 y=3");
  // Eight cells touch the sides of the block. The wall removes (0, 1), the coin (3, 2) and the
  // delay (1, 3), which leaves the five expected below. The coin is a dusty one because a plain
  // one would keep the trunk from becoming ready.
  board.Cell(0, 1)->rightWall.present = true;
  PutCoin(3, 2, kM3CoinDusty);
  Piece(1, 3)->delay = 0.5;
  Scan();
  ASSERT_EQ(trunk.state, CM3TrunkItem::kReady);
  // Only the trunk is updated, not the board. These 70 frames last longer than the half second of
  // delay on (1, 3), which would otherwise run out and let that cell light up.
  for (int f = 0; f < 70; ++f) trunk.Update(1.0 / 60);  // the lights fade in
  engine.quads.clear();
  trunk.Render(4);
  // A set of top-left corners, so a cell drawn more than once counts once and the drawing order
  // does not matter.
  std::set<std::pair<float, float>> lit;
  for (const QorQuad& q : engine.quads) {
    EXPECT_EQ(q.tex, g.trunkTile->texture);
    EXPECT_EQ(q.blend, 0) << "added over the cell";
    lit.insert({q.v[0].x, q.v[0].y});
  }
  const std::set<std::pair<float, float>> expected = {
      {CellX(0), CellY(2)}, {CellX(1), CellY(0)}, {CellX(2), CellY(0)}, {CellX(3), CellY(1)}, {CellX(2), CellY(3)}};
  EXPECT_EQ(lit, expected);

  engine.quads.clear();
  trunk.Render(kM3LayerPieces);
  ASSERT_EQ(engine.quads.size(), 8u);
  EXPECT_EQ(engine.quads[0].tex, g.trunk->texture);
  engine.quads.clear();
  M3TrunkIn(board.Cell(2, 2))->Render(kM3LayerPieces);
  M3TrunkIn(board.Cell(2, 2))->Render(4);
  EXPECT_TRUE(engine.quads.empty());

  trunk.LaunchContent();
  for (int f = 0; f < 70; ++f) trunk.Update(1.0 / 60);
  EXPECT_EQ(trunk.lockAlpha, 0.0);
  engine.quads.clear();
  trunk.Render(kM3LayerPieces);
  // Of the eight quads before, the six of the lid, lock and straps are gone and the body's two
  // remain.
  EXPECT_EQ(engine.quads.size(), 2u) << "only the body is left";
  engine.quads.clear();
  trunk.Render(37);
  EXPECT_FALSE(engine.quads.empty()) << "the trail";
}

}  // namespace
}  // namespace mvtest
