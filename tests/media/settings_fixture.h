#pragma once
// The settings store and the cursor over the real engine: a scratch program folder with a user folder
// below it, the process flags and globals put back after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/gfx_fixture.h"
#include "engine/process_flags.h"
#include "media/cursor.h"
#include "media/resource_manager.h"
#include "media/settings.h"
#include "media/user_file.h"
#include "platform/fs.h"
#include "support/service_guard.h"

namespace mvtest {

class SettingsTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    user = folder / "user";
    config.userFolderOverride = user.string() + "/";
    CanWorkInWindowedMode = true;
    StartUserFiles({});  // a new run: nothing told yet
  }
  void TearDown() override {
    plat::fs::FailAtomicWritesAfterForTest(SIZE_MAX);
    CanWorkInWindowedMode = true;
    services.Restore();
    GfxTest::TearDown();
  }
  // The platform and the engine, not initiated: states only, no device.
  bool StartEngineOnly() {
    if (!plat::Initialise(config)) return false;
    g_qor = QorCreate(QOR_VERSION);
    return g_qor != nullptr;
  }
  std::filesystem::path SettingsFile() const { return user / "Settings.dat"; }
  void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(user);
    std::ofstream(SettingsFile(), std::ios::binary) << text;
  }
  std::optional<std::string> ReadSettings() const {
    std::ifstream in(SettingsFile(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path user;
  ServiceGuard services;
};

inline InputEvent MakeEvent(int type, int key = 0, int flags = 0) {
  InputEvent e{};
  e.type = type;
  e.key = key;
  e.flags = flags;
  return e;
}

}  // namespace mvtest
