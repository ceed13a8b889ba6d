#pragma once
// The name form: the first player's name on a fresh user folder ("dialogs\first_name.xml") or a new
// player's name inside the change-player dialog ("dialogs\new_name.xml"). The name is typed into text
// element 10 with a blinking caret and starts as the store's default name.
#include <memory>
#include <string>

#include "gui/message.h"

class CPicturesSet;

class CEnterName : public CMessage {
 public:
  CEnterName();
  ~CEnterName() override;

  // Loads the first-name form when first is set, else the new-name form, and fades it in.
  void Open(CMessage* owner, bool first);
  // A key down: engine key code and character.
  void OnChar(int key, int chr);
  // 1 confirms, 2 cancels; when the set has faded out the owner hears 173.
  void OnMessage(int message, CPicturesSet* sender) override;
  // The caret, and element 10 centred on the name.
  void Update(double dt);

  const std::string& Name() const { return name_; }
  const std::string& DisplayText() const { return display_; }
  bool done() const { return done_; }
  void set_done(bool d) { done_ = d; }
  bool fresh() const { return fresh_; }
  CPicturesSet* picturesSet() const { return set_.get(); }

  static constexpr const char* kFirstNameFile = "dialogs\\first_name.xml";
  static constexpr const char* kNewNameFile = "dialogs\\new_name.xml";
  static constexpr size_t kMaxTyped = 12;

 private:
  // Confirms a non-empty name and closes.
  void Confirm();
  // Fades the form out once; the owner hears 173 at the end.
  void Close();
  // The display text (name and caret) in element 10, centred on the name.
  void ShowName();

  std::unique_ptr<CPicturesSet> set_;
  CMessage* owner_ = nullptr;
  std::string name_;
  std::string display_;  // name + caret; element 10 shows it directly
  bool done_ = false;
  bool fresh_ = false;
  double caretTimer_ = 0;
  bool closing_ = false;  // confirmed or cancelled: keys and buttons are over
};
