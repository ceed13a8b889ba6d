#pragma once
// The engine's interface: the one gateway of the program to the window, the frame loop, input, timer,
// random numbers, drawing, resource files and sound. One instance per process, made by QorCreate and
// kept by the program in g_qor.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/qor_types.h"

namespace plat {
class Window;
namespace gfx {
class Device;
}
}  // namespace plat

// Every callback takes nothing and returns bool.
using QorCallback = bool (*)();

constexpr int QOR_VERSION = 0x180;

// The operations stand in a fixed slot order (comments give the slot numbers).
class Qor {
 public:
  // 0-19: system and states.
  virtual void Release() = 0;
  virtual bool System_Initiate() = 0;
  virtual bool System_IsWindowed() = 0;
  virtual void System_Shutdown() = 0;
  virtual void System_ShowFullscreenFailure() = 0;
  virtual bool System_Start() = 0;  // 5
  virtual const char* System_GetErrorMessage() = 0;
  // Writes one line to the program's log (standard error unless the configuration has a sink). Data
  // never goes in as the format: System_Log("%s", text).
  virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual bool System_Launch(const char* url) = 0;
  virtual void System_Snapshot(const char* filename) = 0;
  virtual void System_SetStateBool(int state, bool value) = 0;  // 10
  virtual void System_SetStateFunc(int state, QorCallback value) = 0;
  virtual void System_SetStateHwnd(int state, plat::Window* value) = 0;
  virtual void System_SetStateInt(int state, int value) = 0;
  virtual void System_SetStateString(int state, const char* value) = 0;
  virtual bool System_GetStateBool(int state) = 0;  // 15
  virtual QorCallback System_GetStateFunc(int state) = 0;
  virtual plat::Window* System_GetStateHwnd(int state) = 0;
  virtual int System_GetStateInt(int state) = 0;
  virtual const char* System_GetStateString(int state) = 0;

  // 20-28: resource files. Buffers of Resource_Load belong to the caller (Resource_Free).
  virtual void* Resource_Load(const char* filename, uint32_t* size) = 0;  // 20
  virtual void Resource_Free(void* data) = 0;
  virtual bool Resource_AttachPack(const char* filename, const char* password) = 0;
  virtual void Resource_RemovePack(const char* filename) = 0;
  virtual void Resource_RemoveAllPacks() = 0;
  // Null: the program folder; else the name as a path below the program folder (absolute names stay).
  virtual std::string Resource_MakePath(const char* filename) = 0;  // 25
  // Names are UTF-8 throughout, so the wide variant takes and gives the same kind of string; an empty
  // name gives the program folder.
  virtual std::string Resource_MakePathW(std::string_view filename) = 0;
  // A wildcard starts a new search, null continues it; null at the end.
  virtual const char* Resource_EnumFiles(const char* wildcard) = 0;
  virtual const char* Resource_EnumFolders(const char* wildcard) = 0;

  // 29-34: the ini file of state 28.
  virtual void Ini_SetInt(const char* section, const char* name, int value) = 0;
  virtual int Ini_GetInt(const char* section, const char* name, int def) = 0;  // 30
  virtual void Ini_SetFloat(const char* section, const char* name, float value) = 0;
  virtual float Ini_GetFloat(const char* section, const char* name, float def) = 0;
  virtual void Ini_SetString(const char* section, const char* name, const char* value) = 0;
  virtual std::string Ini_GetString(const char* section, const char* name, const char* def) = 0;

  // 35-40: random numbers and the timer.
  virtual void Random_Seed(int seed) = 0;  // 35
  virtual int Random_Int(int min, int max) = 0;
  virtual float Random_Float(float min, float max) = 0;
  virtual float Timer_GetTime() = 0;
  virtual float Timer_GetDelta() = 0;
  virtual int Timer_GetFPS() = 0;  // 40

  // 41-74: the optional sound layer.
  virtual QorEffect Effect_Load(const char* filenameOrData, uint32_t size) = 0;
  virtual void Effect_Free(QorEffect effect) = 0;
  virtual QorChannel Effect_Play(QorEffect effect) = 0;
  virtual QorChannel Effect_PlayEx(QorEffect effect, int volume, int pan, float pitch, bool loop) = 0;
  virtual QorMusic Music_Load(const char* filenameOrData, uint32_t size) = 0;  // 45
  virtual void Music_Free(QorMusic music) = 0;
  virtual QorChannel Music_Play(QorMusic music, bool loop, int volume, int order, int row) = 0;
  virtual void Music_SetAmplification(QorMusic music, int amplification) = 0;
  virtual int Music_GetAmplification(QorMusic music) = 0;
  virtual int Music_GetLength(QorMusic music) = 0;  // 50
  virtual void Music_SetPos(QorMusic music, int order, int row) = 0;
  virtual bool Music_GetPos(QorMusic music, int* order, int* row) = 0;
  virtual void Music_SetInstrVolume(QorMusic music, int instrument, int volume) = 0;
  virtual int Music_GetInstrVolume(QorMusic music, int instrument) = 0;
  virtual void Music_SetChannelVolume(QorMusic music, int channel, int volume) = 0;  // 55
  virtual int Music_GetChannelVolume(QorMusic music, int channel) = 0;
  virtual QorStream Stream_Load(const char* filenameOrData, uint32_t size) = 0;
  virtual void Stream_Free(QorStream stream) = 0;
  virtual QorChannel Stream_Play(QorStream stream, bool loop, int volume) = 0;
  virtual void Channel_SetPanning(QorChannel channel, int pan) = 0;  // 60
  virtual void Channel_SetVolume(QorChannel channel, int volume) = 0;
  virtual void Channel_SetPitch(QorChannel channel, float pitch) = 0;
  virtual void Channel_Pause(QorChannel channel) = 0;
  virtual void Channel_Resume(QorChannel channel) = 0;
  virtual void Channel_Stop(QorChannel channel) = 0;  // 65
  virtual void Channel_PauseAll() = 0;
  virtual void Channel_ResumeAll() = 0;
  virtual void Channel_StopAll() = 0;
  virtual bool Channel_IsPlaying(QorChannel channel) = 0;
  virtual float Channel_GetLength(QorChannel channel) = 0;  // 70
  virtual float Channel_GetPos(QorChannel channel) = 0;
  virtual void Channel_SetPos(QorChannel channel, float seconds) = 0;
  virtual void Channel_SlideTo(QorChannel channel, float time, int volume, int pan, float pitch) = 0;
  virtual bool Channel_IsSliding(QorChannel channel) = 0;

  // 75-85: input of the current frame.
  virtual void Input_GetMousePos(float* x, float* y) = 0;  // 75
  virtual void Input_SetMousePos(float x, float y) = 0;
  virtual int Input_GetMouseWheel() = 0;
  virtual bool Input_IsMouseOver() = 0;
  virtual bool Input_KeyDown(int key) = 0;
  virtual bool Input_KeyUp(int key) = 0;  // 80
  virtual bool Input_GetKeyState(int key) = 0;
  virtual const char* Input_GetKeyName(int key) = 0;
  virtual int Input_GetKey() = 0;
  virtual int Input_GetChar() = 0;
  virtual bool Input_GetEvent(InputEvent* event) = 0;  // 85

  // 86-106: drawing, render targets, textures.
  virtual bool Gfx_BeginScene(QorTarget* target = nullptr) = 0;  // null: the back buffer
  virtual void Gfx_EndScene() = 0;
  virtual int Gfx_GetWideScreenOffset() = 0;
  virtual void Gfx_Clear(uint32_t color) = 0;
  virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) = 0;  // 90
  virtual void Gfx_RenderTriple(const QorTriple* triple) = 0;
  virtual void Gfx_RenderQuad(const QorQuad* quad) = 0;
  virtual QorVertex* Gfx_StartBatch(int primType, QorTexture tex, int blend, int* maxPrim) = 0;
  virtual void Gfx_FinishBatch(int nPrim) = 0;
  virtual void Gfx_SetClipping(int x, int y, int w, int h) = 0;  // 95
  virtual void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                                float vscale) = 0;
  virtual QorTarget* Target_Create(int width, int height, bool zbuffer) = 0;
  virtual void Target_Free(QorTarget* target) = 0;
  virtual QorTexture Target_GetTexture(QorTarget* target) = 0;
  virtual QorTexture Texture_Create(int width, int height) = 0;  // 100
  // size 0: filenameOrData is a resource name; else it points at size bytes of an image file.
  virtual QorTexture Texture_Load(const char* filenameOrData, uint32_t size, bool mipmap) = 0;
  virtual void Texture_Free(QorTexture tex) = 0;
  virtual int Texture_GetWidth(QorTexture tex, bool imageSize) = 0;
  virtual int Texture_GetHeight(QorTexture tex, bool imageSize) = 0;
  virtual uint32_t* Texture_Lock(QorTexture tex, bool readOnly, int left, int top, int width,
                                 int height) = 0;  // 105
  virtual void Texture_Unlock(QorTexture tex) = 0;

  // 107-112: drawing by others, two-texture quads, device reset and the widescreen mapping.
  virtual bool Gfx_BeginExternal(plat::gfx::Device** device, QorVertex** batchVertices) = 0;
  virtual void Gfx_EndExternal() = 0;
  virtual void Gfx_RenderQuadBlend2(const QorQuad2* quad) = 0;
  virtual bool ResetDevice() = 0;  // 110
  virtual bool Gfx_TestWideScreenMode(int w, int h) = 0;
  virtual void Input_ScreenToGame(float* x, float* y) = 0;  // 112

 protected:
  Qor() = default;
  virtual ~Qor() = default;
};

// Null unless version is QOR_VERSION. The first call builds the instance (and starts the platform when
// the program has not); every call adds one reference, released with Release.
Qor* QorCreate(int version);

// The program's pointer to the engine; the media, gui and app layers reach the engine through it.
extern Qor* g_qor;
