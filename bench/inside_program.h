#pragma once
// Runs a benchmark inside the real headless program, once every service exists, over the built game
// folder (or the folder given as the first argument); the second argument is the benchmark's count.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/headless_runner.h"

inline int RunInsideProgram(int argc, char** argv, int defaultCount, const std::function<bool(int)>& bench) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  HeadlessOptions o;
  o.programFolder = argc > 1 ? argv[1] : MV_BUILT_GAME_DIR;
  if (o.programFolder.empty() || o.programFolder.back() != '/') o.programFolder += '/';
  const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : defaultCount;
  o.desktopW = 1366;
  o.desktopH = 768;
  o.frames = 1;
  o.seed = 1;
  o.haveSeed = true;
  bool ran = false;
  o.afterServices = [&] { ran = bench(count); };
  const HeadlessResult r = RunHeadless(o);
  std::printf("%s\n", SummaryLine(r).c_str());
  return r.failed || !ran ? 1 : 0;
}
