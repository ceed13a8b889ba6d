// The board's drawing: a dark overlay over the screen, then 38 layers from the cell backgrounds to the
// cells' top effects, with the border, the dying pieces, the fragment bursts and the board effects in
// their own layers, then the hint arrows. Within a layer, cells draw part by part and pieces grouped
// by colour, so that runs of one picture reach the engine together.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/logical_screen.h"
#include "gui/picture_colored_rect.h"
#include "match3/m3.h"
#include "match3/m3_render_cell.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "match3/pieces/m3_standart_item.h"

namespace {

constexpr int kLayerCount = 38;
constexpr int kLayerBorder = 9;
constexpr int kLayerSmallEffects = 30;
constexpr int kLayerDyingSecond = 32;
constexpr int kLayerDyingThird = 34;
constexpr int kLayerBoardEffects = 36;
constexpr double kOverlayStrength = 0.4;
constexpr double kScreenW = kLogicalScreenW, kScreenH = kLogicalScreenH;

double Opacity(const CM3& b, bool withStartFade) {
  double a = 1.0;
  if (b.levelStart.running && withStartFade) a = b.levelStart.progress;
  if (b.bannerState != 0) a *= b.bannerFade;
  if (b.scatter.active && !b.scatter.restartAfter) a = 1.0 - b.scatter.progress;
  return std::isnan(a) ? 0.0 : std::clamp(a, 0.0, 1.0);
}

// Drawing order key of a piece: pieces of other kinds first, then standard pieces by colour.
int ColourKey(const CM3Item* piece) {
  if (CM3Item::GetKind(piece) != kM3ItemStandart) return -1;
  return static_cast<const CM3StandartItem*>(piece)->colour;
}
int HeldColourKey(const CM3Item* piece) {
  if (CM3Item::GetKind(piece) != kM3ItemStandart) return -1;
  return ColourKey(static_cast<const CM3StandartItem*>(piece)->heldPiece.get());
}

struct PieceEntry {
  int key;
  CM3Item* piece;
};

// Layer 14: every underlay (the pieces a reshuffle replaces) below every piece, each grouped by colour.
void RenderPieceLayer(const std::array<CM3Cell*, kM3CellCount>& cells, int cellCount) {
  std::array<PieceEntry, 2 * kM3CellCount> entries;
  int n = 0;
  for (int i = 0; i < cellCount; ++i)
    if (cells[i]->item) entries[n++] = {HeldColourKey(cells[i]->item.get()), cells[i]->item.get()};
  const auto byKey = [](const PieceEntry& a, const PieceEntry& b) { return a.key < b.key; };
  std::stable_sort(entries.begin(), entries.begin() + n, byKey);
  for (int i = 0; i < n; ++i) entries[i].piece->RenderUnderlay(kM3LayerPieces);

  n = 0;
  for (int i = 0; i < cellCount; ++i) {
    if (cells[i]->item) entries[n++] = {ColourKey(cells[i]->item.get()), cells[i]->item.get()};
    if (cells[i]->incoming) entries[n++] = {ColourKey(cells[i]->incoming.get()), cells[i]->incoming.get()};
  }
  std::stable_sort(entries.begin(), entries.begin() + n, byKey);
  for (int i = 0; i < n; ++i) entries[i].piece->Render(kM3LayerPieces);
}

}  // namespace

double CM3::BoardAlpha() const { return Opacity(*this, true); }

double CM3::BorderAlpha() const { return Opacity(*this, !levelStart.restarted); }

double CM3::BackgroundAlpha() const { return levelStart.running && levelStart.restarted ? 1.0 : BoardAlpha(); }

void CM3::RenderBoard() {
  const double overlay = std::trunc(BorderAlpha() * kOverlayStrength * 255.0 + 0.5);
  if (overlay > 0) DrawColoredRect(0, 0, kScreenW, kScreenH, static_cast<uint32_t>(overlay) << 24);
  if (!levelLoaded) {
    M3DrawBoard(kM3DrawHintArrows, *this);
    return;
  }

  // The existing cells, x-major.
  std::array<CM3Cell*, kM3CellCount> existing;
  int count = 0;
  for (auto& cell : cells)
    if (cell) existing[count++] = cell.get();
  const M3CellDraw draw = M3MakeCellDraw(*this);

  for (int layer = 0; layer < kLayerCount; ++layer) {
    switch (layer) {
      case kLayerBorder:
        RenderBorder(BorderAlpha());
        break;
      case kM3LayerDying:
      case kLayerDyingSecond:
      case kLayerDyingThird:
        // A dying bonus draws its removal in all three passes, any other piece in the first two.
        for (const auto& piece : dying) {
          if (!piece) continue;
          if (piece->kind == kM3ItemBonus)
            piece->Render(kM3LayerDying);
          else if (layer != kLayerDyingThird)
            piece->Render(layer);
        }
        break;
      case kLayerSmallEffects:
        for (const auto& burst : smallEffects)
          if (burst) burst->Render();
        break;
      case kLayerBoardEffects:
        for (const auto& effect : boardEffects)
          if (effect) effect->Render(kEffectPassBoard);
        M3DrawBoard(kM3DrawFlyers, *this);
        break;
      case kM3LayerPieces:
        RenderPieceLayer(existing, count);
        break;
      default:
        for (const M3CellPart& part : M3CellLayerParts(layer))
          for (int i = 0; i < count; ++i) part.draw(draw, *existing[i], part.param);
        break;
    }
  }
  M3DrawBoard(kM3DrawHintArrows, *this);
}

void CM3::RenderBoardEffectsAbove() {
  if (!levelLoaded) return;
  for (const auto& effect : boardEffects)
    if (effect) effect->Render(kEffectPassAbove);
}
