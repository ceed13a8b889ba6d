/*
 * Defines the global town pointer, null until a town registers itself.
 */
#include "shell/town_progress.h"

CTownProgress* g_townProgress = nullptr;
