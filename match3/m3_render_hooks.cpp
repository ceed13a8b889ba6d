// The drawing hooks of things not on the board yet: nothing to draw.
#include "match3/m3_render_hooks.h"

void M3RenderCannonTarget(const CM3Cell&, int, double) {}
void M3RenderBurning(const CM3Cell&, double) {}
void M3RenderFog(const CM3Cell&, double) {}
void M3RenderZhuk(const CM3Cell&) {}
bool M3RenderBlackFog(const CM3Cell&, double) { return false; }
void M3RenderBonusBolts(CM3Item&) {}
void M3RenderFlyers(CM3&) {}
void M3RenderHintArrows(CM3&) {}
