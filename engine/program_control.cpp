/*
 * Posts the quit message, and evicts managed resources between the engine's external-drawing
 * calls.
 */
#include "engine/program_control.h"

#include "engine/qor.h"
#include "platform/gfx/device.h"
#include "platform/window.h"

void PostQuit() { plat::PostQuitMessage(0); }

void DiscardManagedResources() {
  if (!g_qor) return;
  plat::gfx::Device* device = nullptr;
  QorVertex* vertices = nullptr;
  // A refused begin returns without calling the end.
  if (!g_qor->Gfx_BeginExternal(&device, &vertices)) return;
  if (device) device->EvictManagedResources();
  g_qor->Gfx_EndExternal();
}
