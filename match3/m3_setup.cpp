// Board set-up from the cells' level attributes: walls, tiles, one piece per cell by precedence, ice,
// hazards and floor buttons; then the random colours are drawn until the start has no ready match
// and at least one move.
#include <utility>

#include "effects/spline_flyer.h"
#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/resource_manager.h"

namespace {

constexpr int kMaxRerollPasses = 10000;

// Pieces after the standard one, in precedence order: the first attribute that is set decides.
struct PieceRule {
  int32_t M3CellAttributes::*attr;
  int kind;
};
constexpr PieceRule kPieceRules[] = {
    {&M3CellAttributes::Coin, kM3ItemCoin},
    {&M3CellAttributes::Box, kM3ItemBox},
    {&M3CellAttributes::ToggleButton, kM3ItemToggleButton},
    {&M3CellAttributes::Cannon, kM3ItemCannon},
    {&M3CellAttributes::Key, kM3ItemKey},
    {&M3CellAttributes::Stone, kM3ItemStone},
    {&M3CellAttributes::BombButtonItem, kM3ItemBombButton},
    {&M3CellAttributes::Bonus, kM3ItemBonus},
    {&M3CellAttributes::Bricks, kM3ItemLeaf},
    {&M3CellAttributes::Stump, kM3ItemStump},
    {&M3CellAttributes::Kaplja, kM3ItemKaplja},
    {&M3CellAttributes::BombBombButton, kM3ItemBombBombButton},
    {&M3CellAttributes::FireSource, kM3ItemFireSource},
    {&M3CellAttributes::Trunk, kM3ItemTrunk},
    {&M3CellAttributes::Bottle, kM3ItemBottle},
};

std::unique_ptr<CParticleSystem> StartParticles(ParticleDescription* desc, double x, double y) {
  auto ps = std::make_unique<CParticleSystem>();
  ps->Init(desc);
  ps->FireAt(static_cast<float>(x), static_cast<float>(y));
  return ps;
}

ParticleDescription* Description(const char* name) {
  return g_resourceManager ? g_resourceManager->GetParticleDescription(name) : nullptr;
}

}  // namespace

void CM3::SetupBoard() {
  levelStart.inputHeld = true;
  for (int y = 0; y < kM3Rows; ++y) {
    for (int x = 0; x < kM3Columns; ++x) {
      CM3Cell* cell = Cell(x, y);
      if (!cell) continue;
      SetupCellWalls(*cell);
      SetupCellTile(*cell);
      SetupCellPiece(*cell);
      if (cell->attr.Frozen != 0) cell->ice.forming = true;
      if (cell->attr.Fog != 0) StartFog(x, y);
      if (cell->attr.BlackFog != 0) StartBlackFogEffect(x, y);
      if (cell->attr.Zhuk != 0) StartZhuk(x, y, cell->attr.Zhuk);
      SetupCellBombButton(*cell);
    }
  }
  // The toggle buttons' blocking. The cells that must go (an invisible button's) leave only after the
  // walk, so that no piece's step runs while its own cell is deleted.
  bool leaves[kM3CellCount] = {};
  for (int i = 0; i < kM3CellCount; ++i) {
    CM3Item* piece = cells[i] ? cells[i]->item.get() : nullptr;
    if (!piece) continue;
    if (auto after = M3PieceKindOf(piece->kind).afterSetup) leaves[i] = after(*piece);
  }
  for (int i = 0; i < kM3CellCount; ++i)
    if (leaves[i]) cells[i].reset();
  RerollStartPosition();
  M3Notify(kM3NoticeHintsBoardReady, *this);
}

void CM3::SetupCellWalls(CM3Cell& cell) {
  const M3CellAttributes& a = cell.attr;
  // In this order, so that with several attributes on one side the plain wall wins.
  const std::pair<int32_t, M3WallKind> bottom[] = {
      {a.BottomBoards, kM3WallBoards}, {a.BottomStones, kM3WallStones}, {a.BottomWall, kM3WallPlain}};
  const std::pair<int32_t, M3WallKind> right[] = {
      {a.RightBoards, kM3WallBoards}, {a.RightStones, kM3WallStones}, {a.RightWall, kM3WallPlain}};
  for (const auto& [value, kind] : bottom) {
    if (value == 0) continue;
    cell.bottomWall.present = true;
    cell.bottomWall.kind = kind;
  }
  for (const auto& [value, kind] : right) {
    if (value == 0) continue;
    cell.rightWall.present = true;
    cell.rightWall.kind = kind;
  }
}

void CM3::SetupCellTile(CM3Cell& cell) {
  // Only the four tile colours exist; any other value gives no tile.
  if (!M3ValidTileColour(cell.attr.Tiles)) return;
  cell.tile.present = true;
  cell.tile.colour = cell.attr.Tiles;
  cell.tile.opacity = 1.0;
}

void CM3::PlaceSetupItem(CM3Cell& cell, std::unique_ptr<CM3Item> piece) {
  piece->fromX = piece->toX = cell.x;
  piece->fromY = piece->toY = cell.y;
  piece->x = cell.screenX;
  piece->y = cell.screenY;
  cell.item = std::move(piece);
}

void CM3::SetupCellPiece(CM3Cell& cell) {
  const M3CellAttributes& a = cell.attr;
  if (a.Item != 0 || a.AnyItem != 0) {
    if (itemTypeCount <= 0) return;  // a level without item types has no standard pieces
    // A colour the level does not have is drawn at random like AnyItem.
    const int colour = a.Item >= 1 && a.Item <= itemTypeCount ? a.Item - 1 : -1;
    auto piece = CM3StandartItem::Create(colour, nullptr, false);
    CM3StandartItem* p = piece.get();
    PlaceSetupItem(cell, std::move(piece));
    // It flies in from the screen's edge nearer to the cell.
    const float sx = static_cast<float>(cell.screenX), sy = static_cast<float>(cell.screenY);
    const float startX = cell.screenX >= kM3BoardCentreX ? g_qor->Random_Float(sx + 50, 1030)
                                                          : g_qor->Random_Float(-50, sx - 50);
    const float startY = cell.screenY > 380 ? g_qor->Random_Float(sy + 50, 780) : g_qor->Random_Float(-50, sy - 50);
    p->flight1.active = true;
    p->flight1.progress = 0;
    p->flight1.flyer = std::make_unique<CSplineFlyer>();
    p->flight1.flyer->BuildWideArc(startX, startY, cell.screenX, cell.screenY);
    p->flight1.spin = g_qor->Random_Float(3.0f, 3.5f);
    p->x = startX;
    p->y = startY;
    if (a.Chain != 0) p->chained = true;
    return;
  }
  for (const PieceRule& rule : kPieceRules) {
    const int value = a.*rule.attr;
    if (value == 0) continue;
    // Every value goes to the kind's maker unchanged, which says what it makes of it; a kind without a
    // maker makes no piece and the cell stays for the refill.
    std::unique_ptr<CM3Item> piece = M3MakePiece(rule.kind, a);
    if (!piece) return;
    const bool hasPosition = rule.kind != kM3ItemStone && rule.kind != kM3ItemKaplja;
    const double px = piece->x, py = piece->y;
    PlaceSetupItem(cell, std::move(piece));
    if (!hasPosition) {
      cell.item->x = px;  // these pieces draw at their cell
      cell.item->y = py;
    }
    if (rule.kind == kM3ItemCoin && value != 8) ++levelCoinTotal;  // a right half is not a coin of its own
    if (rule.kind == kM3ItemBonus && a.Chain != 0) cell.item->chained = true;
    if (auto placed = M3PieceKindOf(rule.kind).placed) placed(cell, *cell.item);
    return;
  }
}

void CM3::SetupCellBombButton(CM3Cell& cell) {
  const int group = cell.attr.BombButton;
  // Floor buttons exist for groups 1 and 2 and the ice button 3 only.
  if (group < 1 || group > 3) return;
  cell.bombButton.present = true;
  cell.bombButton.group = group;
  const double cx = cell.screenX + cellW / 2, cy = cell.screenY + cellH / 2;
  if (group == 3) {
    cell.bombButton.idle1 = StartParticles(Description("particles\\ice_bomb.psi"), cx, cy);
    return;
  }
  const bool first = group == 1;
  cell.bombButton.idle1 =
      StartParticles(Description(first ? "particles\\button1-1.psi" : "particles\\button2-1.psi"), cx, cy);
  cell.bombButton.idle2 =
      StartParticles(Description(first ? "particles\\button1-2.psi" : "particles\\button2-2.psi"), cx, cy);
  cell.bombButton.idle3 =
      StartParticles(Description(first ? "particles\\activator_red.psi" : "particles\\activator_blue.psi"), cx, cy);
}

void CM3::RerollStartPosition() {
  // AnyItem pieces, and those whose Item names no colour of the level, take random colours.
  auto random = [this](const CM3Cell& cell) {
    if (cell.GetItemKind() != kM3ItemStandart) return false;
    const M3CellAttributes& a = cell.attr;
    return a.AnyItem != 0 || a.Item < 1 || a.Item > itemTypeCount ||
           static_cast<const CM3StandartItem*>(cell.item.get())->colour < 0;
  };
  // Draws the random pieces of the marked cells anew (all of them without a mask), bottom row first;
  // false when no marked cell holds one.
  auto redraw = [&](const unsigned char* mask) {
    bool any = false;
    for (int y = kM3Rows - 1; y >= 0; --y) {
      for (int x = 0; x < kM3Columns; ++x) {
        CM3Cell* cell = Cell(x, y);
        if (!cell || !random(*cell) || (mask && !mask[M3Index(x, y)])) continue;
        any = true;
        const int colour = PickRandomItemType(x);
        cell->item = CM3StandartItem::Create(colour, std::move(cell->item), false);
      }
    }
    return any;
  };
  // Only the pieces of a line are drawn again: drawing the whole board anew almost never comes out
  // without a line once the board is large and the colours few. Without a move the whole board is.
  unsigned char mask[kM3CellCount];
  const unsigned char* redrawOnly = nullptr;
  for (int pass = 0; pass < kMaxRerollPasses; ++pass) {
    if (!redraw(redrawOnly)) return;  // nothing left that a new colour could change
    CM3Item* grid[kM3CellCount];
    CopyItemGrid(grid);
    if (FindMatches(grid, mask) != 0) {
      redrawOnly = mask;
      continue;
    }
    int moves = CountPossibleMoves();
    if (moves == 0) {
      for (int x = 0; x < kM3Columns; ++x)
        for (int y = 0; y < kM3Rows; ++y)
          if (IsSelectable(x, y) && Cell(x, y)->GetItemKind() == kM3ItemBonus) moves += 5;
    }
    if (moves != 0) return;
    redrawOnly = nullptr;
  }
}
