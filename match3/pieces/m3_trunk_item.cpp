// A trunk's life: its opening, the flights and landings of its pieces, the piece it holds for a block
// cell, its animation and its beams.
#include "match3/pieces/m3_trunk_item.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/sound_sample.h"

namespace {

constexpr double kJitterStep = 0.05;
constexpr int kRocket = 2;
constexpr double kHalfPi = 3.14159265358979323846 / 2;

// The piece kind a record names, with the level attributes its maker reads; 0 when it names none.
int RecordKind(const TrunkContent& c, M3CellAttributes* a) {
  if (c.coinVariant) return a->Coin = c.coinVariant, kM3ItemCoin;
  if (c.key) return a->Key = 1, kM3ItemKey;
  if (c.drop) return a->Kaplja = 1, kM3ItemKaplja;
  if (c.fire) return a->FireSource = 1, kM3ItemFireSource;
  if (c.bonus) return a->Bonus = kRocket, kM3ItemBonus;  // always a rocket
  if (c.itemColour) return a->Item = c.itemColour, kM3ItemStandart;
  if (c.stoneValue) return a->Stone = c.stoneValue, kM3ItemStone;
  if (c.bombButtonGroup) return a->BombButtonItem = c.bombButtonGroup, kM3ItemBombButton;
  if (c.bombGroup) return a->BombBombButton = c.bombGroup, kM3ItemBombBombButton;
  if (c.boxValue) return a->Box = c.boxValue, kM3ItemBox;
  return 0;
}

// The new piece of a record at rest in `cell`, made by its kind's maker and finished as the set-up
// finishes it; null when the kind makes none.
std::unique_ptr<CM3Item> MakeRecordPiece(CM3& board, const TrunkContent& c, CM3Cell& cell) {
  M3CellAttributes a;
  const int kind = RecordKind(c, &a);
  if (kind == 0) return nullptr;
  std::unique_ptr<CM3Item> piece;
  if (kind == kM3ItemStandart) {
    if (board.itemTypeCount <= 0) return nullptr;  // a level without item types has no standard pieces
    // A colour the level does not have is drawn at random.
    const int colour = c.itemColour <= board.itemTypeCount ? c.itemColour - 1 : board.PickRandomItemType(cell.x);
    piece = CM3StandartItem::Create(colour, nullptr, false);
  } else {
    piece = M3MakePiece(kind, a);
  }
  if (!piece) return nullptr;
  piece->fromX = piece->toX = cell.x;
  piece->fromY = piece->toY = cell.y;
  piece->x = cell.screenX;
  piece->y = cell.screenY;
  if (auto finish = M3PieceKindOf(kind).afterSetup) finish(*piece);  // a coin's variant effects, ...
  piece->spawnEffectActive = true;
  piece->spawnEffectTime = 0;
  piece->delay = CM3TrunkItem::kLandingDelay;
  return piece;
}

}  // namespace

CM3TrunkItem* M3TrunkIn(const CM3Cell* cell) {
  return M3PieceAs<CM3TrunkItem>(cell ? cell->item.get() : nullptr, kM3ItemTrunk);
}

CM3TrunkItem::CM3TrunkItem() { kind = kM3ItemTrunk; }

CM3TrunkItem::~CM3TrunkItem() = default;

void CM3TrunkItem::LaunchContent() {
  CM3* board = CM3::Current();
  if (state != kReady || !board) return;
  ParticleDescription* head = board->graphics.trunkToggle.fromTrunk;
  for (TrunkContent& c : content) {
    double tx, ty;
    board->CellToScreen(c.targetX, c.targetY, &tx, &ty);
    tx += board->cellW / 2;
    ty += board->cellH / 2;
    c.trail = std::make_unique<CBezierTrail>();
    auto ps = std::make_unique<CParticleSystem>();
    ps->Init(head);
    c.trail->SetHead(std::move(ps));
    c.trail->StartArc(x + kTrailOffset, y + kTrailOffset, tx, ty, kTrailColour);
    c.state = 1;
  }
  state = kOpening;
  for (auto& cell : board->cells)
    if (CM3TrunkItem* other = M3TrunkIn(cell.get()); other && other != this) other->state = kWaiting;
}

std::unique_ptr<CM3Item> CM3TrunkItem::TakeHeldPiece() {
  std::unique_ptr<CM3Item> piece = std::move(heldPiece);
  if (piece)
    if (CM3* board = CM3::Current()) PlaySample(board->sounds.itemFromTrunk);
  return piece;
}

void CM3TrunkItem::Land(CM3& board, TrunkContent& c) {
  c.state = 2;
  CM3Cell* cell = board.Cell(c.targetX, c.targetY);
  if (!cell) return;  // no such cell: nothing lands
  if (c.beetleKind) {
    board.StartZhuk(c.targetX, c.targetY, c.beetleKind);
    return;
  }
  std::unique_ptr<CM3Item> piece = MakeRecordPiece(board, c, *cell);
  if (!piece) return;
  if (c.coinVariant) ++board.coinsOnBoard;
  if (c.drop) cell->attr.Kaplja = 1;  // a drop cell for the bottles from now on
  if (cell->item && cell->item->kind != kM3ItemTrunk) cell->DestroyItem(false);
  if (cell->incoming) cell->DeleteItem(true);
  // A trunk piece keeps what lands on it until it leaves; a piece it held already gives way.
  if (CM3TrunkItem* holder = M3TrunkIn(cell)) {
    holder->heldPiece = std::move(piece);
    return;
  }
  cell->item = std::move(piece);
  PlaySample(board.sounds.itemFromTrunk);
}

void CM3TrunkItem::Update(double dt) {
  CM3* board = CM3::Current();
  if (beams) beams->Update(static_cast<float>(dt));
  if (dying) dead = true;
  if (!hasContent || !board) return;
  appear.Update(dt);
  bool open = false;
  for (TrunkContent& c : content) {
    if (c.state < 2) open = true;
    if (!c.trail) continue;
    c.trail->Update(dt);
    if (c.trail->Arrived() && c.state < 2) Land(*board, c);
  }
  if (!open && !dying && !done) {
    for (int dx = 0; dx < 2; ++dx)
      for (int dy = 0; dy < 2; ++dy)
        if (CM3TrunkItem* piece = M3TrunkIn(board->Cell(fromX + dx, fromY + dy))) piece->done = true;
  }
  Animate(dt);
  UpdateBeams(*board, dt);
  time += dt;
}

void CM3TrunkItem::Animate(double dt) {
  switch (state) {
    case kReady:
      anim.jitterTimer += dt;
      while (anim.jitterTimer >= kJitterStep) {
        anim.jitterTimer -= kJitterStep;
        anim.bodyJitterX = g_qor->Random_Float(-0.3f, 0.3f);
        anim.bodyJitterY = g_qor->Random_Float(-0.3f, 0.3f);
        anim.capJitterX = g_qor->Random_Float(-0.5f, 0.5f);
        anim.capJitterY = g_qor->Random_Float(-0.5f, 0.5f);
      }
      anim.phase += 6 * dt;
      anim.scalePulse = 1 + std::sin(anim.phase) * 0.01;
      anim.glow = (std::sin(anim.phase - kHalfPi) * 0.2 + 0.2) * 0.5;
      lockPhase += 5 * dt;
      lockSwing = std::sin(lockPhase) * 0.15;
      break;
    case kWaiting:
      anim = Animation{};
      lockSwing = lockPhase = 0;
      break;
    default:
      lockAlpha = std::max(0.0, lockAlpha - dt);
      lockSwing = 0;
      break;
  }
}

void CM3TrunkItem::UpdateBeams(const CM3& board, double dt) {
  if (state == kReady) {
    if (!beams) {
      beams = std::make_unique<CBeamParticleSystem>();
      beams->Init(board.graphics.trunkToggle.trunkActivated);
    }
    if (beamFade == 0) beams->FireAt(static_cast<float>(x + board.cellW), static_cast<float>(y + board.cellH));
    beamFade += dt;
  } else {
    beamFade -= dt;
  }
  beamFade = std::clamp(beamFade, 0.0, 1.0);
}
