/*
 * Input goes to the top modal window, or to the main window when there is none, while updates
 * reach both. During such a walk walking_ keeps PopClosedModal and DeleteRetiredWindows from
 * deleting anything. A replaced main window moves to the retired list, so a widget can open
 * another window from its own handler and still return into a living object.
 */
#include "gui/widget_manager.h"

#include <utility>

#include "gui/deferred_delete.h"

CWidgetManager* g_widgetManager = nullptr;

namespace {

constexpr int kMaxModalsClosed = 100;
// Rounds of deleting retired windows: deleting one may retire another.
constexpr int kMaxRetireRounds = 100;

}  // namespace

CWidgetManager::CWidgetManager() = default;

CWidgetManager::~CWidgetManager() {
  PopClosedModal();
  while (!modals_.empty()) modals_.pop_back();
  retired_.clear();
  main_.reset();
}

void CWidgetManager::Render(unsigned, unsigned) {
  if (!transition_) return;
  hold_ = false;
  transitionTimer_ = 0;
}

void CWidgetManager::StartTransition() {
  transition_ = true;
  hold_ = false;
  transitionTimer_ = 0;
}

void CWidgetManager::EndTransition() {
  transition_ = false;
  hold_ = false;
  transitionTimer_ = 0;
}

bool CWidgetManager::OpenMainWindow(const char* file, CGUICommandSink* sink, bool* holdRequested) {
  transition_ = false;
  if (holdRequested) *holdRequested = false;
  SetMainWindow(std::make_unique<CWidgetMainWnd>());
  CWidgetMainWnd* wnd = main_.get();
  const bool ok = wnd->LoadFromFile(file);
  if (ok) wnd->sink = sink;
  return ok;
}

void CWidgetManager::SetMainWindow(std::unique_ptr<CWidgetMainWnd> wnd) {
  RetireMainWindow();
  main_ = std::move(wnd);
  if (main_) main_->SetManager(this);
}

void CWidgetManager::RetireMainWindow() {
  if (main_) retired_.push_back(std::move(main_));
}

void CWidgetManager::PushModalWindow(std::unique_ptr<CWidgetModalWnd> wnd) {
  if (wnd) modals_.push_back(std::move(wnd));
}

// Deletions scheduled during a walk run as soon as the outermost walk has returned, so an object that
// asked for its end is not walked by the next pass of the same frame.
void CWidgetManager::EndWalk() {
  if (--walking_ == 0) FlushDeferredDeletes();
}

bool CWidgetManager::OnInput(const InputEvent& e) {
  if (transition_) return false;
  if (!modals_.empty()) {
    CWidgetModalWnd* top = modals_.back().get();
    ++walking_;
    if (top->fullyOpen()) top->OnInput(e);
    EndWalk();
    return true;
  }
  CWidgetMainWnd* wnd = main_.get();
  if (!wnd) return false;
  ++walking_;
  wnd->OnInput(e);
  EndWalk();
  return true;
}

void CWidgetManager::Update(float dt) {
  if (transition_) {
    if (!hold_) transitionTimer_ += dt;
    if (transitionTimer_ >= (main_ ? main_->morphTime : 0.5)) EndTransition();
    return;
  }
  ++walking_;
  // Windows pushed during the pass are updated from the next one.
  const size_t n = modals_.size();
  // The fixed n leaves out windows pushed by an update, and the second test covers a stack that
  // has shrunk meanwhile.
  for (size_t i = 0; i < n && i < modals_.size(); ++i) modals_[i]->Update(dt, i + 1 == n);
  if (CWidgetMainWnd* wnd = main_.get()) wnd->UpdateWidgets(dt, modals_.empty());
  EndWalk();
}

void CWidgetManager::PopClosedModal() {
  // closed() turns true in UpdateModalFades, which comes later in the frame's order, so a dialog
  // whose fade ends in one frame is deleted at the end of the next.
  if (walking_ > 0 || modals_.empty() || !modals_.back()->closed()) return;
  // Taken off the stack before it is deleted, so code run by its destructor no longer finds it as
  // the top.
  std::unique_ptr<CWidgetModalWnd> top = std::move(modals_.back());
  modals_.pop_back();
  top.reset();
}

void CWidgetManager::DeleteRetiredWindows() {
  if (walking_ > 0) return;
  for (int round = 0; round < kMaxRetireRounds && !retired_.empty(); ++round) {
    std::vector<std::unique_ptr<CWidgetMainWnd>> batch;
    // Swapped out first, so a window retired by one of these destructors lands in the emptied list
    // and waits for the next round instead of changing the vector being cleared.
    batch.swap(retired_);
    batch.clear();  // each window closes itself (its widgets, its render entries) as it goes
  }
}

void CWidgetManager::UpdateModalFades() {
  const size_t n = modals_.size();
  if (n == 0) return;
  CWidgetModalWnd* top = modals_.back().get();
  top->UpdateFade(-1);
  top->SetBackdrop(n == 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    // The top was updated first because its alpha is read here: at 100 the open window just below
    // gets 155, so the two cross-fade. Deeper windows get -1 and keep their own alpha.
    modals_[i]->UpdateFade(i + 2 == n ? top->alpha() : -1);
    modals_[i]->SetBackdrop(i == 0);
  }
}

void CWidgetManager::Relayout() {
  for (size_t i = 0; i < modals_.size(); ++i) modals_[i]->Relayout();
  if (main_) main_->Relayout();
}

void CWidgetManager::CloseAll() {
  FlushDeferredDeletes();
  // The limit ends the loop even if each deletion pushes another window; what is left is dropped
  // by the clear below.
  for (int i = 0; i < kMaxModalsClosed && !modals_.empty(); ++i) {
    std::unique_ptr<CWidgetModalWnd> top = std::move(modals_.back());
    modals_.pop_back();
    top.reset();
  }
  modals_.clear();
  retired_.clear();
  main_.reset();
  FlushDeferredDeletes();
}
