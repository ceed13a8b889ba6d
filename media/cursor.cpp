#include "media/cursor.h"

#include "engine/qor.h"
#include "media/resource_manager.h"
#include "media/settings.h"

CCursor* g_cursor = nullptr;

namespace {

// The settings' flag; the store's default while there is no store.
bool CustomCursorOn() { return g_settings ? g_settings->CustomCursor() : true; }

}  // namespace

bool CCursor::Init() {
  if (g_resourceManager) {
    cursor_ = g_resourceManager->GetTexture(kPointerPicture);
    pattern1_ = g_resourceManager->GetTexture(kPattern1Picture);
    pattern2_ = g_resourceManager->GetTexture(kPattern2Picture);
  }
  // The pointer's size does not depend on the margin pictures: a hidden system pointer needs a drawn one.
  if (cursor_) {
    width_ = kPointerWidth;
    height_ = kPointerHeight;
    hotX_ = kHotX;
    hotY_ = kHotY;
    Rescale();
  }
  ApplySystemCursor();
  return cursor_ && pattern1_ && pattern2_;
}

void CCursor::Rescale() {
  double sx = 1.0, sy = 1.0;
  CResourceManager::ScreenScale(&sx, &sy);
  scaledWidth_ = static_cast<int>(width_ * sx);
  scaledHeight_ = static_cast<int>(height_ * sy);
  scaledHotX_ = static_cast<int>(hotX_ * sx);
  scaledHotY_ = static_cast<int>(hotY_ * sy);
}

void CCursor::ApplySystemCursor() {
  if (g_qor) g_qor->System_SetStateBool(QOR_HIDEPOINTER, CustomCursorOn() && cursor_ != nullptr);
}

void CCursor::UpdateMouse(float) {
  if (!g_qor) return;
  over_ = g_qor->Input_IsMouseOver();
  if (!over_) return;  // the last position stays
  float x = 0, y = 0;
  g_qor->Input_GetMousePos(&x, &y);
  ScreenToGame(&x, &y);
  x_ = x;
  y_ = y;
}

bool CCursor::ShowsPointer() const { return CustomCursorOn() && cursor_ && over_; }
