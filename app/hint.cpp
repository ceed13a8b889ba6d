#include "app/hint.h"

#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"

CHint::CHint() = default;

CHint::~CHint() { set_.reset(); }

void CHint::Show(CMessage* owner, const std::string& file, int mode) {
  if (g_qor) g_qor->System_Log("hint %s creating", file.c_str());
  mode_ = mode;
  owner_ = owner;
  if (set_) DeleteLater(std::move(set_));
  set_ = std::make_unique<CPicturesSet>(this, kLayer);
  set_->Load(file.c_str());
  if (mode_ == 0) set_->AddTouch(kCloseId, -kTouchReach, -kTouchReach, kTouchReach, kTouchReach);
  set_->FadeIn(-1);
  appear_ = g_soundManager ? g_soundManager->GetSample(kAppearSample) : nullptr;
  if (mode_ == 0) PlaySample(appear_, 0, -1);
  fileName_ = file;
}

void CHint::Hide() {
  if (set_) set_->FadeOut(-1);
}

void CHint::OnMessage(int message, CPicturesSet* sender) {
  if (!set_ || sender != set_.get()) return;
  if (message == kCloseId) {
    // A click that came with the pop-up (or right after it) is not taken as having read it.
    if (set_->TotalTime() > kClickDelay) set_->FadeOut(-1);
  } else if (message == kMsgSetFadedOut) {
    const int closed = mode_ == 2 ? kMsgHintClosed2 : mode_ == 1 ? kMsgHintClosed1 : kMsgHintClosed0;
    // The owner deletes the hint on this message: nothing of it may run after this.
    if (owner_) owner_->OnMessage(closed, nullptr);
  }
}
