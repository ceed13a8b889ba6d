#pragma once
// The small board effect for anything that breaks (walls, boxes, stones, leaves, bombs, bottles,
// chains, coin locks): up to ten picture fragments that fly outwards, fall, spin and fade. The board
// keeps bursts in its small-effect list, updates and draws them, and deletes one once it is finished.
#include <cstdint>

class CTextureInfo;

// A board resource: pictures with their pixel offsets from the broken thing's top-left corner. The first
// entry without a picture ends the set.
struct M3FragmentSet {
  static constexpr int kMaxEntries = 10;
  struct Entry {
    CTextureInfo* picture = nullptr;  // the resource manager's, not owned
    int32_t offsetX = 0, offsetY = 0;
  };
  Entry entries[kMaxEntries];

  // Fills the set from the numbered pictures pattern % 1, % 2, ... (one %d in the pattern), `count`
  // of them (at most ten), at the given offsets (null: all at 0, 0). Loading stops at the first picture
  // that does not load, so a missing first picture leaves an empty set.
  void Load(const char* pattern, int count, const int32_t (*offsets)[2] = nullptr);
  // Entries before the first without a picture.
  int Count() const;
};

class FragmentBurst {
 public:
  static constexpr int kMaxFragments = M3FragmentSet::kMaxEntries;
  static constexpr double kGravity = 500.0;

  // A burst for something whose top-left corner is (x, y); the fragments scatter from the centre of a
  // cell there. The cell size comes from the current board (64 x 64 without one). A null set gives an
  // empty burst, which finishes at its first update.
  FragmentBurst(double x, double y, const M3FragmentSet* set);
  FragmentBurst(double x, double y, const M3FragmentSet* set, int cellW, int cellH);

  void Update(double dt);
  void Render() const;

  struct Fragment {
    double x = 0, y = 0, angle = 0;
    double spin = 0;  // rad/s
    double launchSpeed = 0, direction = 0, push = 0;
    double vx = 0, vy = 0, ax = 0, ay = 0;
    double fadeStart = 0, fadeEnd = 0;
  };
  // Opacity of fragment i at the current time: 1 before its fade, then down to 0.
  double Opacity(int i) const;

  bool finished = false;
  double gravity = kGravity;
  double time = 0;
  const M3FragmentSet* set = nullptr;  // not owned
  int32_t count = 0;
  Fragment fragments[kMaxFragments];
};
