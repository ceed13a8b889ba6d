#pragma once
// Calls a picture set makes into services above or beside it, installed by the program's entry (or by
// the match-3 screen while it runs). A missing hook behaves as an absent service.
class CSoundSample;

// The current match-3 board's cell geometry: the top-left corner of cell (cx, cy) in screen pixels and
// the cell size. False when no board exists.
using PictureCellGeometryHook = bool (*)(int cx, int cy, double* x, double* y, double* cellW, double* cellH);
void SetPictureCellGeometryHook(PictureCellGeometryHook hook);
PictureCellGeometryHook GetPictureCellGeometryHook();

// Click sounds: a sample by name (null when there is none) and playing one at full volume.
struct PictureSoundHooks {
  CSoundSample* (*getSample)(const char* name) = nullptr;
  void (*play)(CSoundSample* sample) = nullptr;
};
void SetPictureSoundHooks(PictureSoundHooks hooks);
CSoundSample* PictureSoundSample(const char* name);
void PlayPictureSound(CSoundSample* sample);
