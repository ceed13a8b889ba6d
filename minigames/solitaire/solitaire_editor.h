#pragma once
// A small editor of the current level's tableau inside the solitaire screen: select a card, drag it,
// snap it to a 10 x 10 grid and recompute which cards lie on which. It edits the layout slot's records
// and the card elements on screen and writes no file. Nothing in the game turns it on.
#include <string>
#include <vector>

#include "minigames/solitaire/solitaire_cards.h"

class CSolitaire;

// The point (in the records' frame) turned into the card's frame lies strictly inside the card less
// 5 pixels on each side, a 90 x 140 rectangle.
bool EditorHitsCard(const SolitaireCard& card, double x, double y);
// Some of the nine sample points of one card (5, 50, 95 across; 5, 75, 145 down, in its turned frame)
// hits the other, either way round.
bool EditorCardsOverlap(const SolitaireCard& a, const SolitaireCard& b);
// Every record's blocked_with becomes the numbers of the records after it in the list that overlap it.
void EditorRecomputeBlocking(std::vector<SolitaireCard>& cards);
// trunc((v + 5) / step) * step.
int EditorAlign(double v, int step);

class CSolitaireEditor {
 public:
  bool enabled = false;
  int selected = -1;
  bool dragging = false;
  double dragX = 0, dragY = 0;
  int gridX = 10, gridY = 10;
  bool align = true;

  void OnMouseDown(CSolitaire& game, double x, double y);
  void OnMouseMove(CSolitaire& game, double x, double y);
  void OnMouseUp(CSolitaire& game, double x, double y);
  void Update(CSolitaire& game);
  const std::string& Status() const { return status_; }

 private:
  std::vector<SolitaireCard>* Records(CSolitaire& game) const;
  // Rebuilds the lists and shows the faces and the selection on the card elements.
  void Recompute(CSolitaire& game);
  // Puts the elements of the record's card at the record's place plus the offset.
  void Place(CSolitaire& game, const SolitaireCard& record, double dx, double dy);

  std::string status_;
};
