// The numbered engine states: five pairs of setters and getters.
#include <charconv>

#include "engine/qor_impl.h"

namespace {

// Cuts a UTF-8 text to at most maxBytes without splitting a character.
std::string CutUtf8(const char* text, size_t maxBytes) {
  // A null text counts as empty.
  std::string s = text ? text : "";
  if (s.size() <= maxBytes) return s;
  // s[n] is the first byte to be cut off. While it is a continuation byte, the cut would split a
  // character, so n moves back to that character's lead byte. With a limit of 255 and a two-byte
  // character at 254 and 255, n stops at 254 and the whole character goes. The index is valid
  // because s is longer than maxBytes here.
  size_t n = maxBytes;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

}  // namespace

void Qor_Impl::System_SetStateBool(int state, bool value) {
  switch (state) {
    case QOR_WINDOWED:
      // Only stored: an open window is not switched here, and System_Initiate reads the value when
      // it makes the next one.
      windowed_ = value;
      break;
    case QOR_ZBUFFER:
      // Fixed while a device exists; a late change is dropped silently and the getter keeps giving
      // the old value.
      if (!device_) zbuffer_ = value;
      break;
    case QOR_TEXTUREFILTER:
      textureFilter_ = value;
      if (device_) {
        // Primitives already batched were meant for the old filter, so they are drawn before it
        // changes.
        BatchFlush(false);
        ApplyTextureFilter();
      }
      break;
    case QOR_USESOUND:
      // Before the window exists only the flag is kept, and System_Initiate starts the sound
      // later. With a window the layer starts or stops at once. The flag has to be set before
      // SoundStart, which does nothing when it is false.
      if (value != useSound_) {
        useSound_ = value;
        if (window_) {
          if (value)
            SoundStart();
          else
            SoundStop();
        }
      }
      break;
    case QOR_RUNINACTIVE:
      runInactive_ = value;
      break;
    case QOR_HIDEPOINTER:
      hidePointer_ = value;
      break;
    case QOR_SHOWSPLASH:
      showSplash_ = value;
      break;
    case QOR_WIDESCREEN:
      widescreen_ = value;
      break;
    case QOR_DEPTHTEST:
      if (!device_) depthTest_ = value;
      break;
    default:
      break;
  }
}

bool Qor_Impl::System_GetStateBool(int state) {
  switch (state) {
    case QOR_WINDOWED:
      return windowed_;
    case QOR_ZBUFFER:
      return zbuffer_;
    case QOR_TEXTUREFILTER:
      return textureFilter_;
    case QOR_USESOUND:
      return useSound_;
    case QOR_RUNINACTIVE:
      return runInactive_;
    case QOR_HIDEPOINTER:
      return hidePointer_;
    case QOR_SHOWSPLASH:
      return showSplash_;
    default:
      return false;  // 100 and 101 are write-only
  }
}

// A new function takes effect at once, as the frame loop reads these fields on each pass. Null
// removes one; without a frame function System_Start refuses to run, or ends if it is already
// looping.
void Qor_Impl::System_SetStateFunc(int state, QorCallback value) {
  switch (state) {
    case QOR_FRAMEFUNC:
      frameFunc_ = value;
      break;
    case QOR_RENDERFUNC:
      renderFunc_ = value;
      break;
    case QOR_FOCUSLOSTFUNC:
      focusLostFunc_ = value;
      break;
    case QOR_FOCUSGAINFUNC:
      focusGainFunc_ = value;
      break;
    case QOR_GFXRESTOREFUNC:
      gfxRestoreFunc_ = value;
      break;
    case QOR_EXITFUNC:
      exitFunc_ = value;
      break;
    default:
      break;
  }
}

QorCallback Qor_Impl::System_GetStateFunc(int state) {
  switch (state) {
    case QOR_FRAMEFUNC:
      return frameFunc_;
    case QOR_RENDERFUNC:
      return renderFunc_;
    case QOR_FOCUSLOSTFUNC:
      return focusLostFunc_;
    case QOR_FOCUSGAINFUNC:
      return focusGainFunc_;
    case QOR_EXITFUNC:
      return exitFunc_;
    default:
      return nullptr;  // 12 is write-only
  }
}

void Qor_Impl::System_SetStateHwnd(int state, plat::Window* value) {
  // The parent must be known before the window is made: System_Initiate forces windowed mode for
  // it, and System_Start then runs a single frame per call.
  if (state == QOR_PARENTWINDOW && !window_) parentWindow_ = value;
}

plat::Window* Qor_Impl::System_GetStateHwnd(int state) {
  switch (state) {
    case QOR_WINDOW:
      // The engine keeps ownership; the pointer is null before System_Initiate and after
      // System_Shutdown.
      return window_.get();
    case QOR_PARENTWINDOW:
      return parentWindow_;
    default:
      return nullptr;
  }
}

void Qor_Impl::System_SetStateInt(int state, int value) {
  switch (state) {
    case QOR_SCREENWIDTH:
      // Width and height are used when the window is created; an open window is not resized here.
      screenWidth_ = value;
      break;
    case QOR_SCREENHEIGHT:
      screenHeight_ = value;
      break;
    case QOR_SCREENBPP:
      if (!device_) screenBpp_ = value;
      break;
    case QOR_SAMPLERATE:
      if (!soundMixer_) sampleRate_ = value;  // the running layer keeps its rate
      break;
    case QOR_FXVOLUME:
      // Volumes are stored as given, without clamping, and reach the mixer at once if it exists.
      fxVolume_ = value;
      SoundPassVolumes();
      break;
    case QOR_MUSICVOLUME:
      musicVolume_ = value;
      SoundPassVolumes();
      break;
    case QOR_STREAMVOLUME:
      streamVolume_ = value;
      SoundPassVolumes();
      break;
    case QOR_FRAMERATE: {
      // A change inside an open scene is dropped, because it might have to restore the device.
      if (sceneOpen_) break;
      // Only a change between negative and non-negative needs the device restored: -1 to 60 does,
      // 60 to 0 does not. The new mode is stored before GfxRestore runs.
      const bool switchSync = device_ && ((frameRateMode_ < 0) != (value < 0));
      frameRateMode_ = value;
      if (switchSync) GfxRestore();
      // Whole milliseconds, rounded down: 60 gives 16. Zero, negative values and rates above 1000
      // give 0, which System_Start takes as no fixed step.
      fixedStep_ = value > 0 ? static_cast<uint32_t>(1000.0f / static_cast<float>(value)) : 0;
      break;
    }
    default:
      break;
  }
}

int Qor_Impl::System_GetStateInt(int state) {
  switch (state) {
    case QOR_SCREENWIDTH:
      return screenWidth_;
    case QOR_SCREENHEIGHT:
      return screenHeight_;
    case QOR_SCREENBPP:
      return screenBpp_;
    case QOR_SAMPLERATE:
      return sampleRate_;
    case QOR_FXVOLUME:
      return fxVolume_;
    case QOR_MUSICVOLUME:
      return musicVolume_;
    case QOR_STREAMVOLUME:
      return streamVolume_;
    case QOR_FRAMERATE:
      // Gives the value that was set, not the step in milliseconds derived from it.
      return frameRateMode_;
    case QOR_POWERSTATUS:
      return powerStatus_;
    default:
      return 0;
  }
}

void Qor_Impl::System_SetStateString(int state, const char* value) {
  switch (state) {
    case QOR_ICON:
      // The flag tells a null icon from an empty string, so the getter can give null for the first
      // and "" for the second.
      iconSet_ = value != nullptr;
      icon_ = value ? value : "";
      if (window_) ApplyIcon();
      break;
    case QOR_TITLE:
      title_ = CutUtf8(value, 255);
      if (window_) window_->SetTitle(title_);
      break;
    case QOR_INIFILE:
      // The path is resolved when set, so the getter returns the full path rather than the text
      // passed in. Null or an empty string clears it.
      iniFile_ = (value && *value) ? Resource_MakePath(value) : std::string();
      break;
    case QOR_LOGFILE:
      logFile_ = (value && *value) ? Resource_MakePath(value) : std::string();
      break;
    default:
      break;
  }
}

// The pointers lead into the engine's own strings and hold only until the same state is set again.
const char* Qor_Impl::System_GetStateString(int state) {
  switch (state) {
    case QOR_ICON:
      return iconSet_ ? icon_.c_str() : nullptr;
    case QOR_TITLE:
      return title_.c_str();
    case QOR_INIFILE:
      return iniFile_.empty() ? nullptr : iniFile_.c_str();
    case QOR_LOGFILE:
      return logFile_.empty() ? nullptr : logFile_.c_str();
    default:
      return nullptr;
  }
}

// Called when the icon is set and again by System_Initiate, since the icon may be chosen before
// there is a window.
void Qor_Impl::ApplyIcon() {
  // Icons are built into the program by number: "101" or "#101".
  if (!window_ || !iconSet_) return;
  std::string_view s = icon_;
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  int id = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
  // The whole text must be a number: "#101" gives 101, while "101x" or a lone "#" leaves the
  // window's icon alone.
  if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) window_->SetIcon(id);
}
