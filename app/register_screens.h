#pragma once
// The composition root of the screens: the one place that knows every screen folder.

// Registers the makers of every screen with the screen factory; the program entry calls it once.
void RegisterGameScreens();
