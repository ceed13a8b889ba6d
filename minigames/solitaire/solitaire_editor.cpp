/*
 * Lets a user pick and drag the cards of the current level's layout, and works out which cards
 * cover which. A press selects a record and starts the drag, moves shift only the dealt card on
 * screen, and the release writes the new place into the record. Records hold positions before
 * centring, so the game's shift is subtracted from mouse positions and added again for display.
 * Both the layout records and the dealt cards belong to the game; the editor keeps just the
 * selection and drag state.
 */
#include "minigames/solitaire/solitaire_editor.h"

#include <cmath>
#include <cstdio>

#include "gui/pictures_set.h"
#include "minigames/solitaire/solitaire.h"

namespace {

constexpr double kPi = 3.14159265f;
constexpr double kInset = 5;
constexpr double kAcross[] = {5, 50, 95}, kDown[] = {5, 75, 145};

double Radians(const SolitaireCard& c) { return c.angle * kPi / 180.0; }

// Turns nine points of a (near its corners, edge middles and centre) about its top-left corner and
// tests each against b.
bool SomePointHits(const SolitaireCard& a, const SolitaireCard& b) {
  const double angle = Radians(a), cs = std::cos(angle), sn = std::sin(angle);
  for (double u : kAcross)
    for (double v : kDown)
      if (EditorHitsCard(b, a.x + u * cs - v * sn, a.y + u * sn + v * cs)) return true;
  return false;
}

}  // namespace

// Turns the point back by the card's angle into the card's own axes. For a card at 0,0 turned 90
// degrees, the point -75,50 becomes u = 50, v = 75, its centre.
bool EditorHitsCard(const SolitaireCard& card, double x, double y) {
  const double angle = Radians(card), dx = x - card.x, dy = y - card.y;
  const double u = dx * std::cos(angle) + dy * std::sin(angle), v = -dx * std::sin(angle) + dy * std::cos(angle);
  return u > kInset && u < kCardW - kInset && v > kInset && v < kCardH - kInset;
}

// Both directions are needed, as the sample points of one card can all miss while the other's hit.
// Upright cards side by side overlap at 85 apart (95 - 85 = 10, beyond the inset of 5) but not at
// 90.
bool EditorCardsOverlap(const SolitaireCard& a, const SolitaireCard& b) {
  return SomePointHits(a, b) || SomePointHits(b, a);
}

void EditorRecomputeBlocking(std::vector<SolitaireCard>& cards) {
  for (size_t i = 0; i < cards.size(); ++i) {
    cards[i].blockedWith.clear();
    // Later records lie on top, so only they can cover card i; reordering the records changes the
    // blocking.
    for (size_t j = i + 1; j < cards.size(); ++j)
      if (EditorCardsOverlap(cards[i], cards[j])) cards[i].blockedWith.push_back(cards[j].num);
  }
}

// With step 10, 23 becomes 20 (28 / 10 cut to 2) and 25 becomes 30. The step must not be zero.
int EditorAlign(double v, int step) { return static_cast<int>(std::trunc((v + 5) / step)) * step; }

std::vector<SolitaireCard>* CSolitaireEditor::Records(CSolitaire& game) const {
  return &game.slots_[static_cast<size_t>(game.level_ - 1)].cards;
}

void CSolitaireEditor::Recompute(CSolitaire& game) {
  std::vector<SolitaireCard>& records = *Records(game);
  EditorRecomputeBlocking(records);
  for (size_t i = 0; i < records.size(); ++i) {
    const int d = game.Index(records[i].num);
    if (d < 0) continue;
    SolitaireDealtCard& card = game.cards_[static_cast<size_t>(d)];
    // The dealt card gets its own copy of the list, to keep play in line with the edited layout.
    card.blockedWith = records[i].blockedWith;
    game.ShowFace(card, !records[i].blockedWith.empty());
    if (game.main_) game.main_->SetAlpha(card.firstId + 6, static_cast<int>(i) == selected ? 1.0 : 0.0);
  }
}

void CSolitaireEditor::Place(CSolitaire& game, const SolitaireCard& record, double dx, double dy) {
  const int d = game.Index(record.num);
  if (d < 0) return;
  SolitaireDealtCard& card = game.cards_[static_cast<size_t>(d)];
  card.x = record.x + game.shiftX_ + dx;
  card.y = record.y + game.shiftY_ + dy;
  card.angle = Radians(record);
  game.MoveCardElements(card);
}

void CSolitaireEditor::OnMouseDown(CSolitaire& game, double x, double y) {
  const std::vector<SolitaireCard>& records = *Records(game);
  // The last record hit lies on top.
  for (size_t i = 0; i < records.size(); ++i)
    if (EditorHitsCard(records[i], x - game.shiftX_, y - game.shiftY_)) selected = static_cast<int>(i);
  dragging = selected >= 0;
  dragX = x;
  dragY = y;
  Recompute(game);
}

void CSolitaireEditor::OnMouseMove(CSolitaire& game, double x, double y) {
  std::vector<SolitaireCard>& records = *Records(game);
  // The selection is an index, so it is checked against the current level's record count before
  // use.
  if (!dragging || selected < 0 || selected >= static_cast<int>(records.size())) return;
  Place(game, records[static_cast<size_t>(selected)], x - dragX, y - dragY);
  // Overlaps are computed from the records, so blocking stays as it was until the release.
  Recompute(game);
}

void CSolitaireEditor::OnMouseUp(CSolitaire& game, double x, double y) {
  std::vector<SolitaireCard>& records = *Records(game);
  if (!dragging || selected < 0 || selected >= static_cast<int>(records.size())) return;
  SolitaireCard& r = records[static_cast<size_t>(selected)];
  // The whole drag is added to the untouched record: x 100 pressed at 400 and released at 423
  // gives 123, aligned to 120 with a grid of 10.
  double nx = r.x + (x - dragX), ny = r.y + (y - dragY);
  if (align) {
    nx = EditorAlign(nx, gridX);
    ny = EditorAlign(ny, gridY);
  }
  r.x = static_cast<int>(nx);
  r.y = static_cast<int>(ny);
  // Zero offsets put the card at its stored place, so any alignment shows at once.
  Place(game, r, 0, 0);
  Recompute(game);
  dragging = false;
}

void CSolitaireEditor::Update(CSolitaire& game) {
  const std::vector<SolitaireCard>& records = *Records(game);
  char text[128];
  if (selected >= 0 && selected < static_cast<int>(records.size())) {
    const SolitaireCard& r = records[static_cast<size_t>(selected)];
    std::snprintf(text, sizeof text, "Level %d, Cnt=%d Selected %d,%d (%d) align=%d", game.level_,
                  static_cast<int>(records.size()), r.x, r.y, r.num, align ? 1 : 0);
  } else {
    std::snprintf(text, sizeof text, "Level %d, No selected", game.level_);
  }
  status_ = text;
  if (game.main_) game.main_->SetText(CSolitaire::kStatusText, text);
}
