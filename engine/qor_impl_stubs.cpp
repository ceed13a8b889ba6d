// Operations whose areas are not built yet: resource files, the sound layer, most of the drawing.
// Each gives the failure result its area names; the scene calls do just enough to show frames.
#include "engine/qor_impl.h"
#include "platform/fs.h"

// Resource files.

void* Qor_Impl::Resource_Load(const char* filename, uint32_t* size) {
  if (size) *size = 0;
  PostError("Can't load resource: %s", filename ? filename : "");
  return nullptr;
}

void Qor_Impl::Resource_Free(void*) {}

bool Qor_Impl::Resource_AttachPack(const char*, const char*) { return false; }

void Qor_Impl::Resource_RemovePack(const char*) {}

void Qor_Impl::Resource_RemoveAllPacks() {}

std::string Qor_Impl::Resource_MakePath(const char* filename) {
  return filename ? plat::fs::ToNative(filename) : programFolder_;
}

std::string Qor_Impl::Resource_MakePathW(std::string_view filename) {
  return filename.empty() ? programFolder_ : plat::fs::ToNative(filename);
}

const char* Qor_Impl::Resource_EnumFiles(const char*) { return nullptr; }

const char* Qor_Impl::Resource_EnumFolders(const char*) { return nullptr; }

void Qor_Impl::ResourceCloseSearch() {}

// The optional sound layer: its library does not exist on this platform.

bool Qor_Impl::SoundStart() {
  if (!useSound_) return true;
  PostError("Can't load BASS.DLL");
  return false;
}

void Qor_Impl::SoundStop() {}

QorEffect Qor_Impl::Effect_Load(const char*, uint32_t) { return 0; }
void Qor_Impl::Effect_Free(QorEffect) {}
QorChannel Qor_Impl::Effect_Play(QorEffect) { return 0; }
QorChannel Qor_Impl::Effect_PlayEx(QorEffect, int, int, float, bool) { return 0; }
QorMusic Qor_Impl::Music_Load(const char*, uint32_t) { return 0; }
void Qor_Impl::Music_Free(QorMusic) {}
QorChannel Qor_Impl::Music_Play(QorMusic, bool, int, int, int) { return 0; }
void Qor_Impl::Music_SetAmplification(QorMusic, int) {}
int Qor_Impl::Music_GetAmplification(QorMusic) { return 0; }
int Qor_Impl::Music_GetLength(QorMusic) { return 0; }
void Qor_Impl::Music_SetPos(QorMusic, int, int) {}
bool Qor_Impl::Music_GetPos(QorMusic, int*, int*) { return false; }
void Qor_Impl::Music_SetInstrVolume(QorMusic, int, int) {}
int Qor_Impl::Music_GetInstrVolume(QorMusic, int) { return 0; }
void Qor_Impl::Music_SetChannelVolume(QorMusic, int, int) {}
int Qor_Impl::Music_GetChannelVolume(QorMusic, int) { return 0; }
QorStream Qor_Impl::Stream_Load(const char*, uint32_t) { return 0; }
void Qor_Impl::Stream_Free(QorStream) {}
QorChannel Qor_Impl::Stream_Play(QorStream, bool, int) { return 0; }
void Qor_Impl::Channel_SetPanning(QorChannel, int) {}
void Qor_Impl::Channel_SetVolume(QorChannel, int) {}
void Qor_Impl::Channel_SetPitch(QorChannel, float) {}
void Qor_Impl::Channel_Pause(QorChannel) {}
void Qor_Impl::Channel_Resume(QorChannel) {}
void Qor_Impl::Channel_Stop(QorChannel) {}
void Qor_Impl::Channel_PauseAll() {}
void Qor_Impl::Channel_ResumeAll() {}
void Qor_Impl::Channel_StopAll() {}
bool Qor_Impl::Channel_IsPlaying(QorChannel) { return false; }
float Qor_Impl::Channel_GetLength(QorChannel) { return 0; }
float Qor_Impl::Channel_GetPos(QorChannel) { return 0; }
void Qor_Impl::Channel_SetPos(QorChannel, float) {}
void Qor_Impl::Channel_SlideTo(QorChannel, float, int, int, float) {}
bool Qor_Impl::Channel_IsSliding(QorChannel) { return false; }

// Drawing: a scene on the back buffer that clears and presents.

bool Qor_Impl::Gfx_BeginScene(QorTarget* target) {
  if (!device_ || target) return false;
  if (sceneOpen_) {
    PostError("Gfx_BeginScene: Scene is already being rendered");
    return false;
  }
  sceneOpen_ = true;
  return true;
}

void Qor_Impl::Gfx_EndScene() {
  if (!sceneOpen_) return;
  sceneOpen_ = false;
  if (device_) device_->Present();
}

void Qor_Impl::Gfx_Clear(uint32_t color) {
  if (device_) device_->Clear(color);
}

int Qor_Impl::Gfx_GetWideScreenOffset() { return 0; }
void Qor_Impl::Gfx_RenderLine(float, float, float, float, uint32_t, float) {}
void Qor_Impl::Gfx_RenderTriple(const QorTriple*) {}
void Qor_Impl::Gfx_RenderQuad(const QorQuad*) {}
QorVertex* Qor_Impl::Gfx_StartBatch(int, QorTexture, int, int* maxPrim) {
  if (maxPrim) *maxPrim = 0;
  return nullptr;
}
void Qor_Impl::Gfx_FinishBatch(int) {}
void Qor_Impl::Gfx_SetClipping(int, int, int, int) {}
void Qor_Impl::Gfx_SetTransform(float, float, float, float, float, float, float) {}
QorTarget* Qor_Impl::Target_Create(int, int, bool) { return nullptr; }
void Qor_Impl::Target_Free(QorTarget*) {}
QorTexture Qor_Impl::Target_GetTexture(QorTarget*) { return 0; }
QorTexture Qor_Impl::Texture_Create(int, int) { return 0; }
QorTexture Qor_Impl::Texture_Load(const char*, uint32_t, bool) { return 0; }
void Qor_Impl::Texture_Free(QorTexture) {}
int Qor_Impl::Texture_GetWidth(QorTexture, bool) { return 0; }
int Qor_Impl::Texture_GetHeight(QorTexture, bool) { return 0; }
uint32_t* Qor_Impl::Texture_Lock(QorTexture, bool, int, int, int, int) { return nullptr; }
void Qor_Impl::Texture_Unlock(QorTexture) {}
bool Qor_Impl::Gfx_BeginExternal(plat::gfx::Device** device, QorVertex** batchVertices) {
  if (device) *device = nullptr;
  if (batchVertices) *batchVertices = nullptr;
  return false;
}
void Qor_Impl::Gfx_EndExternal() {}
void Qor_Impl::Gfx_RenderQuadBlend2(const QorQuad2*) {}
bool Qor_Impl::ResetDevice() { return false; }
bool Qor_Impl::Gfx_TestWideScreenMode(int, int) { return false; }
// Without the widescreen mapping client pixels are logical pixels.
void Qor_Impl::Input_ScreenToGame(float*, float*) {}
