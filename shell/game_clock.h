#pragma once
// The game's clock, shared by the root screen that advances it and the screens that pace themselves by it.

// Seconds since the game window opened (the sky moves once per value).
extern double g_gameClock;
