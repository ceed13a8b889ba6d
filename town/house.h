#pragma once
// The town behind the logo menu: one picture set ("graph\city\city.xml") whose elements show each town
// element before and after it is built, the build steps of "graph\city\changes.xml", and the build show
// after a won level (trails fly in, pictures swap with a burst and a short shake, a story may follow).
#include "gui/message.h"

class CHouse : public CMessage {
 public:
  CHouse();
  ~CHouse() override;

  // Loads the town set (layer 5, owned), hosts the sky, reads the steps and the effect descriptions.
  void Load(CMessage* owner);
  // Every frame, from the root screen.
  void Update(double dt);
  // Starts the build show of step k (1-based).
  void StartBuilding(int k);
  bool IsBuilding() const;
  // The 1-based step tied to this sequence position; 0 when none or the profile is completed.
  int ElementForLevel(int position) const;
  int LevelsToNextElement() const;
  // Shows the built state of every step for the active profile.
  void ApplyProgress();
  void OnMessage(int message, CPicturesSet* sender) override;
};

// The house of the current root screen; null when none.
extern CHouse* g_house;
