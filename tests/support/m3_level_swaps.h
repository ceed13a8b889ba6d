#pragma once
// The swaps that win the sample levels whose goals need more than lines beside the coins: the dynamite
// and the coin halves of level 002, the keys and drops of level 003, the bombs, buttons and fire of level
// 004, the bonuses and cannons of level 005, the trunks of level 006. The level plays and the
// whole-sequence run both play them. A chooser with state is made anew for each board.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "match3/m3.h"
#include "match3/m3_board_flight.h"
#include "match3/pieces/m3_bomb_item.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_cannon_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_standart_item.h"
#include "match3/pieces/m3_trunk_item.h"
#include "support/m3_player.h"

namespace mvtest {

// A swap whose lines cover one of `cells`; none (x1 -1) without one.
inline Swap SwapThrough(CM3& b, const CellList& cells) {
  return BestSwap(
      b, [&](const unsigned char* mask, CM3Item* const*) -> long { return AnyMasked(mask, cells); }, false);
}

// The swap whose lines come nearest one of `cells` (in rows or columns, whichever is farther), equal ones
// told apart by a fixed sequence of draws: a piece in a corner gets new neighbours that way.
inline Swap SwapNearest(CM3& b, const CellList& cells, uint32_t* seed) {
  return BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long {
    int nearest = kM3Columns + kM3Rows;
    for (int i = 0; i < kM3CellCount; ++i)
      if (mask[i])
        for (const auto& [x, y] : cells)
          nearest = std::min(nearest, std::max(std::abs(i / kM3Rows - x), std::abs(i % kM3Rows - y)));
    *seed = *seed * 1103515245u + 12345u;
    return (kM3Columns + kM3Rows - nearest) * 100L + (*seed >> 16) % 100;
  });
}

// Level 002: first the dynamite at (8, 1) is fired (its plus breaks the shell of the stoned coin below
// it), then the left half at (2, 3) is swapped with the piece beside it so that it slides into the right
// one; once no half is left, lines beside the plain and dusty coins.
struct HalvesLevelSwap {
  bool fired = false, swapped = false;
  uint32_t seed = 5;

  Swap operator()(CM3& b, uint64_t) {
    if (!fired) {
      const CM3BonusItem* d = M3BonusIn(b.Cell(8, 1));
      if (!d || d->type != kBonusDynamite || d->activated || d->appearing) return Swap{};  // it goes first
      fired = true;
      return FireAt(8, 1);
    }
    if (!swapped && b.CanSwap(2, 3, 3, 3) && b.SwapMakesMatch(2, 3, 3, 3)) {
      swapped = true;
      return Swap{2, 3, 3, 3, 1};
    }
    bool halves = false;
    for (const auto& cell : b.cells)
      if (const CM3CoinItem* c = M3CoinOf(cell.get()))
        halves |= c->variant == kM3CoinLeft || c->variant == kM3CoinRight;
    if (halves) return ChooseSwap(b, true, &seed);
    CellList coins = BesideCoins(b, kM3CoinPlain);
    const CellList dusty = BesideCoins(b, kM3CoinDusty);
    coins.insert(coins.end(), dusty.begin(), dusty.end());
    const Swap forCoin = SwapThrough(b, coins);
    return forCoin.x1 >= 0 ? forCoin : ChooseSwap(b, true, &seed);
  }
};

// Level 003: the swaps that count without a line (the key to its coin, a drop onto the mould or into
// the bottle), then lines beside a plain coin, then lines that clear the way of the second key, (1..3, 6),
// or below a drop, else any line.
inline Swap KeysAndDropsSwap(CM3& b, uint32_t* seed) {
  if (const Swap s = SpecialSwap(b); s.x1 >= 0) return s;
  const CellList coin = BesideCoins(b, kM3CoinPlain);
  CellList way = {{1, 6}, {2, 6}, {3, 6}};
  for (const auto& cell : b.cells)
    if (cell && cell->GetItemKind() == kM3ItemKaplja)
      for (int y = cell->y + 1; y < kM3Rows; ++y) way.push_back({cell->x, y});
  const Swap s = BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long {
    return (AnyMasked(mask, coin) ? 100 : 0) + (AnyMasked(mask, way) ? 10 : 0);
  }, false);
  return s.x1 >= 0 ? s : ChooseSwap(b, true, seed);
}

// Sparks of the bombs on their way.
inline bool SparksFlying(const CM3& b) {
  for (const auto& e : b.boardEffects)
    if (const auto* f = dynamic_cast<const CM3BoardFlight*>(e.get());
        f && f->code > CM3BoardFlight::kCodeBombSpark && f->code < CM3BoardFlight::kCodeTile)
      return true;
  return false;
}

// Level 004: while sparks fly, nothing. First lines beside the bomb button piece at (5, 0), through the
// floor button's cell (6, 6) and the ice button's cell (9, 3); those keep away from the torch and the
// frozen coins and, while the plain coin at (7, 3) waits for the bomb above it, from its neighbours and
// its column. Then lines beside the torch at (1, 4) while it burns, then lines beside the coins.
inline Swap BombsAndFireSwap(CM3& b, uint32_t* seed) {
  if (SparksFlying(b)) return Swap{};
  const CM3Cell* floor = b.Cell(6, 6);
  const CM3Cell* ice = b.Cell(9, 3);
  const bool floorLeft = floor->bombButton.present && !floor->bombButton.triggered;
  const bool iceLeft = ice->bombButton.present && !ice->bombButton.triggered;
  const auto* piece = M3PieceAs<CM3BombButtonItem>(b.Cell(5, 0)->item.get(), kM3ItemBombButton);
  const bool pieceLeft = piece && !piece->activated;
  const bool coinLeft = M3CoinOf(b.Cell(7, 3)) != nullptr;
  Swap s;
  if (floorLeft || iceLeft || pieceLeft) {
    s = BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long {
      int nearest = kM3Columns;
      for (int i = 0; i < kM3CellCount; ++i) {
        if (!mask[i]) continue;
        const int x = i / kM3Rows, y = i % kM3Rows;
        if (x <= 4 && y >= 2) return 0;
        nearest = std::min(nearest, std::abs(x - 7));
      }
      if (coinLeft && AnyMasked(mask, {{6, 3}, {8, 3}, {7, 4}})) return 0;
      long v = !coinLeft || nearest >= 3 ? 10 : 1;
      if (pieceLeft && AnyMasked(mask, {{4, 0}, {6, 0}, {5, 1}})) v += 1000;
      if (floorLeft && AnyMasked(mask, {{6, 6}})) v += 100;
      if (iceLeft && AnyMasked(mask, {{9, 3}})) v += 100;
      return v;
    }, false);
    if (s.x1 >= 0) return s;
  }
  if (b.Cell(1, 4)->GetItemKind() == kM3ItemFireSource) {
    const CellList besideTorch = {{2, 4}, {1, 5}, {1, 3}};
    s = BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long {
      long n = 0;
      for (const auto& c : besideTorch) n += AnyMasked(mask, {c}) ? 10 : 0;
      return n + (AnyMasked(mask, {{2, 3}, {2, 5}, {1, 6}}) ? 1 : 0);
    }, false);
    if (s.x1 >= 0) return s;
  }
  s = SwapThrough(b, BesideCoins(b, kM3CoinPlain));
  return s.x1 >= 0 ? s : ChooseSwap(b, true, seed);
}

// Level 005: while beetles are left, the dynamites beside them at (3, 2) and (6, 2) and the rocket at
// (9, 7) are set off, each once, 60 frames apart; then lines through the fuse of each cannon while it
// has something to shoot at: the horizontal one's at (0, 6) until it has shot at the hidden target at
// (8, 6), the vertical one's at (5, 0). Without a line through the horizontal fuse, lines in column 0
// above it bring it new neighbours, best those that leave a piece of the fuse's colour beside it; the
// coins wait meanwhile, so that the level is not over first. Then lines beside the coins.
struct CannonsLevelSwap {
  std::vector<std::pair<int, int>> fired;  // the bonuses set off
  uint64_t firedFrame = 0;
  uint32_t seed = 5;

  Swap operator()(CM3& b, uint64_t frame) {
    if (!fired.empty() && frame < firedFrame + 60) return Swap{};  // a bonus goes off
    bool beetles = false;
    for (const auto& cell : b.cells) beetles |= cell && cell->zhuk.present && cell->zhuk.state != 0;
    if (beetles)
      for (const auto& at : {std::pair{3, 2}, std::pair{6, 2}, std::pair{9, 7}}) {
        const CM3BonusItem* bonus = M3BonusIn(b.Cell(at.first, at.second));
        if (!bonus || bonus->activated || std::find(fired.begin(), fired.end(), at) != fired.end()) continue;
        fired.push_back(at);
        firedFrame = frame;
        return FireAt(at.first, at.second);
      }
    const auto* h = M3PieceAs<CM3CannonItem>(b.Cell(1, 6)->item.get(), kM3ItemCannon);
    const auto* v = M3PieceAs<CM3CannonItem>(b.Cell(5, 1)->item.get(), kM3ItemCannon);
    // A shot at the hidden target keeps its place as the cannon's target: it fires there for good.
    const bool hiddenShot = h && h->targetX == 8 && h->targetY == 6;
    const CellList coins = BesideCoins(b, kM3CoinPlain);
    int tx, ty;
    if (h && !h->firing && !hiddenShot)
      if (const Swap s = SwapThrough(b, {{0, 6}}); s.x1 >= 0) return s;
    if (v && !v->firing && v->FirstTarget(b, &tx, &ty))
      if (const Swap s = SwapThrough(b, {{5, 0}}); s.x1 >= 0) return s;
    if (h && !hiddenShot) {
      const Swap stir = BestSwap(b, [&](const unsigned char* mask, CM3Item* const* grid) -> long {
        if (AnyMasked(mask, coins)) return 0;
        // Column 0 once the lines have gone and the pieces above have come down, bottom row first.
        std::vector<int> settled;
        for (int y = kM3Rows - 1; y >= 0; --y) {
          const auto* p = dynamic_cast<const CM3StandartItem*>(grid[M3Index(0, y)]);
          if (b.Cell(0, y) && !mask[M3Index(0, y)]) settled.push_back(p ? p->colour : -1);
        }
        const auto at = [&](int y) { return 7 - y < static_cast<int>(settled.size()) ? settled[7 - y] : -1; };
        const int c = at(6);
        if (c >= 0 && (c == at(5) || c == at(7))) return 3;
        if (c >= 0 && c == at(4)) return 2;
        return AnyMasked(mask, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}) ? 1 : 0;
      });
      if (stir.x1 >= 0) return stir;
    }
    const Swap forCoin = SwapThrough(b, coins);
    return forCoin.x1 >= 0 ? forCoin : ChooseSwap(b, true, &seed);
  }
};

// The cells beside the 2 x 2 block whose top-left cell is (x, y).
inline CellList BesideBlock(int x, int y) {
  return {{x - 1, y}, {x - 1, y + 1}, {x + 2, y}, {x + 2, y + 1}, {x, y - 1}, {x + 1, y - 1}, {x, y + 2}, {x + 1, y + 2}};
}

// Level 006: lines beside a ready trunk (at (1, 1) and (7, 1)), then the key's swap, then lines beside
// plain coins, then lines that spread the delivered torch's fire to the frozen coin below it, else lines
// nearest a plain coin.
inline Swap TrunksLevelSwap(CM3& b, uint32_t* seed) {
  CellList ready;
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{7, 1}})
    if (const CM3TrunkItem* t = M3TrunkIn(b.Cell(x, y)); t && t->state == CM3TrunkItem::kReady)
      for (const auto& c : BesideBlock(x, y)) ready.push_back(c);
  if (!ready.empty())
    if (const Swap s = SwapThrough(b, ready); s.x1 >= 0) return s;
  if (const Swap s = SpecialSwap(b); s.x1 >= 0) return s;
  const CellList coins = BesideCoins(b, kM3CoinPlain), frozen = BesideCoins(b, kM3CoinFrozen);
  const CellList torch = {{8, 0}, {9, 1}};
  const Swap s = BestSwap(b, [&](const unsigned char* mask, CM3Item* const*) -> long {
    return (AnyMasked(mask, coins) ? 100 : 0) + (AnyMasked(mask, frozen) ? 10 : 0) + (AnyMasked(mask, torch) ? 1 : 0);
  }, false);
  if (s.x1 >= 0) return s;
  // A coin in a corner waits for neighbours that make a line beside it.
  CellList coinCells;
  for (const auto& cell : b.cells)
    if (const CM3CoinItem* c = M3CoinOf(cell.get()); c && c->variant == kM3CoinPlain) coinCells.push_back({cell->x, cell->y});
  return coinCells.empty() ? ChooseSwap(b, true, seed) : SwapNearest(b, coinCells, seed);
}

}  // namespace mvtest
