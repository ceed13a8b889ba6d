// Frames per second of the whole program's frame loop, headless, with nothing to draw.
//   bench_frame_loop [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/headless_runner.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  HeadlessOptions o;
  o.frames = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000;
  auto t0 = std::chrono::steady_clock::now();
  HeadlessResult r = RunHeadless(o);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("empty frame loop: %llu frames in %.3f s = %.1f frames/s (start-up and shutdown included)\n",
              static_cast<unsigned long long>(r.frames), s, s > 0 ? r.frames / s : 0.0);
  return r.failed ? 1 : 0;
}
