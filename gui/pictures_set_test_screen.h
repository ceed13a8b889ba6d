#pragma once
// The owner of the picture-set test screen ("test\test_set.xml"): shows the set in the current main
// window, writes what it hears into the status text and keeps every message, so that a headless run can
// click its elements and name the ids that came back. Quit (2) fades the set out; once faded out the set
// is deleted.
#include <memory>
#include <string>
#include <vector>

#include "gui/message.h"

class CPicturesSet;

class CPicturesSetTestScreen : public CMessage {
 public:
  static constexpr const char* kFile = "test\\test_set.xml";
  static constexpr int kStatusText = 40;
  static constexpr int kQuitButton = 2;

  // Loads the file into a new set, fades it in with its file's time and slides its elements in.
  explicit CPicturesSetTestScreen(const char* file = kFile);
  ~CPicturesSetTestScreen() override;
  CPicturesSetTestScreen(const CPicturesSetTestScreen&) = delete;
  CPicturesSetTestScreen& operator=(const CPicturesSetTestScreen&) = delete;

  void OnMessage(int message, CPicturesSet* sender) override;

  bool Loaded() const { return loaded_; }
  CPicturesSet* Set() const { return set_; }
  // Every message in order: element ids, 10000 and 10001.
  const std::vector<int>& Messages() const { return messages_; }
  // One line: "picture set: loaded, messages 10001 1 7" (or "picture set: failed to load").
  std::string Summary() const;

 private:
  CPicturesSet* set_ = nullptr;  // owned; deleted after its fade-out or with the screen
  bool loaded_ = false;
  std::vector<int> messages_;
  std::string status_;
};
