#pragma once
// The loading screen: preloads every entry of "reslist.xml", one a frame, shows the progress on the
// loading picture set and, once done, waits for a click.
#include <memory>

#include "gui/gui_command_sink.h"
#include "gui/widget.h"

class CPicturesSet;
class CSoundSample;
class TiXmlDocument;
class TiXmlElement;

class CLoadingScreenWidget : public CWidget {
 public:
  CLoadingScreenWidget();
  ~CLoadingScreenWidget() override;

  // Fonts, volumes and the menu music; the picture set; the list. Always true (a missing list or
  // picture set leaves nothing to load or to draw).
  bool Init();

  void OnLButtonDown(double x, double y) override;
  void Update(float dt, bool active) override;
  void Render() override {}  // the picture set draws the screen

  bool done() const { return done_; }
  double progress() const { return progress_; }
  double clickDelay() const { return clickDelay_; }
  int totalWeight() const { return total_; }
  int loadedWeight() const { return loaded_; }
  CPicturesSet* picturesSet() const { return set_.get(); }

  static constexpr const char* kListFile = "reslist.xml";
  static constexpr const char* kPicturesFile = "graph\\loading\\loading.xml";
  static constexpr int kElementBack = 20;
  static constexpr int kElementPrompt = 21;
  static constexpr int kElementBar = 22;

 private:
  // Loads what one list element names.
  static void LoadEntry(const TiXmlElement& e);
  void Finish();

  double clickDelay_ = 0;
  bool done_ = false;
  double progress_ = 0;
  int total_ = 1;
  int loaded_ = 0;
  std::unique_ptr<TiXmlDocument> doc_;
  const TiXmlElement* current_ = nullptr;
  std::unique_ptr<CPicturesSet> set_;
};

class CLoadingGUI : public CGUICommandSink {
 public:
  // Opens "dialogs\loading.txt" with the loading widget. When the window file cannot be read the
  // screen is skipped: the fonts, volumes and menu music are still set up, busy goes false and the
  // result is false.
  bool Start();
  void OnCommand(int windowId, int widgetId, int param, CWidgetWnd* wnd) override;

  bool busy = false;  // set while loading runs
  CSoundSample* clickSample = nullptr;

  static constexpr const char* kWindowFile = "dialogs\\loading.txt";
};
