// The frame's input state and the input operations.
#include "engine/key_names.h"
#include "engine/qor_impl.h"
#include "platform/keyboard.h"

namespace {
// Checked before keyTable_ is indexed: -1 or 256 simply answers false.
bool IsKey(int key) { return key >= 0 && key < 256; }
}  // namespace

// Resets what belongs to one frame. Input_GetKeyState asks the platform keyboard instead, so a key
// still held keeps reporting true after this.
void Qor_Impl::ClearFrameInput() {
  for (uint8_t& k : keyTable_) k = 0;
  queue_.clear();
  lastKey_ = 0;
  lastChar_ = 0;
  wheelSum_ = 0;
}

// A captured mouse counts as over the window wherever the pointer is; without a window or capture
// the result is false.
void Qor_Impl::UpdateMouseOver() {
  if (captured_)
    mouseOver_ = true;
  else
    mouseOver_ = window_ && window_->PointerOver();
}

void Qor_Impl::Input_GetMousePos(float* x, float* y) {
  if (x) *x = mouseX_;
  if (y) *y = mouseY_;
}

void Qor_Impl::Input_SetMousePos(float x, float y) {
  // The casts drop the fraction, so 10.9 warps to 10. The stored mouseX_ and mouseY_ are not
  // assigned here.
  if (window_) window_->WarpPointer(static_cast<int>(x), static_cast<int>(y));
}

int Qor_Impl::Input_GetMouseWheel() { return wheelSum_; }

bool Qor_Impl::Input_IsMouseOver() { return mouseOver_; }

bool Qor_Impl::Input_KeyDown(int key) { return IsKey(key) && (keyTable_[key] & 1); }

bool Qor_Impl::Input_KeyUp(int key) { return IsKey(key) && (keyTable_[key] & 2); }

bool Qor_Impl::Input_GetKeyState(int key) { return IsKey(key) && plat::kbd::IsHeld(key); }

const char* Qor_Impl::Input_GetKeyName(int key) { return KeyName(key); }

int Qor_Impl::Input_GetKey() { return lastKey_; }

int Qor_Impl::Input_GetChar() { return lastChar_; }

// Takes the oldest event off the queue even when event is null, which discards it.
bool Qor_Impl::Input_GetEvent(InputEvent* event) {
  if (queue_.empty()) return false;
  if (event) *event = queue_.front();
  queue_.pop_front();
  return true;
}
