#pragma once
// What the screens may ask of the town without knowing it: the town element a level unlocks and how far
// the next one is. The town registers itself while it exists.

class CTownProgress {
 public:
  // The 1-based town step tied to this sequence position; 0 when none or the profile is completed.
  virtual int ElementForLevel(int position) const = 0;
  // The levels still to win before the next town element.
  virtual int LevelsToNextElement() const = 0;

 protected:
  ~CTownProgress() = default;
};

// The town of the current root screen; null when none.
extern CTownProgress* g_townProgress;
