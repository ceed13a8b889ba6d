#pragma once
// The user's settings (volumes, full screen, widescreen mapping, custom cursor) in "Settings.dat" in the
// user folder: pushed to the engine at start-up, changed by the two full-screen shortcuts and the options
// dialog, and applied to the display once per frame.
#include <functional>
#include <string>

#include "engine/logical_screen.h"
#include "engine/qor_types.h"

struct EngineHooks;

class CSettings {
 public:
  static constexpr int kLogicalWidth = kLogicalScreenW;
  static constexpr int kLogicalHeight = kLogicalScreenH;
  static constexpr int kDefaultSoundVol = 99;
  static constexpr int kDefaultMusicVol = 62;

  CSettings() = default;
  CSettings(const CSettings&) = delete;
  CSettings& operator=(const CSettings&) = delete;

  // Builds the path, reads the file and pushes windowed, widescreen, 1366 x 768 and 32 bits to the
  // engine. Always true: a missing file or key gives the defaults.
  bool Load();
  // Every value from the file, with the defaults for what is missing; volumes are clamped to 0..100. A
  // file that exists but cannot be read gives the defaults, and the player is told (once a run).
  bool Read();
  // All seven keys, each replaced crash-safely; false (at the first key that fails) when the file cannot
  // be written or no path is known yet; the player is told when a known file could not be written.
  bool Write();
  // One value; def when the path, file, section or key is missing, 0 when it is not a number.
  int ReadInt(const char* section, const char* key, int def) const;
  // One value written as a decimal integer; false when it cannot be written.
  bool WriteInt(const char* section, const char* key, int value);

  // Alt+Enter (type 1, key 13, Alt flag) and the title-bar double click (type 7); true when taken.
  bool OnInput(const InputEvent* event);
  // Stores the mode and marks it pending for ApplyVideoMode.
  void SetVideoMode(int w, int h, bool fullscreen, bool widescreen);
  // Once per frame: applies a pending display change, falling back to a window when full screen fails.
  void ApplyVideoMode();
  // Stores both (clamped to 0..100) and applies them at once through onVolumesChanged; no file write.
  void SetVolumes(int sound, int music);
  // Stores the flag and applies it to the cursor's system-pointer rule; no file write.
  void SetCustomCursor(bool on);

  const std::string& Path() const { return path_; }
  int SoundVol() const { return soundVol_; }
  int MusicVol() const { return musicVol_; }
  int VideoModeW() const { return videoModeW_; }
  int VideoModeH() const { return videoModeH_; }
  bool Fullscreen() const { return fullscreen_; }
  bool Widescreen() const { return widescreen_; }
  bool CustomCursor() const { return customCursor_; }
  bool Pending() const { return pending_; }

  // Set by the program's entry: after every applied display change (the widget windows lay themselves
  // out again), and after SetVolumes (the sound manager takes the new volumes).
  std::function<void()> onVideoModeChanged;
  std::function<void()> onVolumesChanged;

 private:
  std::string path_;
  int soundVol_ = kDefaultSoundVol;
  int musicVol_ = kDefaultMusicVol;
  int videoModeW_ = kLogicalWidth;
  int videoModeH_ = kLogicalHeight;
  bool fullscreen_ = true;
  bool widescreen_ = true;
  bool customCursor_ = true;
  bool pending_ = false;
};

// The full path of "Settings.dat": in the user folder, or in the program folder when there is none.
std::string SettingsFilePath();
// Not the engine's windowed state.
bool IsFullscreen();
// The engine's mapping of a client-area position into the logical screen.
void ScreenToGame(float* x, float* y);
// Fills the three settings hooks the engine calls (full-screen flag, store a video mode, write the
// file); they reach g_settings when called and act as an absent store while it is null.
void SetSettingsHooks(EngineHooks* hooks);

// The process-wide store; null until the program's entry creates it.
extern CSettings* g_settings;
