#pragma once
// A stump covers a 2 x 2 block. Its top-left piece (role 2) draws, counts and collects: every standard
// piece of its colour removed while it collects flies into it, and once its count has landed the whole
// block vanishes. The other three pieces only hold their cells. A stump linked to another stump's cell
// stays locked until that stump has gone.
#include <cstdint>
#include <memory>
#include <vector>

#include "match3/m3_item.h"
#include "match3/pieces/m3_appear_fade.h"

class CSplineFlyer;

class CM3StumpItem : public CM3Item {
 public:
  static constexpr int kCollectingRole = 2;

  // The level file's Stump (role), NeededItem (colour + 1), Count and the linked cell; a link outside
  // the grid leaves the stump unlinked.
  CM3StumpItem(int role, int neededItem, int count, int linkX, int linkY);
  ~CM3StumpItem() override;

  void Update(double dt) override;
  // Role 2: layers 3 and 27 the stump with its colour, count and lock; layer 37 the pieces in flight.
  void Render(int layer) override;
  // Into the dying list: it vanishes over half a second.
  void Destroy() override;

  // Whether a removed piece of this colour flies in now: role 2, collecting, not complete, and a colour
  // of the level (a NeededItem outside the level's colours never collects).
  bool Wants(int colour) const;
  // A piece on its way in; the stump is complete once its count is in the air or landed.
  void Collect(std::unique_ptr<CSplineFlyer> flight);
  // The needed colour (NeededItem - 1).
  int Colour() const { return neededItem - 1; }

  int32_t role = 0;
  int32_t neededItem = 0;
  int32_t remaining = 0, neededCount = 0;
  M3AppearFade appear;
  bool vanishing = false;
  double vanishFade = 1.0;
  int32_t linkX = -1, linkY = -1;
  bool collecting = false, complete = false;
  int32_t collected = 0;
  double lockFade = 1.0;
  std::vector<std::unique_ptr<CSplineFlyer>> flights;

 private:
  void UpdateLink(double dt);
  void UpdateFlights(double dt);
  void RenderStump(double alpha) const;
  bool unlockedSoundPlayed_ = false;
};

void M3RegisterStumpItem();
