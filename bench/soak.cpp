// The random soak: a seeded random player clicks and drags through the menu, the levels and the dialogs
// of the built game, headless, for a number of frames per seed:
//   bench_soak [frames, 21000] [seed ...; 1 2 3]
// Printed per seed: what the player did, the wall time and frames per second, and the resident memory
// at the first menu frame and at the end. Exits with 1 when a run failed or its screen stopped changing
// for 60 s of game time while clicks arrived (a frame of it is written as soak_stuck_<seed>.png).
// Only the frames looked at are drawn unless SOAK_DRAW_ALL is set; SOAK_TRACE=n prints what the game
// shows every n frames.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless_soak.h"
#include "app/main_menu.h"

namespace {

// Resident memory of this process in MB, from /proc/self/statm.
double ResidentMb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return -1;
  return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const uint64_t frames = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 21000;
  std::vector<uint32_t> seeds;
  for (int i = 2; i < argc; ++i) seeds.push_back(static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10)));
  if (seeds.empty()) seeds = {1, 2, 3};
  if (frames == 0) {
    std::printf("usage: bench_soak [frames] [seed ...]\n");
    return 2;
  }

  bool ok = true;
  for (const uint32_t seed : seeds) {
    SoakOptions o;
    o.seed = seed;
    o.frames = frames;
    o.programFolder = MV_BUILT_GAME_DIR;
    o.drawAll = std::getenv("SOAK_DRAW_ALL") != nullptr;
    o.stuckShot = "soak_stuck_" + std::to_string(seed) + ".png";
    double rssMenu = -1, rssEnd = -1;
    const char* trace = std::getenv("SOAK_TRACE");  // every this many frames, what the game shows
    const uint64_t traceEvery = trace ? std::strtoull(trace, nullptr, 10) : 0;
    o.afterFrame = [&](uint64_t frame) {
      if (traceEvery && frame % traceEvery == 0) {
        std::printf("  frame %llu: %s\n", static_cast<unsigned long long>(frame), SoakWhere().c_str());
        std::fflush(stdout);
      }
      if (rssMenu < 0 && g_mainMenu) rssMenu = ResidentMb();
      rssEnd = ResidentMb();
    };
    const auto t0 = std::chrono::steady_clock::now();
    const SoakResult r = RunSoak(o);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s\n", SoakSummary(o, r).c_str());
    std::printf("seed %u: %.1f s wall, %.0f frames/s, %.1f s of game time; resident memory %.1f MB at the menu, "
                "%.1f MB at the end\n",
                seed, secs, secs > 0 ? r.frames / secs : 0.0, r.frames * o.stepMs / 1000.0, rssMenu, rssEnd);
    std::fflush(stdout);
    ok = ok && !r.stuck && !r.run.failed;
  }
  return ok ? 0 : 1;
}
