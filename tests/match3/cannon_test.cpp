// Cannons read from a level file: the muzzle and fuse found at set-up (and the cannons left without
// one), what stops a ball, firing from the fuse cell, the ball's arrival by target, retirement once the
// line is clear, the drawing, and the rocket's last category.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "effects/particle_readers.h"
#include "match3/m3_board_flight.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_cannon_item.h"
#include "match3/pieces/m3_coin_item.h"

namespace mvtest {
namespace {

// The shipped fuse: an endless emitter, which burns until the cannon retires.
std::string ShippedFuse() {
  // Read in binary so that the bytes reach the test engine unchanged. A file that cannot be opened
  // gives an empty string, not an error.
  std::ifstream in(std::string(MV_SOURCE_DIR) + "data/particles/cannon_fuse1.psi", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real reader for the fuses only: every other description stays missing, as in the other board tests.
CacheReader<ParticleDescription> g_realReader;
// This is installed as a plain function pointer, so it can hold no state and finds the real reader
// through the global. A null name counts as no fuse.
ParticleDescription* ReadFusesOnly(const char* name, CResourceManager& manager) {
  const std::string n = name ? name : "";
  return n.find("cannon_fuse") != std::string::npos ? g_realReader.load(name, manager) : nullptr;
}

// Runs cannons on a board built from level XML. Start sets the level up, MatchAt stands in for a
// resolved match and Run for the frame loop, including the idle time that lets a cannon retire.
class CannonTest : public BoardTest {
 protected:
  // A w x h board of random pieces (a tile for a goal) with the given cells in place of those; cells
  // given as "" are holes.
  CM3& Start(const std::vector<LevelCell>& special, int w = 8, int h = 8) {
    InstallParticleReaders(*g_resourceManager);
    CacheReaders readers = g_resourceManager->Readers();
    // Saved before load is replaced: the other way round g_realReader would hold ReadFusesOnly,
    // which would then call itself without end. Installing the readers afresh at the top of each
    // Start matters for the same reason.
    g_realReader = readers.particleDescriptions;
    readers.particleDescriptions.load = &ReadFusesOnly;
    g_resourceManager->SetReaders(readers);
    engine.files["particles\\cannon_fuse1.psi"] = ShippedFuse();
    engine.files["particles\\cannon_fuse2.psi"] = ShippedFuse();
    std::vector<LevelCell> cells;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::string attrs = x == w - 1 && y == h - 1 ? "AnyItem=\"1\" Tiles=\"1\"" : "AnyItem=\"1\"";
        // There is no break, so of two entries for one cell the later wins. An entry for the last
        // corner also replaces the goal tile there.
        for (const LevelCell& s : special)
          if (s.x == x && s.y == y) attrs = s.attrs;
        if (!attrs.empty()) cells.push_back({x, y, attrs});
      }
    CM3& b = StartLevel(LevelXml(Items(5), cells));
    b.levelStart.running = false;
    return b;
  }
  CM3CannonItem* CannonAt(int x, int y) const {
    const CM3Cell* c = board->Cell(x, y);
    return c ? M3PieceAs<CM3CannonItem>(c->item.get(), kM3ItemCannon) : nullptr;
  }
  // A match in the cell, as the resolution hands it to the cannons.
  void MatchAt(int x, int y) {
    unsigned char mask[kM3CellCount] = {};
    mask[M3Index(x, y)] = 1;
    CannonBoardScan(*board, mask);
  }
  // The cells' frames for `seconds`, the board held busy (no retirement) unless `idle`.
  void Run(double seconds, bool idle = false) {
    // Just the cells are updated here, so settleTimer has to be moved by hand: busy, it is put
    // back to 0 before each frame; idle, it grows by the frame's length.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      board->settleTimer = idle ? board->settleTimer + 1.0 / 60 : 0;
      board->UpdateCells(1.0 / 60);
    }
  }
  // The vertical cannon of most cases: fuse (2, 0), cannon (2, 1), muzzle (2, 2), firing down column 2.
  static std::vector<LevelCell> Vertical(std::vector<LevelCell> more = {}) {
    // The fuse cell needs no entry of its own, as the set-up takes the cell opposite the muzzle,
    // here one with an ordinary piece. Coming last, these two win over a caller's entry for the
    // same cell.
    more.push_back({2, 1, R"(Cannon="2")"});
    more.push_back({2, 2, R"(Cannon="1")"});
    return more;
  }
};

TEST_F(CannonTest, TheSetUpFindsTheMuzzleBelowFirstAndTheFuseOppositeAndACannonWithoutOneNeverFires) {
  struct Case {
    const char* what;
    std::vector<LevelCell> cells;
    int cannonX, cannonY;
    bool fuse;
    int direction, muzzleX, muzzleY, fuseX, fuseY;
  };
  // Without a usable muzzle and fuse the cannon shows direction left, with muzzle and fuse both in
  // its own cell. Direction alone is thus no sign of a muzzle on the left; hasFuse tells the two
  // apart.
  const Case cases[] = {
      {"muzzles below and right: below wins", {{3, 3, R"(Cannon="2")"}, {3, 4, R"(Cannon="1")"}, {4, 3, R"(Cannon="1")"}},
       3, 3, true, kM3CannonDown, 3, 4, 3, 2},
      {"muzzle right", {{3, 3, R"(Cannon="2")"}, {4, 3, R"(Cannon="1")"}}, 3, 3, true, kM3CannonRight, 4, 3, 2, 3},
      {"muzzle left", {{3, 3, R"(Cannon="2")"}, {2, 3, R"(Cannon="1")"}}, 3, 3, true, kM3CannonLeft, 2, 3, 4, 3},
      {"muzzle above", {{3, 3, R"(Cannon="2")"}, {3, 2, R"(Cannon="1")"}}, 3, 3, true, kM3CannonUp, 3, 2, 3, 4},
      {"no muzzle", {{3, 3, R"(Cannon="2")"}}, 3, 3, false, kM3CannonLeft, 3, 3, 3, 3},
      // The fuse would lie off the board, or in a hole.
      {"fuse off the board", {{0, 3, R"(Cannon="2")"}, {1, 3, R"(Cannon="1")"}}, 0, 3, false, kM3CannonLeft, 0, 3, 0, 3},
      {"fuse in a hole", {{3, 3, R"(Cannon="2")"}, {4, 3, R"(Cannon="1")"}, {2, 3, ""}}, 3, 3, false, kM3CannonLeft, 3, 3,
       3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CM3& b = Start(c.cells);
    CM3CannonItem* cannon = CannonAt(c.cannonX, c.cannonY);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->mode, 2);
    EXPECT_EQ(cannon->hasFuse, c.fuse);
    EXPECT_EQ(cannon->direction, c.direction);
    EXPECT_EQ(std::pair(cannon->muzzleX, cannon->muzzleY), std::pair(c.muzzleX, c.muzzleY));
    EXPECT_EQ(std::pair(cannon->fuseX, cannon->fuseY), std::pair(c.fuseX, c.fuseY));
    int shown = 0;
    // Holes are null, hence the guard. Counting over the whole board rules out a fuse shown in a
    // second place.
    for (const auto& cell : b.cells) shown += cell && cell->cannonTarget.shown;
    EXPECT_EQ(shown, c.fuse ? 1 : 0);
    if (c.fuse) {
      EXPECT_TRUE(b.Cell(c.fuseX, c.fuseY)->cannonTarget.shown);
    }
    // Every cell matched: only a cannon with a fuse fires, and only along a line with a target.
    unsigned char all[kM3CellCount];
    std::fill(std::begin(all), std::end(all), 1);
    // One target for each direction along row 3 and column 3, and (5, 5), which lies on neither
    // line. Whichever way a cannon faces it has something to hit, so one that stays silent does so
    // for want of a fuse.
    b.Cell(5, 5)->attr.HiddenCannonTarget = 1;
    b.Cell(3, 6)->attr.HiddenCannonTarget = 1;
    b.Cell(3, 0)->attr.HiddenCannonTarget = 1;
    b.Cell(7, 3)->attr.HiddenCannonTarget = 1;
    b.Cell(0, 3)->attr.HiddenCannonTarget = 1;
    CannonBoardScan(b, all);
    EXPECT_EQ(cannon->firing, c.fuse);
    Run(0.1);
  }
}

// Here target means that the ball stops at the cell now, while coinTarget picks out the coins that
// keep a line in use even where the ball passes them. The two are independent, and a coin can be
// both.
TEST_F(CannonTest, WhatStopsABall) {
  struct Case {
    const char* attrs;
    bool target, coinTarget;
  };
  const Case cases[] = {
      {R"(AnyItem="1")", false, false},
      {R"(AnyItem="1" Chain="1")", true, false},
      {R"(AnyItem="1" Fog="1")", true, false},
      {R"(AnyItem="1" Frozen="1")", true, false},
      {R"(AnyItem="1" Zhuk="1")", true, false},
      {R"(AnyItem="1" HiddenCannonTarget="1")", true, false},
      {R"(Box="5")", true, false},
      {R"(Box="2")", true, false},
      {R"(Stone="1")", true, false},
      {R"(Bricks="1")", true, false},
      {R"(Key="1")", false, false},
      {R"(Coin="1")", true, false},
      {R"(Coin="2")", true, false},
      {R"(Coin="5")", true, false},
      {R"(Coin="9")", true, true},
      {R"(Coin="3")", false, true},
      {R"(Coin="4")", false, true},
      {R"(Coin="6")", false, true},
      {R"(Coin="7")", false, true},
      {R"(Bonus="2")", true, false},
      {R"(Bonus="6")", true, false},
      {R"(Bonus="8")", true, false},
      {R"(Bonus="1")", false, false},
      {R"(Bonus="5")", false, false},
      {R"(Coin="3" HiddenCannonTarget="1")", true, true},
  };
  // Each case in its own cell of rows 0 and 2, plain pieces between.
  std::vector<LevelCell> cells;
  const int n = static_cast<int>(std::size(cases));
  // Thirteen cases fill a row and the row after it stays plain, so case 13 goes to (0, 2). The 13
  // by 4 cells have room for 26 cases.
  for (int i = 0; i < n; ++i) cells.push_back({i % 13, i / 13 * 2, cases[i].attrs});
  CM3& b = Start(cells, 13, 4);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].attrs);
    EXPECT_EQ(IsCannonTarget(b, i % 13, i / 13 * 2), cases[i].target);
    EXPECT_EQ(IsCoinCannonTarget(b.Cell(i % 13, i / 13 * 2)), cases[i].coinTarget);
  }
  EXPECT_FALSE(IsCannonTarget(b, 15, 0)) << "no cell";
  // A box on its way down stops nothing until it rests.
  b.Cell(6, 0)->item->falling = true;
  // The cell holds the box of case 6, a target a moment ago; the falling flag alone changes the
  // answer.
  EXPECT_FALSE(IsCannonTarget(b, 6, 0));
}

TEST_F(CannonTest, TheBallPassesPiecesAndHolesAndHitsTheFirstTargetOnlyOnceAtATime) {
  // Below the muzzle column 2 has a hole, two plain pieces and then two boxes, so the first shot
  // has something of each kind to pass before its target.
  CM3& b = Start(Vertical({{2, 3, ""}, {2, 6, R"(Box="5")"}, {2, 7, R"(Box="5")"}}));
  CM3CannonItem* cannon = CannonAt(2, 1);
  ASSERT_NE(cannon, nullptr);
  MatchAt(3, 0);
  EXPECT_FALSE(cannon->firing) << "a match beside the fuse does nothing";
  MatchAt(2, 0);
  ASSERT_TRUE(cannon->firing);
  EXPECT_EQ(std::pair(cannon->targetX, cannon->targetY), std::pair(2, 6));
  EXPECT_DOUBLE_EQ(cannon->flightDuration, 5 * 0.18) << "four cells from the muzzle, plus one";
  EXPECT_DOUBLE_EQ(b.Cell(2, 0)->cannonTarget.flash, 1.0);
  Run(0.5);
  // A second shot would set the flight's clock back, so an unchanged time shows that the match was
  // ignored.
  const double flown = cannon->flightTime;
  MatchAt(2, 0);
  EXPECT_DOUBLE_EQ(cannon->flightTime, flown) << "no second shot while the ball flies";
  EXPECT_FALSE(b.Cell(2, 6)->item->done) << "the box waits for the ball";
  // Together 0.5 + 0.45 s is past the flight's 5 * 0.18 = 0.9 s, so the ball has landed.
  Run(0.45);
  EXPECT_FALSE(cannon->firing);
  EXPECT_TRUE(b.Cell(2, 6)->item->done);
  EXPECT_FALSE(b.Cell(2, 7)->item->done);
  EXPECT_EQ(b.Cell(2, 0)->cannonTarget.flash, 0) << "the flash has died away";
  // The next shot goes past the box on its way out to the one behind it.
  MatchAt(2, 0);
  ASSERT_TRUE(cannon->firing);
  EXPECT_EQ(std::pair(cannon->targetX, cannon->targetY), std::pair(2, 7));
}

TEST_F(CannonTest, TheBallBreaksAChainKnocksAFacingShieldAndBreaksOtherBoxesAndWakesCoins) {
  struct Case {
    const char* attrs;
    void (*check)(const CM3Cell& c);
  };
  const Case cases[] = {
      {R"(AnyItem="1" Chain="1")",
       [](const CM3Cell& c) {
         // The chain takes the hit and the piece under it stays in play.
         EXPECT_FALSE(c.item->chained);
         EXPECT_FALSE(c.item->done);
       }},
      {R"(Box="2")",  // shielded on top, towards the ball
       [](const CM3Cell& c) {
         const auto* box = dynamic_cast<const CM3BoxItem*>(c.item.get());
         ASSERT_NE(box, nullptr);
         EXPECT_FALSE(box->done);
         // The shield holds, and the push is downwards, the way the ball was flying.
         EXPECT_GT(box->knockY, 0);
       }},
      {R"(Box="1")", [](const CM3Cell& c) { EXPECT_TRUE(c.item->done); }},
      {R"(Stone="1")", [](const CM3Cell& c) { EXPECT_TRUE(c.item->done); }},
      {R"(Coin="1")",
       [](const CM3Cell& c) {
         EXPECT_TRUE(c.item->done);
         EXPECT_TRUE(c.hitThisTurn);
       }},
      {R"(Coin="5")",
       [](const CM3Cell& c) {
         const CM3CoinItem* coin = M3CoinOf(&c);
         ASSERT_NE(coin, nullptr);
         EXPECT_FALSE(coin->done);
         EXPECT_EQ(coin->variant, kM3CoinPlain) << "the stone shell broke";
       }},
      {R"(AnyItem="1" Fog="1")", [](const CM3Cell& c) { EXPECT_TRUE(c.fog.triggered); }},
      {R"(Bonus="6")", [](const CM3Cell& c) { EXPECT_TRUE(M3BonusIn(&c) == nullptr || M3BonusIn(&c)->activated); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.attrs);
    CM3& b = Start(Vertical({{2, 5, k.attrs}}));
    CM3CannonItem* cannon = CannonAt(2, 1);
    MatchAt(2, 0);
    ASSERT_TRUE(cannon->firing);
    ASSERT_EQ(cannon->targetY, 5);
    // From the muzzle in row 2 to row 5 the flight lasts (3 + 1) * 0.18 = 0.72 s. The extra 0.02 s
    // is longer than a frame, which leaves time for the arrival.
    Run(cannon->flightDuration + 0.02);
    ASSERT_FALSE(cannon->firing);
    k.check(*b.Cell(2, 5));
  }
}

TEST_F(CannonTest, ABeetleInTheTargetCellWaitsForTheBall) {
  CM3& b = Start(Vertical({{2, 5, R"(AnyItem="1" Zhuk="3")"}}));
  CM3Cell& cell = *b.Cell(2, 5);
  Run(1.5);  // the beetle has appeared
  MatchAt(2, 0);
  ASSERT_TRUE(CannonAt(2, 1)->firing);
  // The hold is set when the shot is aimed, so the beetle does not walk out of the target cell
  // during the flight.
  EXPECT_TRUE(cell.zhuk.heldByCannon);
  // Read once the ball is under way, so that the difference below is the ball's own hit.
  const int hits = cell.zhuk.hitsLeft;
  Run(CannonAt(2, 1)->flightDuration + 0.02);
  EXPECT_EQ(cell.zhuk.hitsLeft, hits - 1) << "the ball hit it where it waited";
  EXPECT_FALSE(cell.zhuk.heldByCannon) << "and it may walk again";
  EXPECT_FALSE(cell.item->done) << "the beetle took the ball, not the piece";
}

TEST_F(CannonTest, ALineHoldingOnlyCoinsThatMayBecomeTargetsKeepsTheCannon) {
  for (const char* coin : {R"(Coin="3")", R"(Coin="4")", R"(Coin="6")", R"(Coin="7")"}) {
    SCOPED_TRACE(coin);
    CM3& b = Start(Vertical({{2, 6, coin}}));
    // Two seconds idle is four times the half second after which a clear line retires its cannon.
    // The ball passes these coins, yet the line does not count as clear.
    Run(2.0, true);
    EXPECT_FALSE(CannonAt(2, 1)->done);
    EXPECT_TRUE(b.Cell(2, 0)->cannonTarget.shown);
  }
}

TEST_F(CannonTest, AClearLineRetiresCannonAndMuzzleOnceTheBoardHasBeenIdleHalfASecond) {
  CM3& b = Start(Vertical());
  CM3CannonItem* cannon = CannonAt(2, 1);
  Run(1.0);  // busy: nothing retires
  ASSERT_FALSE(cannon->done);
  // The busy second left the idle time at 0, so it starts here: 0.45 s is short of the half second
  // and 0.55 s is beyond it.
  Run(0.45, true);
  ASSERT_FALSE(cannon->done);
  Run(0.1, true);
  ASSERT_TRUE(cannon->done);
  EXPECT_TRUE(b.Cell(2, 2)->item->done) << "the muzzle goes with it";
  // The reference stays good after both pieces have left, because the mark belongs to the cell and
  // not to a piece.
  const CM3Cell::CannonTarget& fuse = b.Cell(2, 0)->cannonTarget;
  EXPECT_TRUE(fuse.shown) << "the stopped fuse plays out";
  Run(1.0, true);
  EXPECT_FALSE(fuse.shown);
  EXPECT_NE(b.Cell(2, 1)->GetItemKind(), kM3ItemCannon) << "both pieces have left the board";
  EXPECT_NE(b.Cell(2, 2)->GetItemKind(), kM3ItemCannon);
}

TEST_F(CannonTest, TheCannonTheFuseTileAndTheBallAreDrawn) {
  CM3& b = Start(Vertical({{2, 6, R"(Box="5")"}}));
  Run(1.2);  // faded in
  auto count = [&](const char* name) {
    const QorTexture t = engine.Handle(name);
    int n = 0;
    // Testing t keeps a picture that has no handle from matching quads drawn without a texture.
    for (const QorQuad& q : engine.quads) n += t && q.tex == t;
    return n;
  };
  engine.quads.clear();
  b.RenderBoard();
  EXPECT_EQ(count("graph\\m3\\Cannon.png"), 1);
  EXPECT_EQ(count("graph\\m3\\border\\iFace_mainTile_Cannon.png"), 1);
  EXPECT_EQ(count("graph\\m3\\Ball.png"), 0);
  MatchAt(2, 0);
  // At 0.2 s into a flight of 0.9 s the ball is under way and the flash has not died away yet.
  Run(0.2);
  engine.quads.clear();
  b.RenderBoard();
  EXPECT_EQ(count("graph\\m3\\Ball.png"), 1);
  EXPECT_EQ(count("graph\\m3\\border\\white_square.png"), 1) << "the shot's flash";
}

TEST_F(CannonTest, ARocketWithNothingElseToHitFliesAtACannonsNextTarget) {
  // The cannon's target is an ordinary piece with the hidden mark. It fits none of the rocket's
  // earlier choices, which leaves the cannon's line to supply the aim.
  CM3& b = Start(Vertical({{2, 6, R"(AnyItem="1" HiddenCannonTarget="1")"}, {6, 6, R"(Bonus="2")"}}));
  CM3BonusItem* rocket = M3BonusIn(b.Cell(6, 6));
  ASSERT_NE(rocket, nullptr);
  ASSERT_TRUE(rocket->StartTypeEffect(kBonusRocket));
  // A board set up from a level may hold other effects, so the flight is looked for by type and
  // not by index.
  const CM3BoardFlight* flight = nullptr;
  for (const auto& e : b.boardEffects)
    if (const auto* f = dynamic_cast<const CM3BoardFlight*>(e.get())) flight = f;
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(std::pair(flight->targetX, flight->targetY), std::pair(2, 6));
}

}  // namespace
}  // namespace mvtest
