// Once a frame the lines on the board are resolved: their pieces are marked for removal (the cell
// update takes them 0.1 s later), chains break, goal tiles are cleared, and the matched-cells mask goes
// to every reaction in a fixed order.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

// The reactions to the matched cells, in the order they run. Without a match only the last ones run,
// from the trunks on.
constexpr M3ReactionStep kReactionOrder[] = {
    kM3ReactBoxes,  kM3ReactBombButtons,   kM3ReactLeaves,  kM3ReactFog,   kM3ReactBlackFog,
    kM3ReactFire,   kM3ReactBeetles,       kM3ReactCannons, kM3ReactToggleButtons, kM3ReactWalls,
    kM3ReactTrunks, kM3ReactBonusFromMatches, kM3ReactCoins, kM3ReactKeys, kM3ReactBonuses,
};
constexpr size_t kNoMatchReactionsFrom = 10;
static_assert(kReactionOrder[kNoMatchReactionsFrom] == kM3ReactTrunks);

// After an explosion: the coins and keys take it as a blast.
constexpr M3ReactionStep kBlastReactionOrder[] = {
    kM3ReactCoins,   kM3ReactKeys,   kM3ReactBonuses,      kM3ReactFire,          kM3ReactBeetles,
    kM3ReactCannons, kM3ReactTrunks, kM3ReactBombButtons, kM3ReactToggleButtons, kM3ReactWalls,
};

void RunReactions(CM3& board, const M3Reaction& r, size_t from) {
  for (size_t i = from; i < std::size(kReactionOrder); ++i) M3RunReaction(kReactionOrder[i], board, r);
}

}  // namespace

void CM3::ClearTile(CM3Cell& cell) {
  cell.tile.clearEffect = std::make_unique<CParticleSystem>();
  cell.tile.clearEffect->Init(graphics.tiles.tileGone);
  cell.tile.clearEffect->FireAt(static_cast<float>(cell.screenX + cellW / 2), static_cast<float>(cell.screenY + cellH / 2));
  cell.tile.present = false;
  StartTileEffect(&cell);
}

void CM3::BreakChain(CM3Cell& cell, CM3Item& piece) {
  piece.chained = false;
  PlaySample(sounds.chainClear);
  smallEffects.push_back(std::make_unique<FragmentBurst>(cell.screenX, cell.screenY, &graphics.fragments.chain));
}

void CM3::UpdateBoardRules() {
  ResolveMatches();
  ApplyGravity();
}

void CM3::RunBlastReactions(const unsigned char* mask) {
  const M3Reaction r{mask, false, movesMade, true};
  for (M3ReactionStep step : kBlastReactionOrder) M3RunReaction(step, *this, r);
}

bool CM3::IsPlayerMoved(const CM3Item* piece) const {
  return piece && (piece->serial == playerMovedSerial[0] || piece->serial == playerMovedSerial[1]);
}

void CM3::ResolveMatches() {
  unsigned char mask[kM3CellCount];
  std::memset(mask, 0, sizeof mask);
  CM3Item* grid[kM3CellCount];
  CopyItemGrid(grid);
  const int count = FindMatches(grid, mask);
  if (count == 0) {
    RunReactions(*this, M3Reaction{mask, false, movesMade, false}, kNoMatchReactionsFrom);
    return;
  }
  matchedTriples = count > INT32_MAX - matchedTriples ? INT32_MAX : matchedTriples + count;

  bool stump = false, byPlayer = false;
  bool playerMarked = false;  // the first player's piece of this resolution replaces the last ones
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      const int i = M3Index(x, y);
      if (!mask[i]) continue;
      CM3Cell* cell = Cell(x, y);
      CM3Item* piece = cell ? cell->item.get() : nullptr;
      if (!piece || piece->kind != kM3ItemStandart) {  // the finder marks standard pieces only
        mask[i] = 0;
        continue;
      }
      cell->matchFlash.state = 1;
      if (StumpCompleteTest(piece)) stump = true;
      if (piece->chained) {
        // The chain breaks; the piece stays.
        BreakChain(*cell, *piece);
        mask[i] = 0;
        continue;
      }
      const CM3ItemType* type = ItemType(static_cast<CM3StandartItem*>(piece)->colour);
      if (cell->tile.present && type && type->RemovesTile(cell->tile.colour)) ClearTile(*cell);

      piece->done = true;
      if (cell->ice.present) cell->ice.hit = true;
      for (int k = 0; k < 2; ++k) {
        if (!lastMove.active[k] || lastMove.x[k] != x || lastMove.y[k] != y) continue;
        lastMove.active[k] = false;
        if (!playerMarked) playerMovedSerial[0] = playerMovedSerial[1] = -1;
        playerMovedSerial[playerMarked ? 1 : 0] = piece->serial;
        playerMarked = byPlayer = true;
      }
      cell->TriggerBombButton();
    }
  }

  if (stump)
    PlaySample(sounds.collapseToStump);
  else if (byPlayer)
    PlaySample(sounds.collapse3a);
  else
    PlaySample(sounds.secondCollapse);

  RunReactions(*this, M3Reaction{mask, byPlayer, movesMade, false}, 0);
}
