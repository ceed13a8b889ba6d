// Wall time from process start to the logo screen's first frame and to the menu, headless with the
// manual clock: the logo is ended with Escape and the loading screen clicked through, for a player whose
// profile exists (so the menu, not the first-name form, follows the loading screen).
//   bench_startup [program folder]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/headless_runner.h"
#include "app/main_menu.h"
#include "app/veiled_app.h"

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();
double SinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}
}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::filesystem::path user =
      std::filesystem::temp_directory_path() / ("mv_bench_startup_" + std::to_string(::getpid()));
  std::filesystem::create_directories(user);
  std::ofstream(user / "Profiles.dat") << "<meta active=\"0\" />\n<profile name=\"Bench\" level=\"1\" InitStatus=\"0\" />\n";

  HeadlessOptions o;
  if (argc > 1) o.programFolder = argv[1];
  o.userFolder = user.string() + "/";
  o.desktopW = 1366;
  o.desktopH = 768;
  o.frames = 100;
  o.seed = 1;
  o.haveSeed = true;
  AddKey(&o, 27, 65);
  AddClick(&o, 683, 384, 80);
  double logoMs = -1, menuMs = -1;
  uint64_t menuFrame = 0;
  o.afterFrame = [&](uint64_t frame) {
    if (frame == 1 && g_app && g_app->State() == CVeiledApp::kLogo) logoMs = SinceStart();
    if (menuMs < 0 && g_mainMenu) {
      menuMs = SinceStart();
      menuFrame = frame;
    }
  };
  const HeadlessResult r = RunHeadless(o);
  std::filesystem::remove_all(user);
  std::printf("start-up: first logo frame after %.1f ms; menu after %.1f ms (frame %llu; %s)\n", logoMs, menuMs,
              static_cast<unsigned long long>(menuFrame), SummaryLine(r).c_str());
  return r.failed || menuMs < 0 ? 1 : 0;
}
