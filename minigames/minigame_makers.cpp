#include "minigames/minigame_makers.h"

// Each mini-game registers its maker here once it is built; the others keep being stepped over.
void RegisterMiniGameScreens() {}
