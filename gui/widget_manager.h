#pragma once
// Owner of the main widget window, of the windows replaced during a frame (deleted at its end) and of the
// stack of modal windows; the frame callback hands it the input and the update.
#include <memory>
#include <vector>

#include "engine/qor_types.h"
#include "gui/widget_main_wnd.h"
#include "gui/widget_modal_wnd.h"
#include "media/render_list.h"

class CGUICommandSink;

class CWidgetManager : public CRenderable {
 public:
  CWidgetManager();
  // Deletes a closed top modal window, closes and deletes the rest.
  ~CWidgetManager() override;

  // The render-list operation: clears the hold flag and the transition timer while a transition runs.
  void Render(unsigned layer, unsigned param) override;
  virtual void EndTransition();
  virtual void Reserved() {}

  // Retires the current main window, makes a new one current and loads it; the sink is stored only on
  // success. The new window stays current either way. holdRequested is always set false.
  bool OpenMainWindow(const char* file, CGUICommandSink* sink, bool* holdRequested = nullptr);
  // Retires the current main window and installs this one (a window loaded by its caller).
  void SetMainWindow(std::unique_ptr<CWidgetMainWnd> wnd);
  // Moves the main window to the retired list; no main window until the next one is set.
  void RetireMainWindow();
  CWidgetMainWnd* MainWindow() const { return main_.get(); }

  // Pushes a modal window (opening); it is adopted and becomes the top.
  void PushModalWindow(std::unique_ptr<CWidgetModalWnd> wnd);
  size_t ModalCount() const { return modals_.size(); }
  CWidgetModalWnd* TopModal() const { return modals_.empty() ? nullptr : modals_.back().get(); }
  size_t RetiredCount() const { return retired_.size(); }

  // True when a window took the event (a top modal window that is still fading swallows it). Runs the
  // deferred deletions (gui/deferred_delete.h) once its walk is over.
  bool OnInput(const InputEvent& e);
  // The modal windows (the last as top), then the main window's widgets, active only without modals;
  // then the deferred deletions, as OnInput.
  void Update(float dt);

  // End of frame, in this order: the top modal window once closed; every retired window; the fades.
  void PopClosedModal();
  void DeleteRetiredWindows();
  void UpdateModalFades();

  // After a video-mode change: every modal window, then the main window.
  void Relayout();
  // At shutdown: modal windows from the top (at most 100), the retired windows, the main window.
  // Pending deferred deletions are run before and after.
  void CloseAll();

  // Window-change transition: nothing in the game starts one, but the state is kept and honoured.
  void StartTransition();
  void HoldTransition() { hold_ = true; }
  bool TransitionRunning() const { return transition_; }

 private:
  void EndWalk();

  bool hold_ = false;
  bool transition_ = false;
  double transitionTimer_ = 0;
  std::unique_ptr<CWidgetMainWnd> main_;
  std::vector<std::unique_ptr<CWidgetModalWnd>> modals_;  // last = top
  std::vector<std::unique_ptr<CWidgetMainWnd>> retired_;
  int walking_ = 0;  // inside OnInput or Update: windows are not deleted
};

// The process-wide manager; the program's entry creates it after the render list.
extern CWidgetManager* g_widgetManager;
