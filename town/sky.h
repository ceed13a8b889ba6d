#pragma once
// The night sky of the town: stars that rise on wide arcs around a point below the screen, fading in
// as they start, one more every half second or so. One sky is hosted by two Special elements of the
// town picture, so it moves only once per value of the game clock however often it is updated.
#include <array>
#include <memory>

#include "gui/special_pictures_set.h"

class CTextureInfo;

struct CSkyStar {
  double MaxAlpha = 0;
  double Timer = 0;  // seconds since it appeared
  double Angle = 0;  // radians, its own turn
  double Scale = 1;
  double Radius = 0;  // pixels from the centre of its arc
  double Alpha = 1;
  double TrackAngle = 0;  // radians, its place on the arc
  double x = 0, y = 0;
};

class CSky : public CSpecialPicturesSet {
 public:
  static constexpr int kMaxStars = 800;
  static constexpr double kStarLife = 250.0;  // seconds
  static constexpr const char* kStarsFile = "graph\\city\\stars.xml";
  static constexpr const char* kStarPicture = "graph\\particles\\010.png";

  CSky();
  ~CSky() override;

  // Fetches the star picture, reads the stars of "graph\city\stars.xml" (none when it is missing) and
  // moves them once.
  void Load();
  // Only the host's alpha is used.
  void Render(double x, double y, double alpha, double scale, double angle) override;
  void Update(double dt) override;

  // Puts the star into the first free slot; false, and the star dropped, when every slot is taken.
  bool AddStar(const CSkyStar& star);

  // State, for tests.
  int StarCount() const;
  const CSkyStar* Star(int slot) const { return slot >= 0 && slot < kMaxStars ? stars_[slot].get() : nullptr; }
  double SpawnClock() const { return spawnClock_; }
  double NextSpawn() const { return nextSpawn_; }
  bool Moving() const { return moving_; }

 private:
  void SpawnDue();
  void Move(CSkyStar& s) const;

  std::array<std::unique_ptr<CSkyStar>, kMaxStars> stars_;
  CTextureInfo* picture_ = nullptr;
  double spawnClock_ = 0, nextSpawn_ = 0;
  bool moving_ = false;
  double lastClock_ = -1;
};
