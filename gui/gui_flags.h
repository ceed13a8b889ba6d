#pragma once
// Three process-wide switches of the widget layer, all on. The program entry creates them and never
// deletes them.
#include <cstdint>

struct GuiFlags {
  uint8_t buttonCrossFades = 1;  // buttons cross-fade their pictures
  uint8_t modalFades = 1;        // modal windows fade in and out
  uint8_t unused = 1;            // not read
};

extern GuiFlags* g_guiFlags;

// The process-wide flags, or all-on defaults while none exist.
const GuiFlags& CurrentGuiFlags();
