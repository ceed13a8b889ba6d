#pragma once
// A seeded random player for the headless program: clicks and drags across the menu, the levels and
// the dialogs for a number of frames, biased towards what makes the game go on (the buttons of the
// dialog that takes clicks, swaps of neighbouring pieces, lines most of all) with random points and
// drags between. The run fails when the screen stops changing for a stretch of game time in which
// clicks kept arriving: the game no longer answers its player.
#include <cstdint>
#include <functional>
#include <string>

#include "app/headless_runner.h"

struct SoakOptions {
  uint32_t seed = 1;
  uint64_t frames = 20000;
  uint32_t stepMs = 33;
  int desktopW = 1366, desktopH = 768;  // a smaller desktop draws fewer pixels a frame
  double stuckSeconds = 60;  // game time without a change of the screen, counted while clicks arrive
  bool drawAll = false;  // false: only the frames looked at are drawn (the rest run without rasterising)
  std::string programFolder;  // empty: the built game folder
  std::string stuckShot;      // when given, the frame that ended a stuck run is written here as PNG
  std::function<void(uint64_t frame)> afterFrame;  // benchmarks: after each presented frame
};

struct SoakResult {
  HeadlessResult run;
  uint64_t frames = 0;
  bool stuck = false;
  uint64_t stuckFrame = 0;  // the frame that ended the run
  std::string where;        // what the game showed then
  int clicks = 0, swaps = 0, buttons = 0;
  int screensStarted = 0;  // game screens (levels and mini-games) started
  int firstLevel = 0, lastLevel = 0;  // the profile's level position at the start and the end
};

SoakResult RunSoak(const SoakOptions& options);

// What the game shows now: the screen, the level and its dialogs, the profile's level position.
std::string SoakWhere();

// One line: seed, frames, what the player did, how far the profile went, and a stuck screen.
std::string SoakSummary(const SoakOptions& options, const SoakResult& r);
