#include "app/enter_name.h"

#include <string_view>

#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_message.h"
#include "media/font.h"
#include "shell/game_screen.h"
#include "shell/profile_manager.h"

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyDelete = 46;
constexpr int kKeyMinus = 189;
constexpr int kKeyFullStop = 190;
constexpr int kNameText = 10;
constexpr int kConfirm = 1;
constexpr int kCancel = 2;
// The name is centred on this x (before the set's offset), at this y.
constexpr double kCentreX = 513;
constexpr double kTextY = 280;

bool IsLatinLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Letters and digits as the "C" locale classifies them, and a few marks.
bool Allowed(int c) {
  if (IsLatinLetter(c) || (c >= '0' && c <= '9')) return true;
  static constexpr std::string_view kMarks = "-!$ @&*+.";
  return c > 0 && c < 128 && kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

// A character the layout gives that is not allowed (another script, none at all) is taken from the key:
// the letter keys, minus and full stop.
int FromKey(int key, int chr) {
  int c = chr;
  if (key >= 'A' && key <= 'Z')
    c = key - 'A' + 'a';
  else if (key == kKeyMinus)
    c = '-';
  else if (key == kKeyFullStop)
    c = '.';
  if (IsLatinLetter(c) && g_qor && g_qor->Input_GetKeyState(kKeyShift)) c = c - 'a' + 'A';
  return c;
}

}  // namespace

CEnterName::CEnterName() = default;

// The set goes first: element 10 points into display_.
CEnterName::~CEnterName() { set_.reset(); }

void CEnterName::Open(CMessage* owner, bool first) {
  owner_ = owner;
  closing_ = false;
  set_ = std::make_unique<CPicturesSet>(this, 0);
  const char* file = first ? kFirstNameFile : kNewNameFile;
  if (!set_->Load(file) && g_qor) g_qor->System_Log("Name form '%s' could not be read\n", file);
  set_->FadeIn(-1);
  name_ = g_profileManager ? g_profileManager->DefaultName() : std::string();
  Update(0.1);
  fresh_ = true;
  caretTimer_ = 0;
}

void CEnterName::OnChar(int key, int chr) {
  if (closing_) return;                    // confirmed or cancelled: the fade-out runs
  if (chr < 0 && chr >= -128) chr += 256;  // a signed byte
  const int c = Allowed(chr) ? chr : FromKey(key, chr);
  if (key == kKeyBackspace || key == kKeyDelete) {
    if (!name_.empty()) {
      name_.pop_back();
      fresh_ = false;
    }
  } else if (key == kKeyEnter) {
    Confirm();
    return;
  } else if (Allowed(c)) {
    if (fresh_ && c != ' ')
      name_.clear();
    else if (name_.size() >= kMaxTyped)
      return;
    if (name_.empty() && c == ' ') return;
    name_.push_back(static_cast<char>(c));
    fresh_ = false;
  } else {
    return;
  }
  ShowName();
}

void CEnterName::OnMessage(int message, CPicturesSet* sender) {
  (void)sender;
  switch (message) {
    case kConfirm:
      Confirm();
      break;
    case kCancel:
      Close();
      break;
    case kPicturesSetFadedIn:
      // A form that could not be read has nothing to click: it closes itself once shown.
      if (set_ && set_->ElementCount() == 0) Close();
      break;
    case kPicturesSetFadedOut:
      if (owner_) owner_->OnMessage(kMsgFirstNameDone, nullptr);  // may delete this dialog
      break;
    default:
      break;
  }
}

void CEnterName::Update(double dt) {
  caretTimer_ += dt;
  if (caretTimer_ > 1.0) caretTimer_ = 0;
  ShowName();
}

void CEnterName::Confirm() {
  // A player needs a name: an emptied one is not taken.
  if (closing_ || name_.empty()) return;
  done_ = true;
  Close();
}

void CEnterName::Close() {
  if (closing_ || !set_) return;
  closing_ = true;
  set_->FadeOut(-1);
  // A fade of no time (or from nothing shown yet) never reports its end: it has ended now.
  if (set_->FadeValue() <= 0) OnMessage(kPicturesSetFadedOut, set_.get());
}

void CEnterName::ShowName() {
  display_ = name_;
  display_.push_back(caretTimer_ > 0.5 ? '_' : ' ');
  if (!set_) return;
  // The buffer may have moved: the element is pointed at it again.
  set_->SetTextPointer(kNameText, display_.c_str());
  const PictureElement* e = set_->FindElement(kNameText);
  if (!e || e->kind != PictureElementKind::Text || !e->font) return;
  const double w = e->font->GetStringWidth(name_.c_str(), 1.0);
  set_->SetPosition(kNameText, kCentreX - w / 2, kTextY);
}
