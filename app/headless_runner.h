#pragma once
// Runs the real program without a display: a manual clock with a fixed step, a desktop override,
// scripted input, frame capture and recorded message boxes. Used by mirrowvale-headless, the
// whole-program tests and the frame benchmark.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pixels.h"
#include "platform/window.h"

struct HeadlessInput {
  uint64_t frame = 1;  // delivered before this frame runs (frames are numbered from 1)
  plat::WindowMessage msg;
  bool logical = false;  // position in logical 1366 x 768 coordinates, mapped to client pixels at delivery
  int x = 0, y = 0;
};

struct HeadlessShot {
  uint64_t frame = 0;
  std::string path;
};

struct HeadlessOptions {
  uint64_t frames = 60;
  uint32_t stepMs = 16;
  int desktopW = 1920, desktopH = 1080;
  std::string programFolder;  // empty: the executable's folder when it holds data.bin, else the built one
  std::string userFolder;     // empty: a new temporary folder
  uint32_t seed = 0;          // 0: the engine seeds itself from the clock
  bool haveSeed = false;
  std::vector<HeadlessInput> input;
  std::vector<HeadlessShot> screenshots;
  bool checkScreen = false;  // draw the built-in check screen over the program's frames
  bool picturesSet = false;  // show the picture-set test screen and report what its owner heard
  bool help = false;         // --help: print the usage and run nothing
  bool version = false;      // --version: print the program's version and run nothing
  std::function<void()> afterServices;  // tests: runs once every service exists
  std::function<void(uint64_t frame)> afterFrame;  // tests and benchmarks: after each presented frame
  // Tests and benchmarks: the pictures of the frames that wantImage picks (besides the screenshots),
  // read back as they are presented.
  std::function<bool(uint64_t frame)> wantImage;
  std::function<void(uint64_t frame, const plat::Image& img)> onImage;
  // Long runs: when given, only the frames it picks are drawn into the back buffer (see PlatformConfig).
  std::function<bool(uint64_t frame)> drawFrame;
  // Tests: after afterFrame, input to deliver (records of earlier frames come with the next one); false
  // ends the run after this frame, which then counts as complete.
  std::function<bool(uint64_t frame, std::vector<HeadlessInput>* more)> moreInput;
};

constexpr size_t kMaxLogLines = 100000;

struct HeadlessResult {
  uint64_t frames = 0;      // frames presented
  int startupState = -1;    // the application object's state at the last frame
  std::vector<std::string> messageBoxes;  // "caption: text"
  std::vector<std::string> openedLinks;   // web addresses the game asked the browser to open
  int exitCode = 0;         // the program's return value
  bool failed = false;      // the program could not start, or fewer frames ran than asked
  std::string userFolder;   // the folder used; a temporary one is already removed
  std::vector<std::string> extra;  // what the test screens report
  std::vector<std::string> log;    // the program's log lines, the first kMaxLogLines of them
};

// Parses the command line of mirrowvale-headless; false with a message on a bad argument. --help (or -h)
// or --version anywhere sets `help` or `version` and ends the parse.
bool ParseHeadlessArgs(const std::vector<std::string>& args, HeadlessOptions* out, std::string* error);
// What --help prints: every flag with its value and default.
std::string HeadlessUsage();

// A logical 1366 x 768 position in client pixels (the frames read back are in client pixels).
void LogicalToClient(int x, int y, int* cx, int* cy);

// Adds a left press and release at a logical position, a key press (down and up) or typed text.
void AddClick(HeadlessOptions* o, int x, int y, uint64_t frame);
void AddKey(HeadlessOptions* o, int vk, uint64_t frame);
void AddText(HeadlessOptions* o, const std::string& text, uint64_t frame);

HeadlessResult RunHeadless(const HeadlessOptions& options);

// One line: frames run, the start-up state, the message boxes shown and the links opened.
std::string SummaryLine(const HeadlessResult& r);
