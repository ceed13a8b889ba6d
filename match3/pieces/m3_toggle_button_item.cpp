/*
 * Locks and opens the cells a button lists, and draws the button and its marks. ParseDescription
 * must fill the number and the lists before ApplyInitialBlocking uses them. After that a press
 * only sets pressPending, and the next Update carries it out through Toggle. An invisible button
 * acts in ApplyInitialBlocking alone; Toggle and Render do nothing for it.
 */
#include "match3/pieces/m3_toggle_button_item.h"

#include <algorithm>
#include <memory>
#include <string>

#include "match3/m3.h"
#include "match3/m3_neighbours.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"

namespace {

// Button pictures are made at twice the size they are drawn at.
constexpr double kPictureScale = 0.5;

// The picture of number n (1..3) of a set of three; null for any other number, which draws nothing.
const CTextureInfo* Numbered(CTextureInfo* const (&set)[M3TrunkToggleGraphics::kButtons], int n) {
  return n >= 1 && n <= M3TrunkToggleGraphics::kButtons ? set[n - 1] : nullptr;
}

// The picture at half size, centred on the cell whose top-left corner is (x, y).
void DrawCentred(const CM3& board, const CTextureInfo* pic, double x, double y, double alpha) {
  if (!pic) return;
  double w, h;
  pic->GetSize(&w, &h);
  // Half of what the drawn picture exceeds the cell by is taken off: a picture 160 wide is drawn
  // 80 wide, so in a cell 60 wide it starts at x - 10.
  pic->Render(x - (w * kPictureScale - board.cellW) / 2, y - (h * kPictureScale - board.cellH) / 2, alpha,
              kPictureScale);
}

}  // namespace

CM3ToggleButtonItem::CM3ToggleButtonItem() { kind = kM3ItemToggleButton; }

void CM3ToggleButtonItem::ParseDescription(int n, std::string_view text) {
  number = n;
  M3ToggleLists lists = M3ParseToggleParam(text);
  blocked = std::move(lists.blocked);
  unblocked = std::move(lists.unblocked);
  invisible = lists.invisible;
}

bool CM3ToggleButtonItem::ApplyInitialBlocking() {
  CM3* board = CM3::Current();
  if (!board) return false;
  // Listed places without a cell are left alone.
  for (const auto& [x, y] : blocked) {
    CM3Cell* cell = board->Cell(x, y);
    if (!cell) continue;
    CM3Cell::LockState& lock = cell->lock;
    lock.locked = true;
    lock.button = number;
    // Several buttons may list one cell: lock.button keeps the number of the last one to run,
    // while each adds its position here until the kControllers slots are full. The cell is locked
    // either way.
    if (lock.controllerCount < CM3Cell::LockState::kControllers) {
      lock.controllerX[lock.controllerCount] = fromX;
      lock.controllerY[lock.controllerCount] = fromY;
      ++lock.controllerCount;
    }
  }
  for (const auto& [x, y] : unblocked)
    if (CM3Cell* cell = board->Cell(x, y)) cell->lock.button = number;
  return invisible;
}

void CM3ToggleButtonItem::Toggle() {
  CM3* board = CM3::Current();
  if (invisible || !board) return;
  for (const M3CellList* list : {&blocked, &unblocked}) {
    for (const auto& [x, y] : *list) {
      CM3Cell* cell = board->Cell(x, y);
      if (!cell) continue;
      // This is a flip, not a set: the result depends on the state that earlier presses of this or
      // another button left behind.
      cell->lock.locked = !cell->lock.locked;
      cell->lock.button = number;
    }
  }
  if (!SampleIsPlaying(board->sounds.qrActivated)) PlaySample(board->sounds.qrActivated);
}

void CM3ToggleButtonItem::Update(double dt) {
  // The game never removes a button; should anything hand one to the dying list, it goes at once.
  if (dying) {
    dead = true;
    return;
  }
  if (invisible) return;
  if (appearing) {
    appearTime += dt;
    if (appearTime > kAppearTime) appearing = false;
  }
  if (pressPending) {
    // Cleared with the press it stands for, so one press flips the cells once and not in every
    // frame.
    pressPending = false;
    Toggle();
  }
}

double CM3ToggleButtonItem::Alpha(const CM3& board) const {
  // The button is hidden for the first half second and then fades in: 0.75 s gives (0.75 - 0.5) *
  // 2 = 0.5, and 1 s gives 1.
  double a = appearing ? std::clamp((appearTime - 0.5) * 2, 0.0, 1.0) : 1.0;
  if (board.bannerState != 0) a *= board.bannerFade;
  // The scatter replaces the alpha instead of scaling it: progress 0.25 gives 0.5, and from 0.5 on
  // the button is gone.
  if (board.scatter.active) a = std::clamp((1 - board.scatter.progress - 0.5) * 2, 0.0, 1.0);
  return a;
}

void CM3ToggleButtonItem::Render(int layer) {
  const CM3* board = CM3::Current();
  if (!board || invisible) return;
  const M3TrunkToggleGraphics& g = board->graphics.trunkToggle;
  const double a = Alpha(*board);
  if (layer == 24 || layer == kM3LayerDying) {
    DrawCentred(*board, Numbered(g.toggleButton, number), x, y, a);
    return;
  }
  if (layer != 4) return;
  // The marks on the neighbours whose matches press the button.
  const CTextureInfo* mark = Numbered(g.toggleActivation, number);
  if (!mark) return;
  const CM3Cell* cell = board->Cell(fromX, fromY);
  if (!cell) return;
  M3ForEachNeighbour(
      *board, *cell,
      [&](const CM3Cell& n, M3Side) {
        if (M3ReactionReaches(n) && n.GetItemKind() != kM3ItemStump)
          DrawCentred(*board, mark, n.screenX, n.screenY, a);
      },
      kM3SidesDownUpRightLeft);
}

void M3RegisterToggleButtonItem() {
  M3PieceKind& k = M3EditPieceKind(kM3ItemToggleButton);
  k.make = [](const M3CellAttributes& a) -> std::unique_ptr<CM3Item> {
    auto button = std::make_unique<CM3ToggleButtonItem>();
    button->ParseDescription(a.ToggleButton, a.ToggleParam);
    return button;
  };
  k.afterSetup = [](CM3Item& self) {
    auto* button = dynamic_cast<CM3ToggleButtonItem*>(&self);
    return button && button->ApplyInitialBlocking();
  };
  // The scan only sets pressPending, so the locks do not change during the reaction itself but in
  // the button's next Update.
  M3EditBoardSteps().reactions[kM3ReactToggleButtons] = [](CM3& board, const M3Reaction& r) {
    ToggleButtonBoardScan(board, r.mask);
  };
}
