/*
 * Runs five registration functions in turn; a new group of screens needs its call added here.
 */
#include "app/register_screens.h"

#include "app/help.h"
#include "app/options.h"
#include "match3/m3_screen_maker.h"
#include "minigames/minigame_makers.h"
#include "town/personage.h"

void RegisterGameScreens() {
  RegisterMatch3Screen();
  RegisterMiniGameScreens();
  RegisterHelpScreens();
  RegisterOptionsScreen();
  RegisterStoryScreen();
}
