#pragma once
// The change-player dialog ("dialogs\change_name.xml"): five rows of player names that scroll, a
// selection, a new player, deletion with confirmation, and the cannot-delete and already-a-name
// notices. Reports 172 to its owner when it has faded out; Changed() then says whether the root screen
// must be rebuilt.
#include <array>
#include <memory>
#include <string>

#include "gui/message.h"

class CPicturesSet;
class CEnterName;

class CChangeName : public CMessage {
 public:
  CChangeName();
  ~CChangeName() override;

  void Open(CMessage* owner);
  void OnKey(int key, int chr);
  void Update(double dt);
  void OnMessage(int message, CPicturesSet* sender) override;
  void FillList();

  bool Changed() const { return changed_; }
  int firstRow() const { return firstRow_; }
  int selected() const { return selected_; }
  const std::array<int, 5>& rowProfiles() const { return rowProfiles_; }
  CPicturesSet* mainSet() const { return main_.get(); }
  CPicturesSet* confirmSet() const { return confirm_.get(); }
  CPicturesSet* noticeSet() const { return notice_.get(); }
  CEnterName* newName() const { return newName_.get(); }

  static constexpr const char* kFile = "dialogs\\change_name.xml";
  static constexpr const char* kConfirmFile = "dialogs\\confirm_delete.xml";
  static constexpr const char* kCannotDeleteFile = "dialogs\\cannot_delete.xml";
  static constexpr const char* kAlreadyNameFile = "dialogs\\already_name.xml";

 private:
  void OnMainMessage(int message);
  void OnConfirmMessage(int message);
  void OnNoticeMessage(int message);
  // The new-name form has faded out: its name is added unless a player has it already.
  void OnNewName();
  // Fades one of the sets out once; its end arrives as 10000 (at once for a fade of no time).
  void Close(CPicturesSet* set);

  std::unique_ptr<CPicturesSet> main_;
  std::unique_ptr<CPicturesSet> confirm_;
  std::unique_ptr<CEnterName> newName_;
  std::unique_ptr<CPicturesSet> notice_;
  CMessage* owner_ = nullptr;
  int firstRow_ = 0;
  int selected_ = 0;
  std::array<int, 5> rowProfiles_{-1, -1, -1, -1, -1};
  std::string nameAtOpen_;
  bool deleted_ = false;
  bool changed_ = false;
  // Sets fading out: their buttons are over.
  bool closing_ = false;
  bool confirmClosing_ = false;
  bool noticeClosing_ = false;
};
