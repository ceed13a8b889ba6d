#pragma once
// One record of the board's effect list (flying tile-collected effects, bomb sparks, bonus flights):
// updated, drawn and freed by the board.
class CM3BoardEffect {
 public:
  virtual ~CM3BoardEffect() = default;
  // False once the effect has ended; the board then deletes it.
  virtual bool Update(double dt) = 0;
  virtual void Render(int layer) = 0;
};
