#pragma once
// The logo screen: the pictures of the "logo" folder, each faded in, held and faded out, then the
// publisher picture; a click on a shown picture or Escape after the first fade-in ends it.
#include <string>
#include <vector>

#include "gui/gui_command_sink.h"
#include "gui/widget.h"

class CTextureInfo;

class CLogoWidget : public CWidget {
 public:
  enum State {
    kLogoIn = 0,
    kLogoShown = 1,
    kLogoOut = 2,
    kPublisherIn = 3,
    kPublisherShown = 4,
    kPublisherOut = 5,
    kOver = 6
  };
  struct Logo {
    std::string name;  // "logo\" + file name
    CTextureInfo* picture = nullptr;
  };

  // Widget id 100, layer 100, over the logical screen.
  CLogoWidget();
  // Unloads every logo picture and the publisher picture.
  ~CLogoWidget() override;

  // The loose files "logo\*.png", then "logo\*.jpg", of the program folder that load as pictures,
  // sorted by name (byte order).
  void CollectLogos();
  // The publisher picture; null (a white screen) when it is missing.
  void LoadPublisher();
  // State 0 with logos, else straight to the publisher picture.
  void Begin();

  void OnLButtonDown(double x, double y) override;
  void Update(float dt, bool active) override;
  void Render() override;

  int state() const { return state_; }
  double alpha() const { return alpha_; }
  int logoIndex() const { return logoIndex_; }
  const std::vector<Logo>& logos() const { return logos_; }

  static constexpr const char* kPublisherFile = "graph\\logo\\QEL_Logo.jpg";

 private:
  void Enter(int state);
  void Finish();

  double alpha_ = 0;
  double timer_ = 0;
  int state_ = kLogoIn;
  int logoIndex_ = 0;
  CTextureInfo* publisher_ = nullptr;
  std::vector<Logo> logos_;
};

class CLogoGUI : public CGUICommandSink {
 public:
  // Opens "dialogs\logogui.txt" as the main window with the logo widget in it. When the window file
  // cannot be read the logo screen is skipped (running stays false), so start-up goes on.
  bool Start();
  void OnCommand(int windowId, int widgetId, int param, CWidgetWnd* wnd) override;

  bool running = false;  // set while the logo window is open

  static constexpr const char* kWindowFile = "dialogs\\logogui.txt";
};
