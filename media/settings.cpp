/*
 * Keeps the player's settings in memory, stores them key by key in a profile file and hands them
 * to the engine. Load has to come first: it fills path_, and while that is empty reads give the
 * defaults and writes fail. SetVolumes and SetCustomCursor change the fields and apply them at
 * once, and saving takes a separate call to Write. The engine's hooks look up g_settings at each
 * call, so they can be filled before the store exists.
 */
#include "media/settings.h"

#include <algorithm>
#include <string>

#include "engine/engine_hooks.h"
#include "engine/process_flags.h"
#include "engine/qor.h"
#include "media/cursor.h"
#include "media/user_file.h"
#include "platform/fs.h"
#include "platform/profile_file.h"

CSettings* g_settings = nullptr;

namespace {

constexpr char kFileName[] = "Settings.dat";
constexpr char kAudio[] = "Audio";
constexpr char kGraphics[] = "Graphics";

int Percent(int v) { return std::clamp(v, 0, 100); }

// A file that cannot be read (over the INI reader's limit, a folder, no permission) gives the defaults
// and refuses every write.
void TellUnreadable(const std::string& path) {
  TellPlayerOnce("The settings file \"" + path +
                 "\" could not be read. The game uses the default settings, and changes to them will not be "
                 "kept.");
}

}  // namespace

std::string SettingsFilePath() {
  // The file name is appended as it is, so the folder must already end in a separator.
  std::string folder = plat::fs::UserFolder();
  if (folder.empty()) folder = plat::fs::ProgramFolder();
  return folder + kFileName;
}

bool CSettings::Load() {
  path_ = SettingsFilePath();
  Read();
  // A screen no larger than the logical one cannot hold the window: such a machine runs full screen only.
  if (!CanWorkInWindowedMode) fullscreen_ = true;
  // Without an engine the values just stay in the fields, and Load still returns true.
  if (g_qor) {
    g_qor->System_SetStateBool(QOR_WINDOWED, !fullscreen_);
    g_qor->System_SetStateBool(QOR_WIDESCREEN, widescreen_);
    g_qor->System_SetStateInt(QOR_SCREENWIDTH, videoModeW_);
    g_qor->System_SetStateInt(QOR_SCREENHEIGHT, videoModeH_);
    g_qor->System_SetStateInt(QOR_SCREENBPP, 32);
  }
  return true;
}

bool CSettings::Read() {
  if (!path_.empty() && !plat::ProfileFile(path_).Readable()) TellUnreadable(path_);
  // The volumes feed the sound tables and the options' sliders, which expect 0..100.
  soundVol_ = Percent(ReadInt(kAudio, "SoundVol", kDefaultSoundVol));
  musicVol_ = Percent(ReadInt(kAudio, "MusicVol", kDefaultMusicVol));
  fullscreen_ = ReadInt(kGraphics, "Fullscreen", 1) != 0;
  widescreen_ = ReadInt(kGraphics, "Widescreen", 1) != 0;
  customCursor_ = ReadInt(kGraphics, "CustomCursor", 1) != 0;
  // The logical screen never changes, whatever the file says.
  videoModeW_ = kLogicalWidth;
  videoModeH_ = kLogicalHeight;
  return true;
}

bool CSettings::Write() {
  if (path_.empty()) return false;
  // The chain stops at the first failure and nothing is rolled back: if VideoModeW fails, the new
  // volumes are already in the file while Fullscreen and the keys after it keep their old values.
  const bool written = WriteInt(kAudio, "SoundVol", soundVol_) && WriteInt(kAudio, "MusicVol", musicVol_) &&
                       WriteInt(kGraphics, "VideoModeW", videoModeW_) &&
                       WriteInt(kGraphics, "VideoModeH", videoModeH_) &&
                       WriteInt(kGraphics, "Fullscreen", fullscreen_ ? 1 : 0) &&
                       WriteInt(kGraphics, "Widescreen", widescreen_ ? 1 : 0) &&
                       WriteInt(kGraphics, "CustomCursor", customCursor_ ? 1 : 0);
  if (!written) {
    // Tells a file that can be read but not written from one that cannot even be read.
    if (plat::ProfileFile(path_).Readable())
      TellSaveFailed("The settings", path_);
    else
      TellUnreadable(path_);
  }
  return written;
}

int CSettings::ReadInt(const char* section, const char* key, int def) const {
  if (path_.empty() || !section || !key) return def;
  return plat::ProfileFile(path_).GetInt(section, key, def);
}

bool CSettings::WriteInt(const char* section, const char* key, int value) {
  if (path_.empty() || !section || !key) return false;
  // Each write goes through a synced temporary file renamed over the old one.
  return plat::ProfileFile(path_).WriteString(section, key, std::to_string(value));
}

void CSettings::SetVolumes(int sound, int music) {
  soundVol_ = Percent(sound);
  musicVol_ = Percent(music);
  // Both fields are stored by now, so the callback can read the new pair from the store.
  if (onVolumesChanged) onVolumesChanged();
}

void CSettings::SetCustomCursor(bool on) {
  customCursor_ = on;
  if (g_cursor) g_cursor->ApplySystemCursor();
}

// Asks the engine and not fullscreen_, which runs ahead of the display while a change is pending.
// False without an engine too.
bool IsFullscreen() { return g_qor && !g_qor->System_GetStateBool(QOR_WINDOWED); }

void ScreenToGame(float* x, float* y) {
  if (g_qor) g_qor->Input_ScreenToGame(x, y);
}

void SetSettingsHooks(EngineHooks* hooks) {
  if (!hooks) return;
  // With no store the answer is full screen, the same as the field's default.
  hooks->settingsFullscreen = [] { return g_settings ? g_settings->Fullscreen() : true; };
  hooks->settingsSetVideoMode = [](int w, int h, bool fullscreen, bool widescreen) {
    if (g_settings) g_settings->SetVideoMode(w, h, fullscreen, widescreen);
  };
  hooks->settingsWrite = [] {
    if (g_settings) g_settings->Write();
  };
}
