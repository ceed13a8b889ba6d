/*
 * Runs the real program with its clock, input, message boxes and links replaced by objects local
 * to RunHeadless, and condenses what they recorded into a HeadlessResult. ParseHeadlessArgs turns
 * clicks, keys and text into messages stamped with a frame number. The afterPresent callback
 * drives the run: it advances the clock and tells ScriptedInput which frame is done, which
 * releases the messages for the next one. Once the wanted frames are over, ScriptedInput sends a
 * close request, so the run ends through the program's own shutdown.
 */
#include "app/headless_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>

#include "app/check_screen.h"
#include "app/program.h"
#include "gui/pictures_set_test_screen.h"
#include "gui/widget_manager.h"
#include "media/resource_manager.h"
#include "app/veiled_app.h"
#include "engine/qor.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/platform_config.h"

namespace {

bool ParseU64(const std::string& s, uint64_t* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  // The end test refuses trailing text such as "12x". strtoull would wrap "-1" to the largest
  // value, hence the check for a leading minus.
  if (*end != '\0' || s[0] == '-') return false;
  *out = v;
  return true;
}

bool ParseInt(const std::string& s, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The limits also make the cast to int lossless and refuse numbers too large for long, which
  // strtol clamps to its extremes.
  if (*end != '\0' || v < -100000 || v > 100000) return false;
  *out = static_cast<int>(v);
  return true;
}

// Splits "A@B" at the last '@'.
bool SplitAt(const std::string& s, char sep, std::string* a, std::string* b, bool last = true) {
  // Typed text may itself hold the separator: "a@b@5" splits at the last '@' into "a@b" and frame
  // 5. A screenshot splits at its first ':' so that the path may contain more.
  size_t p = last ? s.rfind(sep) : s.find(sep);
  if (p == std::string::npos) return false;
  *a = s.substr(0, p);
  *b = s.substr(p + 1);
  return true;
}

plat::WindowMessage Message(plat::Msg m, uint64_t wParam = 0, int64_t lParam = 0, int chr = 0) {
  plat::WindowMessage w;
  w.msg = m;
  w.wParam = wParam;
  w.lParam = lParam;
  w.chr = chr;
  return w;
}

// Delivers the scripted messages of each frame and, after the last frame, a close request.
class ScriptedInput final : public plat::MessageSource {
 public:
  ScriptedInput(const HeadlessOptions& o) : frames_(o.frames) {
    for (const HeadlessInput& in : o.input) pending_.push_back(in);
    // The sort must be stable: a click's move and press, or a key's down and up, share a frame and
    // have to stay in the order they were added.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const HeadlessInput& a, const HeadlessInput& b) { return a.frame < b.frame; });
  }
  void OnPresent(uint64_t n) {
    presented_ = n;
    idleReads_ = 0;
  }
  bool Next(plat::WindowMessage* out) override {
    if (closeSent_) return false;
    // With frames still to come, each call counts as an idle read, and OnPresent sets the count
    // back to 0. stalled_ becomes true only when this limit, not the frame count, ended the run.
    if (presented_ >= frames_ || ++idleReads_ > kMaxIdleReads) {
      // Closing the window runs the program's own shutdown; a program that stopped presenting ends too.
      stalled_ = presented_ < frames_;
      closeSent_ = true;
      *out = Message(plat::Msg::SysCommandClose);
      return true;
    }
    // Input for frame n is released once n - 1 frames have been presented, so that frame n can
    // show its effect; frame 1 input comes before the first present.
    if (pending_.empty() || pending_.front().frame > presented_ + 1) return false;
    HeadlessInput in = pending_.front();
    pending_.pop_front();
    *out = in.msg;
    // Converted at delivery and not when the options are built, because the mapping is read from
    // the engine, which is not running at that time.
    if (in.logical) {
      int cx, cy;
      LogicalToClient(in.x, in.y, &cx, &cy);
      out->lParam = plat::PackPoint(cx, cy);
    }
    return true;
  }
  bool stalled() const { return stalled_; }
  // Input given during the run, in frame order after what is already waiting.
  void Add(HeadlessInput in) {
    // Input for a frame already shown moves to the next one: frame 7 given after frame 10 arrives
    // in frame 11.
    if (in.frame <= presented_) in.frame = presented_ + 1;
    auto at = std::upper_bound(pending_.begin(), pending_.end(), in,
                               [](const HeadlessInput& a, const HeadlessInput& b) { return a.frame < b.frame; });
    pending_.insert(at, in);
  }
  // The run ends after the frame presented last.
  void StopAfterThisFrame() {
    // Lowering the limit makes the next call of Next send the close request without marking a
    // stall. stoppedEarly_ keeps the low frame count from being reported as a failure.
    frames_ = presented_;
    stoppedEarly_ = true;
  }
  bool stoppedEarly() const { return stoppedEarly_; }

 private:
  static constexpr int kMaxIdleReads = 100000;  // message-queue drains without a present
  std::deque<HeadlessInput> pending_;
  uint64_t frames_;
  uint64_t presented_ = 0;
  int idleReads_ = 0;
  bool closeSent_ = false;
  bool stalled_ = false;
  bool stoppedEarly_ = false;
};

class RecordedBoxes final : public plat::MessageBoxSink {
 public:
  void OnMessageBox(const std::string& caption, const std::string& text, plat::BoxIcon) override {
    boxes.push_back(caption + ": " + text);
  }
  std::vector<std::string> boxes;
};

class RecordedLinks final : public plat::UrlSink {
 public:
  void OnOpenUrl(const std::string& url) override { links.push_back(url); }
  std::vector<std::string> links;
};

std::string NewTempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "mirrowvale-user-XXXXXX").string();
  // mkdtemp writes the real name over the X's in tmpl itself. An empty result means that the
  // folder could not be made.
  if (!mkdtemp(tmpl.data())) return "";
  return tmpl + "/";
}

std::string DefaultGameFolder() {
  // A copy installed beside the game's data runs that game, finding its folder as the shipped program does.
  std::error_code ec;
  // The error_code form reports a path that cannot be examined as "no file" instead of throwing.
  if (std::filesystem::is_regular_file(plat::fs::ExecutableFolder() + "data.bin", ec)) return "";
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("MV_GAME_DIR"); env && *env) return env;
#ifdef MV_DEFAULT_GAME_DIR
  return MV_DEFAULT_GAME_DIR;
#else
  return "";
#endif
}

}  // namespace

// Logical 1366 x 768 position to client pixels: the inverse of the engine's mapping, which is linear
// in each axis (a scale and an offset), read off two points.
void LogicalToClient(int x, int y, int* cx, int* cy) {
  // Without an engine these points stay as they are, which gives scale 1 and offset 0, so the
  // position comes back unchanged.
  float x0 = 0, y0 = 0, x1 = 1000, y1 = 1000;
  if (g_qor) {
    g_qor->Input_ScreenToGame(&x0, &y0);
    g_qor->Input_ScreenToGame(&x1, &y1);
  }
  // If client 0 maps to -100 and 1000 to 400, the scale is 0.5, and logical 150 becomes (150 +
  // 100) / 0.5 = 500. A scale of 0 would divide by zero, so the position is then passed through.
  double ax = (x1 - x0) / 1000.0, ay = (y1 - y0) / 1000.0;
  *cx = ax != 0 ? static_cast<int>(std::lround((x - x0) / ax)) : x;
  *cy = ay != 0 ? static_cast<int>(std::lround((y - y0) / ay)) : y;
}

// The move comes first so that the pointer is in place for the press. The release waits for the
// next frame, so one frame is presented with the button held: a click at frame 5 is released in
// frame 6.
void AddClick(HeadlessOptions* o, int x, int y, uint64_t frame) {
  HeadlessInput in;
  in.frame = frame;
  in.logical = true;
  in.x = x;
  in.y = y;
  in.msg = Message(plat::Msg::MouseMove);
  o->input.push_back(in);
  in.msg = Message(plat::Msg::LButtonDown);
  o->input.push_back(in);
  in.msg = Message(plat::Msg::LButtonUp);
  in.frame = frame + 1;
  o->input.push_back(in);
}

void AddKey(HeadlessOptions* o, int vk, uint64_t frame) {
  HeadlessInput in;
  in.frame = frame;
  in.msg = Message(plat::Msg::KeyDown, static_cast<uint64_t>(vk), 1);
  o->input.push_back(in);
  // As in a Windows key-up message, lParam holds a repeat count of 1 with bits 30 and 31 set: the
  // key was down and is being released.
  in.msg = Message(plat::Msg::KeyUp, static_cast<uint64_t>(vk), 1 | (3ll << 30));
  o->input.push_back(in);
}

void AddText(HeadlessOptions* o, const std::string& text, uint64_t frame) {
  // Key codes of letters are the capitals, so 'a' and 'A' both give 65 and only chr carries the
  // case. Other marks get key code 0 and are known by their character alone. The whole text lands
  // in a single frame, and unsigned char keeps bytes above 127 positive.
  for (unsigned char c : text) {
    int vk = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : 0;
    if (c == ' ') vk = 32;
    HeadlessInput in;
    in.frame = frame;
    in.msg = Message(plat::Msg::KeyDown, static_cast<uint64_t>(vk), 1, c);
    o->input.push_back(in);
    in.msg = Message(plat::Msg::KeyUp, static_cast<uint64_t>(vk), 1 | (3ll << 30), c);
    o->input.push_back(in);
  }
}

std::string HeadlessUsage() {
  return "usage: mirrowvale-headless [flags]\n"
         "Runs the game without a display (manual clock, offscreen window, recorded message boxes), prints\n"
         "one summary line and exits 0 unless the program failed.\n"
         "  --frames N               frames to run (60)\n"
         "  --step-ms MS             clock step per frame, 1..9999 (16)\n"
         "  --desktop WxH            the desktop size (1920x1080)\n"
         "  --program-folder DIR     the game folder (its own folder when that holds data.bin, else the built one)\n"
         "  --user-folder DIR        the player's folder (a new temporary one, removed after)\n"
         "  --seed N                 the random seed (the engine seeds itself from the clock)\n"
         "  --click X,Y@FRAME        a left click at logical 1366 x 768 coordinates\n"
         "  --key VK@FRAME           a key press, virtual key code 1..255\n"
         "  --text STRING@FRAME      typed text\n"
         "  --screenshot FRAME:PATH  saves that frame as PNG (repeatable)\n"
         "  --check-screen           draws the check screen of textures, a texture pack and every font\n"
         "  --pictures-set           shows the picture-set test screen; the summary names its messages\n"
         "  --version                prints the program's version and runs nothing\n"
         "  --help, -h               prints this and runs nothing\n";
}

bool ParseHeadlessArgs(const std::vector<std::string>& args, HeadlessOptions* o, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Returns at once, so arguments after one of these are not looked at.
    if (flag == "--help" || flag == "-h" || flag == "--version") {
      (flag == "--version" ? o->version : o->help) = true;
      return true;
    }
    if (flag == "--check-screen" || flag == "--pictures-set") {
      (flag == "--check-screen" ? o->checkScreen : o->picturesSet) = true;
      continue;
    }
    // From here on a flag takes a value, and the next argument is used as that value whatever it
    // looks like.
    if (i + 1 >= args.size()) {
      *error = "missing value after " + flag;
      return false;
    }
    const std::string& v = args[++i];
    std::string a, b;
    uint64_t n = 0;
    int x = 0, y = 0;
    // Some values are stored before they are checked, so the options must not be used after a
    // false return.
    bool ok = true;
    if (flag == "--frames") {
      ok = ParseU64(v, &o->frames);
    } else if (flag == "--step-ms") {
      ok = ParseU64(v, &n) && n > 0 && n < 10000;
      o->stepMs = static_cast<uint32_t>(n);
    } else if (flag == "--desktop") {
      ok = SplitAt(v, 'x', &a, &b) && ParseInt(a, &o->desktopW) && ParseInt(b, &o->desktopH) && o->desktopW > 0 &&
           o->desktopH > 0;
    } else if (flag == "--program-folder") {
      // The slash lets file names be appended directly. An empty value stays empty, which
      // RunHeadless takes as a request for its default folder.
      o->programFolder = v.empty() || v.back() == '/' ? v : v + "/";
    } else if (flag == "--user-folder") {
      o->userFolder = v.empty() || v.back() == '/' ? v : v + "/";
    } else if (flag == "--seed") {
      ok = ParseU64(v, &n) && n <= 0xFFFFFFFFull;
      o->seed = static_cast<uint32_t>(n);
      // A separate flag, so that a seed of 0 still counts as given.
      o->haveSeed = true;
    } else if (flag == "--click") {
      std::string pos, xs, ys;
      ok = SplitAt(v, '@', &pos, &b) && ParseU64(b, &n) && SplitAt(pos, ',', &xs, &ys) && ParseInt(xs, &x) &&
           ParseInt(ys, &y);
      if (ok) AddClick(o, x, y, n);
    } else if (flag == "--key") {
      ok = SplitAt(v, '@', &a, &b) && ParseInt(a, &x) && x > 0 && x < 256 && ParseU64(b, &n);
      if (ok) AddKey(o, x, n);
    } else if (flag == "--text") {
      ok = SplitAt(v, '@', &a, &b) && ParseU64(b, &n);
      if (ok) AddText(o, a, n);
    } else if (flag == "--screenshot") {
      ok = SplitAt(v, ':', &a, &b, false) && ParseU64(a, &n) && !b.empty();
      if (ok) o->screenshots.push_back({n, b});
    } else {
      *error = "unknown flag " + flag;
      return false;
    }
    if (!ok) {
      *error = "bad value for " + flag + ": " + v;
      return false;
    }
  }
  return true;
}

HeadlessResult RunHeadless(const HeadlessOptions& o) {
  HeadlessResult r;
  // The configuration holds pointers to these objects and its callbacks capture locals by
  // reference, so all of them must outlive RunProgram.
  plat::ManualClock clock;
  ScriptedInput input(o);
  RecordedBoxes boxes;
  RecordedLinks links;

  plat::PlatformConfig cfg;
  cfg.headless = true;
  cfg.clock = &clock;
  cfg.programFolder = o.programFolder.empty() ? DefaultGameFolder() : o.programFolder;
  r.userFolder = o.userFolder.empty() ? NewTempFolder() : o.userFolder;
  cfg.userFolderOverride = r.userFolder;
  cfg.desktopOverride = plat::DisplayMode{o.desktopW, o.desktopH, 60, plat::PixelFormat::X8R8G8B8};
  cfg.messageBoxes = &boxes;
  cfg.urls = &links;
  cfg.log = [&r](const std::string& line) {
    // Once the log is full, later lines are dropped and the earliest are kept.
    if (r.log.size() < kMaxLogLines) r.log.push_back(line);
  };
  cfg.scriptedInput = &input;
  cfg.wantFrame = [&](uint64_t frame) {
    for (const HeadlessShot& s : o.screenshots)
      if (s.frame == frame) return true;
    // onPresent asks o.wantImage again, so it has to give the same answer for the same frame
    // number.
    return o.wantImage && o.wantImage(frame);
  };
  cfg.onPresent = [&](const plat::Image& img, uint64_t frame) {
    // Goes through the whole list, since one frame may be saved to several paths.
    for (const HeadlessShot& s : o.screenshots)
      if (s.frame == frame && !plat::SavePng(img, s.path))
        std::fprintf(stderr, "mirrowvale-headless: cannot write %s\n", s.path.c_str());
    if (o.wantImage && o.onImage && o.wantImage(frame)) o.onImage(frame, img);
  };
  cfg.drawFrame = o.drawFrame;
  // OnPresent must come before input.Add, which uses the presented count to move late input
  // forward. The startup state is copied every frame while g_app exists, so the result keeps the
  // last one seen.
  cfg.afterPresent = [&](uint64_t frame) {
    r.frames = frame;
    if (g_app) r.startupState = g_app->State();
    clock.Advance(o.stepMs);
    input.OnPresent(frame);
    if (o.afterFrame) o.afterFrame(frame);
    if (o.moreInput) {
      std::vector<HeadlessInput> more;
      const bool goOn = o.moreInput(frame, &more);
      for (const HeadlessInput& in : more) input.Add(in);
      // Input handed over together with a false return is not delivered, because the close request
      // goes out first.
      if (!goOn) input.StopAfterThisFrame();
    }
  };
  // The engine seeds itself from the clock at start-up; a given seed replaces that before the first frame.
  ProgramHooks hooks;
  if (o.haveSeed) hooks.afterInitiate = [&] { g_qor->Random_Seed(static_cast<int>(o.seed)); };
  std::unique_ptr<CheckScreen> check;
  std::unique_ptr<CPicturesSetTestScreen> testSet;
  hooks.afterServices = [&] {
    if (o.afterServices) o.afterServices();
    if (o.checkScreen) check = ShowCheckScreen();
    if (o.picturesSet) {
      // The test screen needs a main window and the fonts, which the start-up screens provide later.
      if (!g_widgetManager->MainWindow()) g_widgetManager->OpenMainWindow("test\\test_window.txt", nullptr);
      g_resourceManager->LoadFonts();
      testSet = std::make_unique<CPicturesSetTestScreen>();
    }
  };
  hooks.afterFrameLoop = [&] {
    // Needs g_renderList if a check screen was shown, so it runs from this hook and not after
    // RunProgram has returned.
    HideCheckScreen(&check);
    if (testSet) r.extra.push_back(testSet->Summary());
    testSet.reset();
  };

  r.exitCode = RunProgram(cfg, hooks);
  // A user folder made for this run goes with it.
  if (o.userFolder.empty() && !r.userFolder.empty()) {
    // With an error_code a folder that cannot be removed does not throw, and the result is still
    // returned.
    std::error_code ec;
    std::filesystem::remove_all(r.userFolder, ec);
  }
  r.messageBoxes = boxes.boxes;
  r.openedLinks = links.links;
  // A failed start is recognised by the text of its message box, so a change to that wording must
  // be made here too.
  bool startFailed = false;
  for (const std::string& b : r.messageBoxes)
    if (b.find("Cannot initialize system") != std::string::npos) startFailed = true;
  // Of 60 wanted frames, a program that quits by itself after 40 has failed, while one stopped at
  // 40 by o.moreInput has not.
  r.failed = r.exitCode != 0 || startFailed || input.stalled() || (r.frames < o.frames && !input.stoppedEarly());
  return r;
}

// A quiet run gives "frames=60 startup-state=0 message-boxes=0"; links appear only if some were
// opened, and FAILED comes last.
std::string SummaryLine(const HeadlessResult& r) {
  std::string s = "frames=" + std::to_string(r.frames) + " startup-state=" + std::to_string(r.startupState) +
                  " message-boxes=" + std::to_string(r.messageBoxes.size());
  for (const std::string& b : r.messageBoxes) s += " [" + b + "]";
  if (!r.openedLinks.empty()) {
    s += " opened-links=" + std::to_string(r.openedLinks.size());
    for (const std::string& l : r.openedLinks) s += " [" + l + "]";
  }
  for (const std::string& e : r.extra) s += " | " + e;
  if (r.failed) s += " FAILED";
  return s;
}
