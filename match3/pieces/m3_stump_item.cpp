/*
 * Runs a stump's lock, its count and its vanishing. Wants says whether a removed piece may fly in,
 * Collect counts the flight at launch, and UpdateFlights counts it again on landing. With a count
 * of 3, the third launch sets complete and turns further pieces away, yet remaining reaches 0, and
 * the block is marked done, only when all three have landed.
 */
#include "match3/pieces/m3_stump_item.h"

#include <algorithm>
#include <utility>

#include "effects/spline_flyer.h"
#include "match3/m3.h"
#include "match3/pieces/m3_piece_kinds.h"
#include "media/sound_sample.h"

namespace {

constexpr double kLockRate = 2.0;    // lock fade per second once unlocked
constexpr double kVanishRate = 2.0;  // vanish fade per second

}  // namespace

CM3StumpItem::CM3StumpItem(int r, int needed, int count, int lx, int ly)
    : role(r), neededItem(needed), remaining(count), neededCount(count) {
  kind = kM3ItemStump;
  if (M3InGrid(lx, ly)) {
    linkX = lx;
    linkY = ly;
  }
}

CM3StumpItem::~CM3StumpItem() = default;

bool CM3StumpItem::Wants(int colour) const {
  const CM3* board = CM3::Current();
  const int c = Colour();
  // Colour() is neededItem - 1, so a NeededItem of 0 gives -1 and is turned away by c >= 0.
  return role == kCollectingRole && collecting && !complete && !done && !dying && board && c >= 0 &&
         c < board->itemTypeCount && c < kM3MaxItemTypes && c == colour;
}

void CM3StumpItem::Collect(std::unique_ptr<CSplineFlyer> flight) {
  if (flight) flights.push_back(std::move(flight));
  if (++collected >= neededCount) complete = true;
}

void CM3StumpItem::UpdateLink(double dt) {
  if (linkX < 0 || linkY < 0) {
    collecting = true;
    lockFade = 0;
    return;
  }
  const CM3* board = CM3::Current();
  const CM3Cell* linked = board ? board->Cell(linkX, linkY) : nullptr;
  // The stump stays locked while the linked cell holds any stump. Without a board the link counts
  // as gone, and the stump unlocks without a sound.
  if (linked && linked->GetItemKind() == kM3ItemStump) return;
  collecting = true;
  if (!unlockedSoundPlayed_) {
    unlockedSoundPlayed_ = true;
    if (board && role == kCollectingRole) PlaySample(board->sounds.lockUnlocked);
  }
  lockFade = std::max(0.0, lockFade - kLockRate * dt);
}

void CM3StumpItem::UpdateFlights(double dt) {
  for (auto& f : flights) {
    f->UpdateSlowEnd(dt);
    if (f->done) {
      // The slot is only emptied here, since erasing it would upset the running loop; erase_if
      // below drops the empty slots.
      f.reset();
      --remaining;
    }
  }
  std::erase_if(flights, [](const std::unique_ptr<CSplineFlyer>& f) { return !f; });
  // Testing done lets the rest run once. A count of 0 or less from the start finishes the stump on
  // its first update.
  if (remaining >= 1 || done) return;
  // The whole block goes.
  done = true;
  const CM3* board = CM3::Current();
  if (!board) return;
  for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}}) {
    CM3Cell* cell = board->Cell(fromX + dx, fromY + dy);
    if (cell && cell->GetItemKind() == kM3ItemStump) cell->item->done = true;
  }
}

void CM3StumpItem::Update(double dt) {
  UpdateLink(dt);
  if (role == kCollectingRole && !dying) {
    appear.Update(dt);
    UpdateFlights(dt);
  }
  if (dying && vanishing) {
    vanishFade -= kVanishRate * dt;
    if (vanishFade <= 0) {
      vanishFade = 0;
      dead = true;
    }
  }
  CM3Item::Update(dt);
}

void CM3StumpItem::Destroy() {
  CM3Item::Destroy();
  if (!dying) return;
  if (const CM3* board = CM3::Current(); board && role == kCollectingRole) PlaySample(board->sounds.stumpDisappears);
  vanishing = true;
  // A stump that is not drawn has nothing to fade.
  if (role != kCollectingRole) dead = true;
}
