#include "match3/pieces/m3_standart_item.h"

#include <utility>

#include "effects/spline_flyer.h"
#include "engine/qor.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"

CM3StandartItem::CM3StandartItem(int c) : colour(c) { kind = kM3ItemStandart; }

CM3StandartItem::~CM3StandartItem() {
  // Only a piece that left the board through Destroy is a removal; pieces deleted by a re-roll, a
  // reshuffle or the end of the level are not.
  CM3* board = CM3::Current();
  if (removed && board && colour >= 0 && colour < board->itemTypeCount && colour < kM3MaxItemTypes)
    ++board->removedByColour[colour];
}

std::unique_ptr<CM3StandartItem> CM3StandartItem::Create(int c, std::unique_ptr<CM3Item> replaced,
                                                         bool keep) {
  auto piece = std::make_unique<CM3StandartItem>(c);
  if (!replaced) return piece;
  piece->x = replaced->x;
  piece->y = replaced->y;
  piece->fromX = piece->toX = replaced->fromX;
  piece->fromY = piece->toY = replaced->fromY;
  piece->chained = replaced->chained;
  CM3StandartItem* old =
      replaced->kind == kM3ItemStandart ? static_cast<CM3StandartItem*>(replaced.get()) : nullptr;
  if (old) {
    piece->flight1 = std::move(old->flight1);
    old->flight1 = Flight{};
  }
  if (!keep) return piece;  // the replaced piece goes with `replaced`
  piece->holdsOldPiece = true;
  if (old && old->holdsOldPiece) {
    // A second pass of the reshuffle: keep fading from the piece that was there first.
    piece->heldPiece = std::move(old->heldPiece);
    old->holdsOldPiece = false;
  } else {
    if (old) old->isOldPiece = true;
    piece->heldPiece = std::move(replaced);
  }
  return piece;
}

bool CM3StandartItem::IsFigArrow() const {
  const CM3* board = CM3::Current();
  const CM3ItemType* type = board ? board->ItemType(colour) : nullptr;
  return type && type->arrow;
}

void CM3StandartItem::StartShake() {
  shake.active = true;
  shake.remaining = kShakeTime;
  shake.freqX = g_qor->Random_Float(50, 70);
  shake.freqY = g_qor->Random_Float(50, 70);
}

CTextureInfo* CM3StandartItem::Picture() const {
  const CM3* board = CM3::Current();
  const CM3ItemType* type = board ? board->ItemType(colour) : nullptr;
  return type ? type->picture : nullptr;
}

void M3RegisterStandartItem() {
  M3EditPieceKind(kM3ItemStandart).make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
    return std::make_unique<CM3StandartItem>(a.Item != 0 ? a.Item - 1 : -1);
  };
}
