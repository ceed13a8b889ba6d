#include "gui/picture_hooks.h"

namespace {
PictureCellGeometryHook g_cellGeometry = nullptr;
PictureSoundHooks g_sound;
}  // namespace

void SetPictureCellGeometryHook(PictureCellGeometryHook hook) { g_cellGeometry = hook; }
PictureCellGeometryHook GetPictureCellGeometryHook() { return g_cellGeometry; }

void SetPictureSoundHooks(PictureSoundHooks hooks) { g_sound = hooks; }

CSoundSample* PictureSoundSample(const char* name) {
  return g_sound.getSample ? g_sound.getSample(name) : nullptr;
}

void PlayPictureSound(CSoundSample* sample) {
  if (sample && g_sound.play) g_sound.play(sample);
}
