// What the rocket, the dyna-box and the star do once set off: the rocket picks one obstacle and flies
// to it, the dyna-box throws five dynamites onto standard pieces, the star strikes every piece of the
// colour it was swapped with, one bolt after another.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/m3_board_flight.h"
#include "match3/m3_cell_update_steps.h"
#include "match3/pieces/m3_bonus_item.h"
#include "match3/pieces/m3_box_item.h"
#include "match3/pieces/m3_cannon_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Has to exceed the highest index Categorise writes, which is 11.
constexpr int kRocketCategories = 12;
constexpr int kRocketAttempts = 9;
constexpr int kRocketCandidates = 5;
constexpr int kDynaBoxAttempts = 1000;
constexpr int kDynaBoxNearAttempts = 500;
constexpr int kDynaBoxFlights = 5;
constexpr int kDynaBoxNearFlights = 4;
constexpr int kBeetleWalking = 4;  // the beetle block's state while it walks

// The reactions to one struck cell, in their order.
constexpr M3ReactionStep kStrikeReactions[] = {
    kM3ReactCoins,  kM3ReactKeys,   kM3ReactBonuses,    kM3ReactFire, kM3ReactBeetles,
    kM3ReactCannons, kM3ReactToggleButtons, kM3ReactTrunks, kM3ReactBombButtons, kM3ReactWalls,
    kM3ReactBoxes,  kM3ReactLeaves, kM3ReactFog,        kM3ReactBlackFog,
};

bool PlainOrDustyCoin(const CM3Cell& cell) {
  if (cell.GetItemKind() != kM3ItemCoin) return false;
  const int v = M3AskPiece(cell.item.get(), kM3AskCoinVariant);
  return v == 1 || v == 2;
}

// The rocket's target categories of a cell, in priority order.
void Categorise(const CM3& board, const CM3Cell& cell, Cells (&cats)[kRocketCategories]) {
  const int kind = cell.GetItemKind();
  const CM3Item* piece = cell.item.get();
  const std::pair<int, int> at{cell.x, cell.y};
  if (cell.zhuk.present) cats[0].push_back(at);
  if (PlainOrDustyCoin(cell)) cats[1].push_back(at);
  // Stones of type 0 come before the other stones.
  if (kind == kM3ItemStone) cats[M3AskPiece(piece, kM3AskStoneType) == 0 ? 2 : 3].push_back(at);
  if (kind == kM3ItemLeaf) cats[4].push_back(at);
  // The black fog attribute alone is not enough: a cell whose level has dropped to 0 no longer
  // counts.
  if (cell.fog.present || (cell.attr.BlackFog && cell.blackFog.level != 0)) cats[5].push_back(at);
  if (kind == kM3ItemBox)
    if (const auto* box = dynamic_cast<const CM3BoxItem*>(piece)) cats[box->shield != kM3ShieldNone ? 6 : 7].push_back(at);
  if (cell.ice.present) cats[8].push_back(at);
  if (piece && piece->chained) cats[9].push_back(at);
  if (kind == kM3ItemBombButton) cats[10].push_back(at);
  // The cell a cannon's next ball would hit.
  if (int tx, ty; M3CannonNextTarget(board, cell.x, cell.y, &tx, &ty)) cats[11].emplace_back(tx, ty);
}

// The engine's generator shuffles, last slot first.
void ShuffleTargets(std::vector<std::pair<int32_t, int32_t>>& t) {
  // Random_Int includes its upper bound, so a slot may keep its own entry. The size becomes an int
  // before the subtraction, so an empty list starts at -1 and skips the loop.
  for (int i = static_cast<int>(t.size()) - 1; i > 0; --i)
    std::swap(t[static_cast<size_t>(i)], t[static_cast<size_t>(g_qor->Random_Int(0, i))]);
}

// The root is left out because the distances are only compared with each other.
long SquaredDistance(int x1, int y1, int x2, int y2) {
  const long dx = x1 - x2, dy = y1 - y2;
  return dx * dx + dy * dy;
}

}  // namespace

// Activate uses the result for the star alone, to fall back to a blast when no target was found;
// the rocket and the dyna-box blast whatever is returned here.
bool CM3BonusItem::StartTypeEffect(int effect) {
  CM3* board = CM3::Current();
  if (!board) return false;
  switch (effect) {
    case kBonusRocket: return StartRocket(*board);
    case kBonusStar: return StartStar(*board);
    case kBonusDynaBox: return StartDynaBox(*board);
    default: return false;
  }
}

// Sorts the open cells into the category lists and takes the first list that yields a flight, so a
// later category is tried only when the earlier ones are empty or all their attempts failed. A
// cell may stand in several lists, for example as an iced stone, and so gets another chance
// further down.
bool CM3BonusItem::StartRocket(CM3& board) {
  Cells cats[kRocketCategories];
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      const CM3Cell* cell = board.Cell(x, y);
      if (!cell || cell->attr.DisableBonus || cell->lock.locked) continue;
      Categorise(board, *cell, cats);
    }
  for (const Cells& cat : cats) {
    if (cat.empty()) continue;
    const int n = static_cast<int>(cat.size());
    for (int attempt = 0; attempt < kRocketAttempts; ++attempt) {
      std::pair<int, int> best{};
      // Starts below zero so that even a candidate at distance 0 is taken and best is always a
      // real entry of the list.
      long bestD = -1;
      for (int c = 0; c < kRocketCandidates; ++c) {
        // Five draws with repeats, of which the one farthest from the rocket wins: squared
        // distances of 4, 25 and 9 leave 25. Far targets are thus favoured but not certain.
        const auto& cand = cat[static_cast<size_t>(g_qor->Random_Int(0, n - 1))];
        const long d = SquaredDistance(cand.first, cand.second, fromX, fromY);
        if (d > bestD) {
          bestD = d;
          best = cand;
        }
      }
      // A target already taken costs one attempt and brings a fresh draw; after nine of them the
      // next category has its turn.
      if (CM3BoardFlight::Targets(board, best.first, best.second)) continue;
      CM3BoardFlight* f = CM3BoardFlight::Start(board, fromX, fromY, best.first, best.second, kBonusRocket);
      if (!f) continue;
      charge = 1.0;
      // A beetle walking out of the target cell is hit in the cell it walks into as well: past half
      // way, or arrived, it is no longer in the cell it leaves.
      if (const CM3Cell::Beetle& b = board.Cell(best.first, best.second)->zhuk; b.state == kBeetleWalking) {
        f->secondX = b.targetX;
        f->secondY = b.targetY;
      }
      return true;
    }
  }
  return false;
}

// Draws random cells until five flights are launched or 1000 draws are used up, so a crowded or
// nearly empty board may get fewer than five. The bonus's own cell is never a target.
bool CM3BonusItem::StartDynaBox(CM3& board) {
  int launched = 0;
  for (int attempt = 0; attempt < kDynaBoxAttempts && launched < kDynaBoxFlights; ++attempt) {
    const int x = g_qor->Random_Int(0, kM3Columns - 1);
    const int y = g_qor->Random_Int(0, kM3Rows - 1);
    const CM3Cell* cell = board.Cell(x, y);
    if (!board.IsSelectable(x, y) || !cell || (x == fromX && y == fromY) || cell->attr.DisableBonus ||
        cell->lock.locked || cell->GetItemKind() != kM3ItemStandart || cell->blast.active)
      continue;
    // True when the 3 by 3 block around the cell, the cell itself included, holds a beetle or a
    // coin of variant 1 or 2.
    bool near = false;
    for (int dx = -1; dx <= 1 && !near; ++dx)
      for (int dy = -1; dy <= 1 && !near; ++dy)
        if (const CM3Cell* n = board.Cell(x + dx, y + dy)) near = PlainOrDustyCoin(*n) || n->zhuk.present;
    // During the first 500 draws the first four flights must land near such a coin or beetle, and
    // only the fifth may go anywhere. With none on the board nothing launches until draw 500,
    // after which any fitting piece will do.
    if (attempt < kDynaBoxNearAttempts && !near && launched < kDynaBoxNearFlights) continue;
    if (CM3BoardFlight::Targets(board, x, y)) continue;
    if (CM3BoardFlight::Start(board, fromX, fromY, x, y, kBonusDynaBox)) ++launched;
  }
  return launched > 0;
}

// Gathers the pieces of the target colour and marks them as blocked and blinking; UpdateStrikes
// then works through the list one by one.
bool CM3BonusItem::StartStar(CM3& board) {
  // A second start would append the same cells to targets again and raise targetCount.
  if (starRunning) return false;
  targets.reserve(kM3CellCount);
  auto addTarget = [&](CM3Cell& cell) {
    cell.blocking[1] = true;
    // The cast holds because ofColour has already checked that the piece is a standard one.
    auto* piece = static_cast<CM3StandartItem*>(cell.item.get());
    piece->blinkActive = true;
    piece->blinkPhase = -std::numbers::pi / 2;
    targets.emplace_back(cell.x, cell.y);
    ++targetCount;
  };
  auto ofColour = [&](const CM3Cell* cell) {
    return cell && cell->GetItemKind() == kM3ItemStandart &&
           static_cast<const CM3StandartItem*>(cell->item.get())->GetColour() == targetColour;
  };
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) {
      CM3Cell* cell = board.Cell(x, y);
      // The swapped piece's cell is held back from the shuffle and added below, so that it is
      // struck last.
      if ((x == targetCellX && y == targetCellY) || !ofColour(cell)) continue;
      if (cell->attr.DisableBonus || cell->lock.locked || cell->fog.present || cell->InUntouchedBlackFog()) continue;
      addTarget(*cell);
    }
  ShuffleTargets(targets);
  if (CM3Cell* own = board.Cell(targetCellX, targetCellY); ofColour(own)) addTarget(*own);
  SetStrikeInterval(false);
  return targetCount > 0;
}

// Spreads the strikes over a total of 1.5 to 5 seconds. Five targets give 2.3 s, or 0.46 s each;
// twenty reach the 5 s cap, or 0.25 s each. No targets give 0.1, which avoids dividing by zero.
void CM3BonusItem::SetStrikeInterval(bool shuffle) {
  starRunning = true;
  if (shuffle) ShuffleTargets(targets);
  const double n = targetCount;
  strikeInterval = targetCount > 0 ? std::clamp(0.2 * n + 1.3, 1.5, 5.0) / n : 0.1;
}

void CM3BonusItem::UpdateStrikes(CM3& board, double dt) {
  // A timer of exactly 0 means a strike is due, which is why the code below resets it to 0 instead
  // of subtracting the interval.
  if (strikeTimer == 0 && nextTarget < targetCount && !board.levelOver) {
    const auto [tx, ty] = targets[static_cast<size_t>(nextTarget)];
    Strike(board, tx, ty);
    ++nextTarget;
    strikeTimer += dt;
    return;
  }
  strikeTimer += dt;
  if (strikeTimer <= strikeInterval) return;
  strikeTimer = 0;
  // Reached one interval after the last strike, so the final bolt stays visible for as long as the
  // others. A finished level ends the run early.
  if ((nextTarget >= targetCount || board.levelOver) && !done) {
    done = true;
    // Releases the whole list, including targets that were never struck because the level ended.
    for (const auto& [tx, ty] : targets)
      if (CM3Cell* c = board.Cell(tx, ty)) c->blocking[1] = false;
  }
}

void CM3BonusItem::Strike(CM3& board, int tx, int ty) {
  CM3Cell* cell = board.Cell(tx, ty);
  CM3Cell* own = board.Cell(fromX, fromY);
  if (!cell) return;
  // The bolt starts at the piece's own position, replaced by the centre of its cell when fromX and
  // fromY name one.
  double x1 = x + board.cellW / 2.0, y1 = y + board.cellH / 2.0, x2 = 0, y2 = 0;
  if (own) M3CellCentre(&board, *own, &x1, &y1);
  M3CellCentre(&board, *cell, &x2, &y2);
  // Each strike uses the first slot, so the new bolt replaces the one before it.
  bolts[0] = std::make_unique<CLightning>();
  bolts[0]->params = board.graphics.trunkToggle.lightning;
  bolts[0]->Start(x1, y1, x2, y2, 0);
  PlaySample(board.sounds.lockedAreaClear);
  cell->bonusEffect = M3StartParticles(board.graphics.trunkToggle.toggleIdle, x2, y2);
  // The piece may have gone since the list was built; the bolt and the sound still play, but
  // nothing is hit.
  if (cell->GetItemKind() != kM3ItemStandart) return;
  if (cell->ice.present) cell->ice.hit = true;
  CM3Item* piece = cell->item.get();
  piece->done = true;
  cell->blocking[1] = true;
  if (cell->zhuk.present) M3HitBeetle(*cell);
  // The mask is shared by the whole board, so the marks of an earlier blast must be wiped or the
  // reactions would run on those cells too.
  std::memset(board.bonusMask, 0, sizeof board.bonusMask);
  board.bonusMask[M3Index(tx, ty)] = 1;
  M3RunBonusReactions(board, kStrikeReactions, std::size(kStrikeReactions), false, true);
  board.settleTimer = 0;
  // The tile goes only if the struck piece's colour is one that removes that tile's colour.
  const CM3ItemType* t = board.ItemType(static_cast<CM3StandartItem*>(piece)->GetColour());
  if (cell->tile.present && t && t->RemovesTile(cell->tile.colour)) board.ClearTile(*cell);
}
