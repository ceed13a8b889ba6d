/*
 * Drives one picture set through its life and logs what it reports. The constructor loads the set,
 * starts its fade-in and shows it. From then on the set calls OnMessage, which logs the number,
 * writes a status line back into the set and starts the fade-out on the quit id. The faded-out
 * message ends the set's life, after which set_ is null and later messages are only logged.
 */
#include "gui/pictures_set_test_screen.h"

#include <cstdio>

#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_message.h"

CPicturesSetTestScreen::CPicturesSetTestScreen(const char* file) {
  set_ = new CPicturesSet(this);
  // A failed load is only recorded in loaded_; the set stays, and the calls below still run on it.
  loaded_ = set_->Load(file);
  set_->FadeIn(-1);
  set_->Show(0.6);
}

CPicturesSetTestScreen::~CPicturesSetTestScreen() { delete set_; }

void CPicturesSetTestScreen::OnMessage(int message, CPicturesSet* sender) {
  // Logged before the sender check, so Summary also names messages that came from another sender
  // or after set_ was cleared.
  messages_.push_back(message);
  if (!set_ || sender != set_) return;
  char line[128];
  switch (message) {
    case kPicturesSetFadedIn:
      std::snprintf(line, sizeof line, "Faded in: click something.");
      break;
    case kPicturesSetFadedOut:
      // Deleting from inside the set's own call: the deletion waits for the end of the frame's walks.
      DeleteLater(set_);
      // Cleared because the pending deletion now owns the set; the destructor then deletes null,
      // which does nothing.
      set_ = nullptr;
      return;
    case kQuitButton:
      set_->FadeOut(-1);
      std::snprintf(line, sizeof line, "Quit (id 2): fading out.");
      break;
    case 7:
      std::snprintf(line, sizeof line, "Check box (id 7): %s.", set_->IsChecked(7) ? "on" : "off");
      break;
    case 8:
      std::snprintf(line, sizeof line, "Slider (id 8): %.2f.", set_->GetSliderValue(8));
      break;
    default:
      std::snprintf(line, sizeof line, "Element %d used.", message);
      break;
  }
  status_ = line;
  set_->SetText(kStatusText, status_.c_str());
}

std::string CPicturesSetTestScreen::Summary() const {
  std::string s = loaded_ ? "picture set: loaded, messages" : "picture set: failed to load, messages";
  for (int m : messages_) s += " " + std::to_string(m);
  return s;
}
