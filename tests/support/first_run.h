#pragma once
// A whole-program run of a fresh player: the logical screen, a fixed seed, and the road to the menu
// (Escape ends the logo at frame 65, a click ends the loading screen at 80, "Zoe" is typed into the
// first-name form at 100 and Enter confirms it at 110). The caller adds what follows.
#include <cstdint>

#include "app/headless_runner.h"

namespace mvtest {

inline HeadlessOptions FirstRun(uint64_t frames) {
  HeadlessOptions o;
  o.frames = frames;
  o.desktopW = 1366;
  o.desktopH = 768;
  o.seed = 5;
  o.haveSeed = true;
  AddKey(&o, 27, 65);          // the logo ends
  AddClick(&o, 683, 384, 80);  // the loading screen is clicked through
  AddText(&o, "Zoe", 100);     // the first letter replaces the default name
  AddKey(&o, 13, 110);         // Enter confirms
  return o;
}

}  // namespace mvtest
