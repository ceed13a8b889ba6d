#pragma once
// The few places where the engine calls up into the services above it (settings store, profile store,
// string table). The program's entry installs the hooks; a missing hook behaves as an absent service.
#include <functional>
#include <string>

struct EngineHooks {
  // The settings store's full-screen flag.
  std::function<bool()> settingsFullscreen;
  // Stores a video mode in the settings store and marks it pending.
  std::function<void(int w, int h, bool fullscreen, bool widescreen)> settingsSetVideoMode;
  // Writes the settings file.
  std::function<void()> settingsWrite;
  // Whether a valid profiles file exists.
  std::function<bool()> profilesFileExists;
  // The string table's translation of an English text.
  std::function<std::string(const std::string& text)> translate;

  // Calls with the absent-service answers: full screen true, storing and writing do nothing, no
  // profiles file, texts unchanged.
  bool SettingsFullscreen() const { return settingsFullscreen ? settingsFullscreen() : true; }
  void SettingsSetVideoMode(int w, int h, bool fullscreen, bool widescreen) const {
    if (settingsSetVideoMode) settingsSetVideoMode(w, h, fullscreen, widescreen);
  }
  void SettingsWrite() const {
    if (settingsWrite) settingsWrite();
  }
  bool ProfilesFileExists() const { return profilesFileExists ? profilesFileExists() : false; }
  std::string Translate(const std::string& text) const { return translate ? translate(text) : text; }
};

// Replaces every hook at once (pass {} to remove them all).
void SetEngineHooks(EngineHooks hooks);
const EngineHooks& GetEngineHooks();
