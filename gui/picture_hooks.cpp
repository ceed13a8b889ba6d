/*
 * Keeps one hook at a time: setting replaces the former, and null removes it.
 */
#include "gui/picture_hooks.h"

namespace {
PictureCellGeometryHook g_cellGeometry = nullptr;
}  // namespace

void SetPictureCellGeometryHook(PictureCellGeometryHook hook) { g_cellGeometry = hook; }
PictureCellGeometryHook GetPictureCellGeometryHook() { return g_cellGeometry; }

