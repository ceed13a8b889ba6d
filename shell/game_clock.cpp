/*
 * Defines the shared clock value, zero until something advances it.
 */
#include "shell/game_clock.h"

double g_gameClock = 0;
