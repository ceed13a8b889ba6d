#pragma once
// Helpers for picture-set tests: an owner that records what it hears (and may react), and pictures of a
// given size that need no engine.
#include <functional>
#include <memory>
#include <vector>

#include "gui/message.h"
#include "gui/pictures_set.h"
#include "media/texture_info.h"

namespace mvtest {

class RecordingOwner : public CMessage {
 public:
  void OnMessage(int message, CPicturesSet* sender) override {
    got.push_back(message);
    senders.push_back(sender);
    if (react) react(message, sender);
  }
  std::vector<int> got;
  std::vector<CPicturesSet*> senders;
  std::function<void(int, CPicturesSet*)> react;
};

// A picture record with a size and no texture: enough for hit rectangles and layout.
inline std::unique_ptr<CTextureInfo> SizedPicture(double w, double h) {
  auto t = std::make_unique<CTextureInfo>(0);
  t->width = w;
  t->height = h;
  return t;
}

// A set that is fully faded in and so takes clicks (when it is the newest).
inline void ShowNow(CPicturesSet& set) { set.FadeIn(0); }

}  // namespace mvtest
