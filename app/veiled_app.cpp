#include "app/veiled_app.h"

#include "app/game.h"
#include "engine/message_box.h"
#include "engine/program_control.h"
#include "media/sound_manager.h"

CVeiledApp* g_app = nullptr;

namespace {
constexpr const char* kDataMissingText =
    "The game's data is missing or damaged. Please reinstall the game.";
}  // namespace

void CVeiledApp::CSoundVolumeSetter::Update(float) {
  // Music and effect volumes go to 0, then 1, then the settings' values; then the setter leaves the
  // list, so it runs exactly once.
  g_soundManager->ApplyVolumes(0, 0);
  g_soundManager->ApplyVolumes(1, 1);
  g_soundManager->ApplyVolumesFromSettings();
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
        g_soundManager->ApplyVolumesFromSettings();
        // Without the game window (no "data.bin" and no loose files, or a damaged one) nothing could
        // ever be shown: the player is told and the program ends.
        if (!CGame::Create()) {
          dataMissing_ = true;
          ShowErrorBox(kDataMissingText, "Mirrowvale");
          PostQuit();
        }
      }
      break;
    default:
      break;
  }
  return false;
}
