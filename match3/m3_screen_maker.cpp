#include "match3/m3_screen_maker.h"

// Until the screen exists, nothing is registered and the controller steps over match-3 entries.
void RegisterMatch3Screen() {}
