/*
 * Runs a dialog made of a main picture set that can have a delete question, a notice and a name
 * form over it. OnMessage routes by sender, so one number can mean different buttons in different
 * sets, and the form is known by its null sender. Player changes go straight to g_profileManager;
 * FillList must follow a change of list, scroll position or selection, because clicks are looked
 * up in the rowProfiles_ it rebuilds. Closing takes two steps: Close starts a fade, and the
 * faded-out message then releases the set or, for the main one, tells the owner.
 */
#include "app/change_name.h"

#include <algorithm>

#include "app/enter_name.h"
#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_message.h"
#include "shell/game_screen.h"
#include "shell/profile_manager.h"

namespace {

// Row r uses text element 10 + r and click element 20 + r, so five rows take 10 to 14 and 20 to
// 24. rowProfiles_ has a fixed size of five and must change together with this.
constexpr int kRows = 5;
constexpr int kFirstRowText = 10;
constexpr int kFirstRowClick = 20;
constexpr size_t kLongName = 10;  // longer names are listed smaller
constexpr double kLongNameScale = 0.85;

// Main set.
constexpr int kOk = 1;
constexpr int kClose = 2;
constexpr int kNew = 3;
constexpr int kDelete = 4;
constexpr int kUp = 5;
constexpr int kDown = 6;
// Confirm set and notices.
constexpr int kYes = 1;
constexpr int kNo = 2;
constexpr int kNoticeClose = 2;
constexpr int kConfirmText = 10;

// Without a manager the count is 0, so the range checks on selected_ fail before code that uses
// g_profileManager directly.
int Count() { return g_profileManager ? g_profileManager->ProfileCount() : 0; }
int ActiveIndex() { return g_profileManager ? g_profileManager->ActiveIndex() : -1; }

std::string NameAt(int index) { return g_profileManager ? g_profileManager->NameAt(index) : std::string(); }

// Opens a dialog file over the others and fades it in; a file that cannot be read gives an empty set,
// which closes itself once shown.
std::unique_ptr<CPicturesSet> OpenSet(CMessage* owner, const char* file) {
  auto set = std::make_unique<CPicturesSet>(owner, 0);
  if (!set->Load(file) && g_qor) g_qor->System_Log("Dialog '%s' could not be read\n", file);
  set->FadeIn(-1);
  return set;
}

}  // namespace

CChangeName::CChangeName() = default;

// Defined here because the header only forward-declares the set and form types, and unique_ptr
// needs them complete to delete them.
CChangeName::~CChangeName() {
  main_.reset();
  newName_.reset();
  notice_.reset();
  confirm_.reset();
}

void CChangeName::Open(CMessage* owner) {
  owner_ = owner;
  // A store with players but none active (never so after its own load) gets the first one, as its
  // load would give it.
  if (g_profileManager && Count() > 0 && (ActiveIndex() < 0 || ActiveIndex() >= Count()))
    g_profileManager->SetActive(0);
  main_ = OpenSet(this, kFile);
  firstRow_ = 0;
  selected_ = ActiveIndex();
  // Scrolls just far enough to put the active player on the last row: with index 7 the list starts
  // at 3 and shows 3 to 7.
  if (selected_ > kRows - 1) firstRow_ = selected_ - (kRows - 1);
  nameAtOpen_ = g_profileManager ? g_profileManager->GetName() : std::string();
  deleted_ = false;
  changed_ = false;
  closing_ = false;
  FillList();
}

void CChangeName::OnKey(int key, int chr) {
  if (newName_) newName_->OnChar(key, chr);
}

void CChangeName::Update(double dt) {
  if (newName_) newName_->Update(dt);
}

void CChangeName::FillList() {
  if (!main_) return;
  // Blanking first keeps old names and indices out of rows past the end of a short list. Their
  // click elements stay visible, but the -1 makes OnMainMessage ignore them.
  for (int r = 0; r < kRows; ++r) {
    main_->SetText(kFirstRowText + r, " ");
    main_->SetVisible(kFirstRowClick + r, true);
    rowProfiles_[r] = -1;
  }
  const int count = Count();
  for (int k = 0; k < kRows && firstRow_ + k < count; ++k) {
    const int index = firstRow_ + k;
    const std::string name = NameAt(index);
    main_->SetText(kFirstRowText + k, name.c_str());
    main_->SetScale(kFirstRowText + k, name.size() > kLongName ? kLongNameScale : 1.0);
    // The selected row takes no click.
    main_->SetVisible(kFirstRowClick + k, index != selected_);
    if (index != selected_) rowProfiles_[k] = index;
  }
  main_->SetVisible(kUp, firstRow_ > 0);
  // With 7 players the last start is 2, showing 2 to 6; with five or fewer the difference is not
  // positive and the arrow stays hidden.
  main_->SetVisible(kDown, firstRow_ < count - kRows);
}

void CChangeName::OnMessage(int message, CPicturesSet* sender) {
  if (message == kPicturesSetFadedIn) {
    if (sender && sender->ElementCount() == 0) Close(sender);  // nothing to click
    return;
  }
  // The null check on sender matters: get() is also null for a set that is not open, so a message
  // without a sender would match it.
  if (sender && sender == main_.get())
    OnMainMessage(message);
  else if (sender && sender == confirm_.get())
    OnConfirmMessage(message);
  else if (sender && sender == notice_.get())
    OnNoticeMessage(message);
  else if (!sender && message == kMsgFirstNameDone && newName_)
    OnNewName();
}

void CChangeName::OnMainMessage(int message) {
  const int count = Count();
  const bool selectedValid = selected_ >= 0 && selected_ < count;
  switch (message) {
    case kOk:
      if (closing_) break;
      // Picking a row only moves selected_; the store's active player follows here, on OK.
      if (selectedValid) g_profileManager->SetActive(selected_);
      Close(main_.get());
      break;
    case kClose:
      if (!closing_) Close(main_.get());
      break;
    case kNew:
      if (newName_ || closing_) break;
      newName_ = std::make_unique<CEnterName>();
      newName_->set_done(false);
      newName_->Open(this, false);
      break;
    case kDelete:
      if (!selectedValid || confirm_ || notice_ || closing_) break;
      // The last player is kept: a notice opens instead of the question, and OnConfirmMessage
      // checks the count again before deleting.
      if (count == 1) {
        noticeClosing_ = false;
        notice_ = OpenSet(this, kCannotDeleteFile);
      } else {
        confirmClosing_ = false;
        confirm_ = OpenSet(this, kConfirmFile);
        confirm_->SetText(kConfirmText, NameAt(selected_).c_str());
      }
      break;
    case kUp:
      if (firstRow_ > 0) --firstRow_;
      FillList();
      break;
    case kDown:
      if (firstRow_ < count - kRows) ++firstRow_;
      FillList();
      break;
    case kPicturesSetFadedOut:
      // Computed before the owner is told, since the owner may read Changed() within that call. A
      // deletion counts even when the active name is the same as at opening.
      changed_ = deleted_ || (g_profileManager ? g_profileManager->GetName() : std::string()) != nameAtOpen_;
      if (owner_) owner_->OnMessage(kMsgChangeNameClosed, nullptr);  // may delete this dialog
      break;
    default:
      if (message >= kFirstRowClick && message < kFirstRowClick + kRows) {
        const int index = rowProfiles_[message - kFirstRowClick];
        if (index == -1) break;
        selected_ = index;
        FillList();
      }
      break;
  }
}

void CChangeName::OnConfirmMessage(int message) {
  switch (message) {
    case kYes: {
      const int count = Count();
      // A second Yes during the fade also ends up here, and Close then ignores it.
      if (confirmClosing_ || selected_ < 0 || selected_ >= count || count < 2) {
        Close(confirm_.get());
        break;
      }
      // The one before takes the deleted player's place as the active one (the next one at the top).
      const int active = ActiveIndex();
      // Done before the deletion, as an index below the deleted one keeps its meaning: deleting
      // active player 2 makes 1 active.
      if (selected_ == active && active > 0) g_profileManager->SetActive(active - 1);
      g_profileManager->DeleteProfile(selected_);
      // The same index now names the following player; if the last one went, as 3 out of 0 to 3,
      // it is clamped to 2.
      selected_ = std::min(selected_, Count() - 1);
      firstRow_ = std::max(0, selected_ - (kRows - 1));
      FillList();
      deleted_ = true;
      Close(confirm_.get());
      break;
    }
    case kNo:
      Close(confirm_.get());
      break;
    case kPicturesSetFadedOut:
      // Its own call chain is still running.
      DeleteLater(std::move(confirm_));
      confirmClosing_ = false;
      break;
    default:
      break;
  }
}

void CChangeName::OnNoticeMessage(int message) {
  if (message == kNoticeClose) {
    Close(notice_.get());
  } else if (message == kPicturesSetFadedOut) {
    DeleteLater(std::move(notice_));
    noticeClosing_ = false;
  }
}

void CChangeName::OnNewName() {
  // The form is inside its own set's call chain: it goes at the end of the frame.
  std::unique_ptr<CEnterName> form = std::move(newName_);
  // A cancelled form leaves done() false and is only released.
  if (form->done()) {
    const std::string name = form->Name();
    if (g_profileManager && g_profileManager->NameExists(name)) {
      if (notice_) DeleteLater(std::move(notice_));
      // The replaced notice may have been fading; a flag left set would stop Close from ever
      // fading the new one.
      noticeClosing_ = false;
      notice_ = OpenSet(this, kAlreadyNameFile);
    } else if (g_profileManager && g_profileManager->AddProfile(name, 0) >= 0) {
      // Takes the new player to be last in the list. It is selected, but becomes active only on
      // OK.
      selected_ = Count() - 1;
      firstRow_ = std::max(0, selected_ - (kRows - 1));
      FillList();
    }
  }
  DeleteLater(std::move(form));
}

// A set that is not one of the three, or is already fading, is left alone. When the fade ends at
// once this re-enters OnMessage, and for the main set the owner may then delete the dialog, so
// callers must not touch members afterwards.
void CChangeName::Close(CPicturesSet* set) {
  bool* closing = nullptr;
  if (!set) return;
  if (set == main_.get())
    closing = &closing_;
  else if (set == confirm_.get())
    closing = &confirmClosing_;
  else if (set == notice_.get())
    closing = &noticeClosing_;
  if (!closing || *closing) return;
  *closing = true;
  set->FadeOut(-1);
  // A fade of no time (or from nothing shown yet) never reports its end: it has ended now.
  if (set->FadeValue() <= 0) OnMessage(kPicturesSetFadedOut, set);
}
