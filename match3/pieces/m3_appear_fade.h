#pragma once
// The fade-in that the stone, leaf, box and stump share: hidden for 0.3 s after they are made, then in
// over 0.7 s; they fade out with the board's closing scatter and dim with a pause banner.
class CM3;

struct M3AppearFade {
  bool appearing = true;
  double time = 0;

  static constexpr double kDuration = 1.0;

  // Adds dt; the fade is over after a second.
  void Update(double dt);
  // The piece's opacity now on `board` (null: the fade alone).
  double Opacity(const CM3* board) const;
};
