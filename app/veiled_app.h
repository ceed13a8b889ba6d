#pragma once
// The application object: runs the start-up states (logo, loading, game) once per frame.

#include "app/loading_gui.h"
#include "app/logo_gui.h"
#include "gui/gui_command_sink.h"
#include "media/updating_list.h"

// The game window's command sink: the root screen handles everything itself.
class CGameGUI : public CGUICommandSink {
 public:
  void OnCommand(int, int, int, CWidgetWnd*) override {}
};

class CVeiledApp {
 public:
  enum State { kLogo = 0, kLoading = 1, kGame = 5 };

  // Applies the settings' volumes once, on the first frame after start-up.
  class CSoundVolumeSetter : public CUpdatingObject {
   public:
    void Update(float dt) override;
  };

  // The start-up state machine; returns false.
  bool Update(float dt);
  int State() const { return state_; }
  // The game window could not be opened: the player was told and the program is ending.
  bool DataMissing() const { return dataMissing_; }

  CSoundVolumeSetter volumeSetter;
  CLogoGUI logo;
  CGameGUI game;
  CLoadingGUI loading;

 private:
  int state_ = kLogo;
  bool dataMissing_ = false;
};

extern CVeiledApp* g_app;
