#pragma once
// Message boxes recorded instead of shown: a sink, and the headless platform started with it for tests
// that run without the whole program.
#include <string>
#include <vector>

#include "platform/platform_config.h"

namespace mvtest {

// Each box as "caption|text".
struct RecordedBoxes final : plat::MessageBoxSink {
  void OnMessageBox(const std::string& caption, const std::string& text, plat::BoxIcon) override {
    boxes.push_back(caption + "|" + text);
  }
  std::vector<std::string> boxes;
};

// Starts the headless platform with its message boxes going to `sink`; false without a headless video
// driver. The caller ends it with plat::Shutdown().
inline bool StartPlatformWithBoxes(RecordedBoxes* sink) {
  plat::PlatformConfig config;
  config.headless = true;
  config.messageBoxes = sink;
  return plat::Initialise(config);
}

}  // namespace mvtest
