/*
 * Answers engine calls with constants or the caller's own arguments, and declares no fields to
 * remember anything in. Calls may therefore come in any order and number, and a setter never
 * affects what its getter returns. Startup and scene calls report success while loads return 0 or
 * null, so code under test gets past its setup and then runs on its nothing-loaded paths. A double
 * that overrides one half of a pair, such as load and free or set and get, usually has to override
 * the other half too.
 */
#pragma once
// An engine that does nothing: every slot gives the answer of a working engine with nothing in it
// (no files, textures, sound or input; the ini and random calls give their defaults and lower bounds)
// and changes nothing. Test doubles derive from it and override only what they really do.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/qor.h"

namespace mvtest {

// Each method is marked override, so a signature changed in Qor stops the build here instead of
// leaving a slot unanswered.
class NullQor : public Qor {
 public:
  NullQor() = default;
  // The override compiles only because Qor's destructor is virtual, so deleting a double through a
  // base pointer runs its own destructor too. Release() is empty, so whoever created the object
  // must end its life.
  ~NullQor() override = default;

  // 0-19
  void Release() override {}
  bool System_Initiate() override { return true; }
  bool System_IsWindowed() override { return true; }
  void System_Shutdown() override {}
  void System_ShowFullscreenFailure() override {}
  // Returns at once without running a loop or calling a frame function; a test that needs frames
  // has to step them itself.
  bool System_Start() override { return true; }
  // Empty text rather than null, so the result can go straight into a std::string.
  const char* System_GetErrorMessage() override { return ""; }
  void System_Log(const char*, ...) override {}
  bool System_Launch(const char*) override { return false; }
  void System_Snapshot(const char*) override {}
  void System_SetStateBool(int, bool) override {}
  void System_SetStateFunc(int, QorCallback) override {}
  void System_SetStateHwnd(int, plat::Window*) override {}
  void System_SetStateInt(int, int) override {}
  void System_SetStateString(int, const char*) override {}
  bool System_GetStateBool(int) override { return false; }
  // Null even after System_SetStateFunc, which drops its callback; check before calling it.
  QorCallback System_GetStateFunc(int) override { return nullptr; }
  plat::Window* System_GetStateHwnd(int) override { return nullptr; }
  int System_GetStateInt(int) override { return 0; }
  const char* System_GetStateString(int) override { return ""; }

  // 20-28
  void* Resource_Load(const char*, uint32_t* size) override {
    // The size is cleared as well, so a caller that looks only at the size sees no data. A null
    // size pointer is accepted.
    if (size) *size = 0;
    return nullptr;
  }
  // Enough here because Resource_Load hands out no memory. A double that loads through
  // LoadFromMemory returns malloc'd copies and must override this with std::free, or each copy
  // leaks.
  void Resource_Free(void*) override {}
  bool Resource_AttachPack(const char*, const char*) override { return false; }
  void Resource_RemovePack(const char*) override {}
  void Resource_RemoveAllPacks() override {}
  // Building a std::string from null is undefined, so a null name becomes "". Other names come
  // back unchanged: "a/b.xml" stays "a/b.xml".
  std::string Resource_MakePath(const char* f) override { return f ? f : ""; }
  std::string Resource_MakePathW(std::string_view f) override { return std::string(f); }
  // Null on the first call, so a loop that lists files until null ends without a pass.
  const char* Resource_EnumFiles(const char*) override { return nullptr; }
  const char* Resource_EnumFolders(const char*) override { return nullptr; }

  // 29-40
  void Ini_SetInt(const char*, const char*, int) override {}
  int Ini_GetInt(const char*, const char*, int def) override { return def; }
  void Ini_SetFloat(const char*, const char*, float) override {}
  float Ini_GetFloat(const char*, const char*, float def) override { return def; }
  void Ini_SetString(const char*, const char*, const char*) override {}
  std::string Ini_GetString(const char*, const char*, const char* def) override { return def ? def : ""; }
  void Random_Seed(int) override {}
  // The upper bound and the seed play no part: Random_Int(3, 9) gives 3 each time.
  int Random_Int(int min, int) override { return min; }
  float Random_Float(float min, float) override { return min; }
  // The clock stands still, so a loop waiting for time to pass would never end on this engine.
  float Timer_GetTime() override { return 0; }
  float Timer_GetDelta() override { return 0; }
  int Timer_GetFPS() override { return 0; }

  // 41-74
  QorEffect Effect_Load(const char*, uint32_t) override { return 0; }
  void Effect_Free(QorEffect) override {}
  QorChannel Effect_Play(QorEffect) override { return 0; }
  QorChannel Effect_PlayEx(QorEffect, int, int, float, bool) override { return 0; }
  QorMusic Music_Load(const char*, uint32_t) override { return 0; }
  void Music_Free(QorMusic) override {}
  QorChannel Music_Play(QorMusic, bool, int, int, int) override { return 0; }
  void Music_SetAmplification(QorMusic, int) override {}
  int Music_GetAmplification(QorMusic) override { return 0; }
  int Music_GetLength(QorMusic) override { return 0; }
  void Music_SetPos(QorMusic, int, int) override {}
  // False leaves both output ints unwritten, so they hold whatever the caller put there.
  bool Music_GetPos(QorMusic, int*, int*) override { return false; }
  void Music_SetInstrVolume(QorMusic, int, int) override {}
  int Music_GetInstrVolume(QorMusic, int) override { return 0; }
  void Music_SetChannelVolume(QorMusic, int, int) override {}
  int Music_GetChannelVolume(QorMusic, int) override { return 0; }
  QorStream Stream_Load(const char*, uint32_t) override { return 0; }
  void Stream_Free(QorStream) override {}
  QorChannel Stream_Play(QorStream, bool, int) override { return 0; }
  void Channel_SetPanning(QorChannel, int) override {}
  void Channel_SetVolume(QorChannel, int) override {}
  void Channel_SetPitch(QorChannel, float) override {}
  void Channel_Pause(QorChannel) override {}
  void Channel_Resume(QorChannel) override {}
  void Channel_Stop(QorChannel) override {}
  void Channel_PauseAll() override {}
  void Channel_ResumeAll() override {}
  void Channel_StopAll() override {}
  // False even right after a play call, so code waiting for a sound to end goes on at once.
  bool Channel_IsPlaying(QorChannel) override { return false; }
  float Channel_GetLength(QorChannel) override { return 0; }
  float Channel_GetPos(QorChannel) override { return 0; }
  void Channel_SetPos(QorChannel, float) override {}
  void Channel_SlideTo(QorChannel, float, int, int, float) override {}
  bool Channel_IsSliding(QorChannel) override { return false; }

  // 75-85: no mouse movement, no keys, no events.
  void Input_GetMousePos(float* x, float* y) override {
    // Either pointer may be null. The answer stays 0, 0 even after Input_SetMousePos.
    if (x) *x = 0;
    if (y) *y = 0;
  }
  void Input_SetMousePos(float, float) override {}
  int Input_GetMouseWheel() override { return 0; }
  bool Input_IsMouseOver() override { return false; }
  bool Input_KeyDown(int) override { return false; }
  bool Input_KeyUp(int) override { return false; }
  bool Input_GetKeyState(int) override { return false; }
  const char* Input_GetKeyName(int) override { return ""; }
  int Input_GetKey() override { return 0; }
  int Input_GetChar() override { return 0; }
  // False on the first call ends a polling loop before its body runs, and the event is left
  // unwritten.
  bool Input_GetEvent(InputEvent*) override { return false; }

  // 86-106: a scene can begin; nothing is drawn or made.
  bool Gfx_BeginScene(QorTarget*) override { return true; }
  void Gfx_EndScene() override {}
  int Gfx_GetWideScreenOffset() override { return 0; }
  void Gfx_Clear(uint32_t) override {}
  void Gfx_RenderLine(float, float, float, float, uint32_t, float) override {}
  void Gfx_RenderTriple(const QorTriple*) override {}
  void Gfx_RenderQuad(const QorQuad*) override {}
  // The int output is not written either, so test the returned pointer before reading it.
  QorVertex* Gfx_StartBatch(int, QorTexture, int, int*) override { return nullptr; }
  void Gfx_FinishBatch(int) override {}
  void Gfx_SetClipping(int, int, int, int) override {}
  void Gfx_SetTransform(float, float, float, float, float, float, float) override {}
  QorTarget* Target_Create(int, int, bool) override { return nullptr; }
  void Target_Free(QorTarget*) override {}
  QorTexture Target_GetTexture(QorTarget*) override { return 0; }
  QorTexture Texture_Create(int, int) override { return 0; }
  QorTexture Texture_Load(const char*, uint32_t, bool) override { return 0; }
  void Texture_Free(QorTexture) override {}
  int Texture_GetWidth(QorTexture, bool) override { return 0; }
  int Texture_GetHeight(QorTexture, bool) override { return 0; }
  // No pixels to write to: callers must check for null before filling a texture.
  uint32_t* Texture_Lock(QorTexture, bool, int, int, int, int) override { return nullptr; }
  void Texture_Unlock(QorTexture) override {}

  // 107-112: screen coordinates are game coordinates.
  bool Gfx_BeginExternal(plat::gfx::Device**, QorVertex**) override { return false; }
  void Gfx_EndExternal() override {}
  void Gfx_RenderQuadBlend2(const QorQuad2*) override {}
  bool ResetDevice() override { return true; }
  bool Gfx_TestWideScreenMode(int, int) override { return false; }
  // Leaves both values as they are, so a point at 12, 7 stays at 12, 7.
  void Input_ScreenToGame(float*, float*) override {}
};

}  // namespace mvtest
