#pragma once
// Every seam a test needs, in one object. The shipped game passes the defaults.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/pixels.h"
#include "platform/window.h"

namespace plat {

class Clock;

enum class BoxIcon { Stop, Error, Warning };

// Receives message boxes instead of showing them (headless runs and tests).
class MessageBoxSink {
 public:
  virtual ~MessageBoxSink() = default;
  virtual void OnMessageBox(const std::string& caption, const std::string& text, BoxIcon icon) = 0;
};

// Receives the web addresses the game asks the browser to open, instead of opening them (headless runs
// and tests). Only addresses that pass shell::IsWebAddress arrive.
class UrlSink {
 public:
  virtual ~UrlSink() = default;
  virtual void OnOpenUrl(const std::string& url) = 0;
};

// Extra window messages, read after SDL's events each time the queue is drained.
class MessageSource {
 public:
  virtual ~MessageSource() = default;
  virtual bool Next(WindowMessage* out) = 0;
};

struct PlatformConfig {
  std::string programFolder;       // with trailing '/'; default: the executable's folder
  std::string userFolderOverride;  // default: $XDG_DATA_HOME/Mirrowvale/, else ~/.local/share/Mirrowvale/
  Clock* clock = nullptr;          // default: a SystemClock
  bool headless = false;           // offscreen video allowed; message boxes go to the sink
  std::optional<DisplayMode> desktopOverride;
  std::vector<DisplayMode> modesOverride;
  MessageBoxSink* messageBoxes = nullptr;
  UrlSink* urls = nullptr;  // opened web addresses go here instead of to the browser
  std::function<void(const std::string& line)> log;  // the log; default: stderr, nothing when headless
  MessageSource* scriptedInput = nullptr;
  // Called with the back buffer at every present, numbered from 1; wantFrame picks the frames to read back.
  std::function<bool(uint64_t frame)> wantFrame;
  std::function<void(const Image& backBuffer, uint64_t frame)> onPresent;
  std::function<void(uint64_t frame)> afterPresent;  // every present, read back or not
  // Long headless runs: false leaves out the draws into the back buffer for that frame (everything else
  // runs, render targets are drawn), so that only the frames looked at cost the rasteriser.
  std::function<bool(uint64_t frame)> drawFrame;
  bool textureSurfacesPow2 = false;  // power-of-two texture surfaces, as older cards have
  bool audioWithoutDevice = false;   // the mixer is pumped by the test
};

// Starts SDL's video, timer and event parts with the hints the engine's rules need. False when no usable
// video driver exists (the offscreen and dummy drivers are refused unless headless).
bool Initialise(const PlatformConfig& config);
void Shutdown();
bool Initialised();
const PlatformConfig& Config();
// The error SDL last reported.
std::string LastError();

}  // namespace plat
