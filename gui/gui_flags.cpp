/*
 * Each call reads the pointer anew, so flags installed later take effect.
 */
#include "gui/gui_flags.h"

GuiFlags* g_guiFlags = nullptr;

const GuiFlags& CurrentGuiFlags() {
  static const GuiFlags defaults;
  return g_guiFlags ? *g_guiFlags : defaults;
}
