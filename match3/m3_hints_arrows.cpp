// The tutorial arrows: a mouse gesture over a coin half, a drop or a key the player should move, each
// kind shown for the profile's first three; and the manager's drawing: markers, highlights, arrows.
#include <algorithm>

#include "gui/picture_colored_rect.h"
#include "match3/m3.h"
#include "match3/m3_hints.h"
#include "match3/pieces/m3_bottle_item.h"
#include "match3/pieces/m3_coin_item.h"
#include "media/texture_info.h"
#include "shell/profile_manager.h"

namespace {

constexpr double kFirstArrowsDelay = 1.0;
constexpr double kGestureFps = 60.0;
constexpr int kSecondSideStartFrame = 80;
// Where the gesture is drawn from the arrow's origin, by side (first, second, third), and its height.
constexpr int kSideDx[3] = {80, 142, 204};
constexpr int kGestureDy = 82;
constexpr double kMarkerSecondAlpha = 0.4, kMarkerSecondSize = 48;
constexpr uint32_t kHighlightColour = 0xE0F4DC98u;
constexpr int kHighlightLine = 3;

// The piece with this serial, resting in a cell or falling into it; null when it has gone.
const CM3Item* FindPiece(const CM3& board, int32_t serial) {
  // Serials below zero mark an arrow that is bound to no piece, so they must not match anything.
  if (serial < 0) return nullptr;
  for (const auto& cell : board.cells) {
    if (!cell) continue;
    if (cell->item && cell->item->serial == serial) return cell->item.get();
    if (cell->incoming && cell->incoming->serial == serial) return cell->incoming.get();
  }
  return nullptr;
}

// A vertical arrow has no side flag and takes the first offset. Without a flag or the vertical
// mark the result is -1, which Render skips and UpdateArrows gives no offset.
int SideIndex(const CM3Hints::Arrow& a) {
  if (a.vertical || a.side[0]) return 0;
  if (a.side[1]) return 1;
  if (a.side[2]) return 2;
  return -1;
}

}  // namespace

// Asks CanSwap with the through-wall flag cleared and puts the flag back afterwards. The method
// can be const because board_ is a reference, so writing to the board through it is still allowed.
bool CM3Hints::MaySwap(int x1, int y1, int x2, int y2) const {
  // Disarmed for the question: a wall met here is no swap of the player's.
  const bool armed = board_.throughWallHintArmed;
  board_.throughWallHintArmed = false;
  const bool ok = board_.CanSwap(x1, y1, x2, y2) != 0;
  board_.throughWallHintArmed = armed;
  return ok;
}

// False without a profile manager. The Add methods rely on this: they test it first and only then
// read the counters through pm. An open hint or help screen also keeps new arrows away.
bool CM3Hints::ArrowsAllowed() const {
  return g_profileManager && !g_profileManager->HintsDisabled() && !board_.flow.hint && !board_.flow.help;
}

// Done arrows are ignored, so a piece whose arrow was just marked can get a new one before
// UpdateArrows has erased the old one.
bool CM3Hints::HasArrow(int32_t serial) const {
  return std::any_of(arrows_.begin(), arrows_.end(), [&](const Arrow& a) { return !a.done && a.serial == serial; });
}

void CM3Hints::AddArrow(const CM3Item& piece, bool vertical, ArrowSide side, int count) {
  Arrow a;
  a.vertical = vertical;
  // ArrowSide counts from 1 and the flags from 0: kSideThird (3) sets side[2]. A vertical arrow
  // leaves all three clear.
  if (!vertical) a.side[side - 1] = true;
  a.serial = piece.serial;
  a.kind = piece.kind;
  // The Add methods turn away counts of 3 and more, so the arrows they offer start invisible and
  // appear after one second.
  a.delay = count < kArrowsPerKind ? kFirstArrowsDelay : 0;
  // A held-back arrow shows once its delay has run out.
  a.opacity = a.delay > 0 ? 0.0 : 1.0;
  arrows_.push_back(std::move(a));
}

// Looks row by row from the top for a left and a right half with one cell between them, both at
// rest. With 21 columns the left half is sought at x 0 to 18. The profile's counter is only read
// here; MarkArrowDone raises it when the player follows the arrow.
void CM3Hints::AddCoinArrow() {
  CProfileManager* pm = g_profileManager;
  if (!ArrowsAllowed() || pm->GetHalfHintCount() >= kArrowsPerKind) return;
  for (int y = 0; y < kM3Rows; ++y)
    for (int x = 0; x + 2 < kM3Columns; ++x) {
      const CM3CoinItem* left = M3CoinOf(board_.Cell(x, y));
      if (!left || left->variant != kM3CoinLeft || left->sliding) continue;
      const CM3CoinItem* right = M3CoinOf(board_.Cell(x + 2, y));
      if (!right || right->variant != kM3CoinRight || right->sliding) continue;
      // The first pair found decides. If it already has an arrow or its swap is refused, the
      // search ends without trying later pairs, so one call adds one arrow at most.
      if (HasArrow(left->serial) || !MaySwap(x, y, x + 1, y)) return;
      AddArrow(*left, false, kSideThird, pm->GetHalfHintCount());
      return;
    }
}

// Needs a mould coin or a bottle two cells below the drop, and a permitted swap with the cell
// between.
void CM3Hints::AddDropOutArrow(const CM3Item& drop) {
  CProfileManager* pm = g_profileManager;
  if (!ArrowsAllowed() || HasArrow(drop.serial) || pm->GetKapljaHintCount() >= kArrowsPerKind) return;
  const int x = drop.fromX, y = drop.fromY;
  const CM3Cell* target = board_.Cell(x, y + 2);
  if (!target || !(M3IsCoinOf(target->item.get(), kM3CoinMould) || M3BottleOf(target))) return;
  if (!board_.Cell(x, y + 1) || !MaySwap(x, y, x, y + 1)) return;
  AddArrow(drop, true, kSideFirst, pm->GetKapljaHintCount());
  // Drops are counted when the arrow is offered, unlike coin halves and keys, which are counted
  // when it is followed.
  pm->IncKapljaHintCount();
}

void CM3Hints::AddKeyArrow(const CM3Item& key) {
  CProfileManager* pm = g_profileManager;
  if (!ArrowsAllowed() || HasArrow(key.serial) || pm->GetKeyHintCount() > kArrowsPerKind - 1) return;
  const int x = key.fromX, y = key.fromY;
  // The right side is tried first. For a key at x = 5 that means a locked coin at 7 and a swap
  // with 6; failing either, a locked coin at 3 and a swap with 4.
  for (const int d : {1, -1}) {
    if (!M3IsCoinOf(board_.Cell(x + 2 * d, y) ? board_.Cell(x + 2 * d, y)->item.get() : nullptr, kM3CoinLocked))
      continue;
    if (!board_.Cell(x + d, y) || !MaySwap(x, y, x + d, y)) continue;
    AddArrow(key, false, d > 0 ? kSideSecond : kSideFirst, pm->GetKeyHintCount());
    return;
  }
}

// Only sets the flag; UpdateArrows erases the arrow later. A second call for the same piece
// returns false, which keeps the callers from counting one arrow twice.
bool CM3Hints::MarkDone(const CM3Item* piece) {
  if (!piece) return false;
  bool marked = false;
  for (Arrow& a : arrows_)
    if (!a.done && a.serial == piece->serial) {
      a.done = true;
      marked = true;
    }
  return marked;
}

void CM3Hints::MarkArrowDone(const CM3Item* a, const CM3Item* b) {
  const bool doneA = MarkDone(a), doneB = MarkDone(b);  // both arrows are marked
  // One followed move counts once, even if both pieces had an arrow.
  const bool followed = doneA || doneB;
  if (followed && g_profileManager) g_profileManager->IncHalfHintCount();
}

void CM3Hints::MarkCoinArrowsDone(const CM3Item* a, const CM3Item* b) {
  MarkDone(a);
  MarkDone(b);
}

// Nothing is counted here, because AddDropOutArrow has already done so.
void CM3Hints::MarkKapljaArrowDone(const CM3Item& drop) { MarkDone(&drop); }

void CM3Hints::MarkKeyArrowDone(const CM3Item& key) {
  if (MarkDone(&key) && g_profileManager) g_profileManager->IncKeyHintCount();
}

// Takes the arrow down without counting it, so the key kind keeps its remaining showings.
void CM3Hints::MarkKeyArrowSeen(const CM3Item& key) { MarkDone(&key); }

void CM3Hints::OnMove() {
  for (Arrow& a : arrows_) {
    if (a.movesToWait <= 0) continue;
    // An arrow appears when both its move count and its delay have run out. If the moves end
    // first, UpdateArrows reveals it later.
    if (--a.movesToWait == 0 && a.delay <= 0) a.opacity = 1.0;
  }
}

// Arrows are only marked done inside the loop and erased together at the end, so that the
// iteration stays valid.
void CM3Hints::UpdateArrows(double dt) {
  const M3HintGraphics& g = board_.graphics.hints;
  for (Arrow& a : arrows_) {
    const CM3Item* piece = FindPiece(board_, a.serial);
    if (!piece) {
      a.done = true;  // its piece left the board without telling
      continue;
    }
    if (a.delay > 0) {
      // Clamping to exactly 0 makes the comparison below reliable, and it succeeds in one frame
      // only, since later frames skip this block.
      a.delay = std::max(0.0, a.delay - dt);
      if (a.delay == 0 && a.movesToWait == 0) a.opacity = 1.0;
    }
    a.blinkPhase += dt;
    if (a.blinkPhase >= 1.0) a.blinkPhase -= 1.0;
    // The animations are built on the arrow's first update. Until then Render leaves the arrow
    // out.
    if (!a.animated) {
      a.animated = true;
      a.gesture = CSceneAnimation(a.vertical ? g.mouseUpDown : g.mouseRightLeft);
      a.pressed = CSceneAnimation(a.vertical ? g.mouseUpDownPressed : g.mouseRightLeftPressed);
      for (CSceneAnimation* s : {&a.gesture, &a.pressed}) {
        s->SetFps(kGestureFps);
        s->SetLoop(true);
        if (a.side[1]) s->frame = kSecondSideStartFrame;
      }
    }
    a.gesture.Advance(dt);
    a.pressed.Advance(dt);
    // The gesture sits between the piece and the cell it should move to.
    const double cx = piece->x + board_.cellW / 2.0, cy = piece->y + board_.cellH / 2.0;
    // The target is the piece's bottom edge for a vertical arrow, its left edge for the first side
    // and its right edge for the others. Render adds back the offsets subtracted here. With
    // 64-pixel cells and a piece at (100, 200), a vertical arrow aims at (132, 264), stores (52,
    // 182) and is drawn at (132, 264).
    const int side = SideIndex(a);
    const double tx = a.vertical ? cx : a.side[0] ? cx - board_.cellW / 2.0 : cx + board_.cellW / 2.0;
    const double ty = a.vertical ? cy + board_.cellH / 2.0 : cy;
    a.x = static_cast<int32_t>(tx) - (side >= 0 ? kSideDx[side] : 0);
    a.y = static_cast<int32_t>(ty) - kGestureDy;
  }
  std::erase_if(arrows_, [](const Arrow& a) { return a.done; });
}

void CM3Hints::Render() {
  const M3HintGraphics& g = board_.graphics.hints;
  const M3BonusGraphics& bonus = board_.graphics.bonus;
  for (const Marker& m : markers_) {
    // Odd whole parts are drawn and even ones are not: 11.6 shows, 10.9 does not. At four units a
    // second the marker changes state every quarter of a second.
    if (!m.inUse || static_cast<int>(m.countdown) % 2 == 0) continue;
    double sx = 0, sy = 0;
    board_.CellToScreen(m.x, m.y, &sx, &sy);
    if (g.removableHint) g.removableHint->Render(sx - 26, sy - 33, 1.0);
    // The rocket's and the dynamite's own pictures beside the marker.
    const CTextureInfo* second = m.rocket ? bonus.bonus[1] : m.b1 ? bonus.bonus[0] : nullptr;
    // The width test also guards the division. A picture 96 wide gets the factor 0.5.
    if (second && second->width > 0) second->Render(sx + 14, sy - 33, kMarkerSecondAlpha, kMarkerSecondSize / second->width);
  }
  // The highlights of the checkpoint whose pop-up is open.
  if (board_.flow.hint)
    for (const Rect& r : rects_) {
      const double w = r.right - r.left, h = r.bottom - r.top;
      DrawColoredRect(r.left, r.top, w, kHighlightLine, kHighlightColour);
      // The bottom and right bars are moved in by their thickness, which keeps the frame inside
      // the rectangle.
      DrawColoredRect(r.left, r.bottom - kHighlightLine, w, kHighlightLine, kHighlightColour);
      DrawColoredRect(r.left, r.top, kHighlightLine, h, kHighlightColour);
      DrawColoredRect(r.right - kHighlightLine, r.top, kHighlightLine, h, kHighlightColour);
    }
  for (const Arrow& a : arrows_) {
    const int side = SideIndex(a);
    // Skips arrows still held back by delay or moves, and those offered since the last update.
    if (side < 0 || a.opacity <= 0 || !a.animated) continue;
    a.gesture.Render(a.opacity, a.x + kSideDx[side], a.y + kGestureDy, 0, 1.0);
  }
}
