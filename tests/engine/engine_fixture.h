#pragma once
// A headless platform on a manual clock, and the engine created over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/qor.h"
#include "engine/qor_impl.h"
#include "platform/clock.h"
#include "platform/platform_config.h"
#include "platform/window.h"

namespace mvtest {

struct Box {
  std::string caption, text;
  plat::BoxIcon icon;
};

class BoxSink final : public plat::MessageBoxSink {
 public:
  void OnMessageBox(const std::string& caption, const std::string& text, plat::BoxIcon icon) override {
    boxes.push_back({caption, text, icon});
  }
  std::vector<Box> boxes;
};

// The platform only; tests that create the engine themselves start here.
class PlatformOnly : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartPlatform()); }
  void TearDown() override {
    while (Qor_Impl::Instance()) Qor_Impl::Instance()->Release();
    if (plat::Initialised()) plat::Shutdown();
    SetEngineHooks({});
    g_qor = nullptr;
  }
  bool StartPlatform() {
    plat::PlatformConfig c;
    c.headless = true;
    c.clock = &clock;
    c.desktopOverride = plat::DisplayMode{1920, 1080, 60, plat::PixelFormat::X8R8G8B8};
    c.messageBoxes = &sink;
    c.scriptedInput = scriptedInput;
    c.audioWithoutDevice = audioWithoutDevice;
    c.programFolder = programFolder;
    return plat::Initialise(c);
  }

  plat::ManualClock clock;
  BoxSink sink;
  plat::MessageSource* scriptedInput = nullptr;  // set before SetUp: messages after the queues are empty
  bool audioWithoutDevice = false;  // set before SetUp: the test pumps the mixers itself
  std::string programFolder;        // set before SetUp; empty: the executable's folder
};

// The engine created, not yet initiated; callbacks reach it through g_qor.
class EngineTest : public PlatformOnly {
 protected:
  void SetUp() override {
    PlatformOnly::SetUp();
    g_qor = QorCreate(QOR_VERSION);
    ASSERT_NE(g_qor, nullptr);
  }
  // A windowed start with nothing optional: no sound layer, no splash, frames while inactive.
  bool Initiate(int w = 640, int h = 480) {
    g_qor->System_SetStateBool(QOR_WINDOWED, true);
    g_qor->System_SetStateBool(QOR_USESOUND, false);
    g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
    g_qor->System_SetStateBool(QOR_RUNINACTIVE, true);
    g_qor->System_SetStateInt(QOR_SCREENWIDTH, w);
    g_qor->System_SetStateInt(QOR_SCREENHEIGHT, h);
    return g_qor->System_Initiate();
  }
  Qor_Impl& impl() { return *static_cast<Qor_Impl*>(g_qor); }
  plat::Window& window() { return *g_qor->System_GetStateHwnd(QOR_WINDOW); }
  int64_t Send(plat::Msg msg, uint64_t wParam = 0, int64_t lParam = 0, int chr = 0) {
    plat::WindowMessage m;
    m.msg = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.chr = chr;
    return impl().WindowProc(window(), m);
  }
  std::vector<InputEvent> Events() {
    std::vector<InputEvent> out;
    InputEvent e;
    while (g_qor->Input_GetEvent(&e)) out.push_back(e);
    return out;
  }
};

// Flags without the lock keys, which depend on the machine's keyboard state.
inline int OwnFlags(const InputEvent& e) {
  return e.flags & ~(QOR_INP_CAPSLOCK | QOR_INP_SCROLLLOCK | QOR_INP_NUMLOCK);
}

}  // namespace mvtest
