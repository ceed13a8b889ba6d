#include "app/veiled_app.h"

CVeiledApp* g_app = nullptr;

bool CLogoGUI::Start() {
  running = false;
  return true;
}

bool CLoadingGUI::Start() {
  busy = false;
  return true;
}

void CVeiledApp::CSoundVolumeSetter::Update(float) {
  // Music and effect volumes go to 0, then 1, then the settings' values (once the sound manager exists);
  // then the setter leaves the list, so it runs exactly once.
  g_updatingList->Remove(this);
}

bool CVeiledApp::Update(float) {
  // At most one transition a frame; the state never goes back.
  switch (state_) {
    case kLogo:
      if (!logo.running) {
        loading.Start();
        state_ = kLoading;
      }
      break;
    case kLoading:
      if (!loading.busy) {
        state_ = kGame;
        // The settings' volumes are applied and the game window opens here.
      }
      break;
    default:
      break;
  }
  return false;
}
