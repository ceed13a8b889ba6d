// The display side of the settings store: the two full-screen shortcuts and the per-frame display change.
#include "engine/process_flags.h"
#include "engine/qor.h"
#include "media/cursor.h"
#include "media/resource_manager.h"
#include "media/settings.h"
#include "platform/gfx/device.h"

namespace {

constexpr int kEnterKey = 13;

// The device drops what it keeps of managed resources in video memory; they come back when next used.
void DiscardManagedResources() {
  plat::gfx::Device* device = nullptr;
  QorVertex* vertices = nullptr;
  if (!g_qor->Gfx_BeginExternal(&device, &vertices)) return;
  if (device) device->EvictManagedResources();
  g_qor->Gfx_EndExternal();
}

}  // namespace

bool CSettings::OnInput(const InputEvent* event) {
  if (!event) return false;
  if (event->type == QOR_INPUT_KEYDOWN && event->key == kEnterKey && (event->flags & QOR_INP_ALT)) {
    // Auto-repeats toggle too, one change per event.
    fullscreen_ = !fullscreen_;
    if (!fullscreen_ && !CanWorkInWindowedMode) {
      fullscreen_ = true;
      return true;
    }
    Write();
    pending_ = true;
    return true;
  }
  if (event->type == QOR_INPUT_TITLEDBLCLICK) {
    fullscreen_ = true;
    Write();
    pending_ = true;
    return true;
  }
  return false;
}

void CSettings::SetVideoMode(int w, int h, bool fullscreen, bool widescreen) {
  videoModeW_ = w;
  videoModeH_ = h;
  fullscreen_ = fullscreen;
  widescreen_ = widescreen;
  pending_ = true;
}

void CSettings::ApplyVideoMode() {
  if (!pending_ || !g_qor) return;
  pending_ = false;
  g_qor->System_SetStateBool(QOR_WIDESCREEN, widescreen_);
  g_qor->System_SetStateInt(QOR_SCREENWIDTH, videoModeW_);
  g_qor->System_SetStateInt(QOR_SCREENHEIGHT, videoModeH_);
  if (!CanWorkInWindowedMode) fullscreen_ = true;
  g_qor->System_SetStateBool(QOR_WINDOWED, !fullscreen_);
  if (!g_qor->ResetDevice() && fullscreen_) {
    // Full screen did not work: tell the player, and stay in a window from now on.
    g_qor->System_ShowFullscreenFailure();
    fullscreen_ = false;
    g_qor->System_SetStateBool(QOR_WINDOWED, true);
    Write();
    g_qor->ResetDevice();
  }
  DiscardManagedResources();
  if (g_resourceManager) g_resourceManager->RescaleFonts();
  if (onVideoModeChanged) onVideoModeChanged();
  if (g_cursor) g_cursor->Rescale();
}
