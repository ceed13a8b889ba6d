#pragma once
// The engine object. The operations are split by area over the qor_impl_*.cpp files.
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include <unordered_map>
#include <vector>

#include "engine/qor.h"
#include "engine/widescreen.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/channel_mixer.h"
#include "platform/gfx/device.h"
#include "platform/math/matrix.h"
#include "platform/window.h"

class Qor_Impl final : public Qor {
 public:
  // The one instance, or null.
  static Qor_Impl* Instance() { return instance_; }
  static Qor_Impl* Create();

  // 0-19
  void Release() override;
  bool System_Initiate() override;
  bool System_IsWindowed() override;
  void System_Shutdown() override;
  void System_ShowFullscreenFailure() override;
  bool System_Start() override;
  const char* System_GetErrorMessage() override;
  void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  bool System_Launch(const char* url) override;
  void System_Snapshot(const char* filename) override;
  void System_SetStateBool(int state, bool value) override;
  void System_SetStateFunc(int state, QorCallback value) override;
  void System_SetStateHwnd(int state, plat::Window* value) override;
  void System_SetStateInt(int state, int value) override;
  void System_SetStateString(int state, const char* value) override;
  bool System_GetStateBool(int state) override;
  QorCallback System_GetStateFunc(int state) override;
  plat::Window* System_GetStateHwnd(int state) override;
  int System_GetStateInt(int state) override;
  const char* System_GetStateString(int state) override;

  // 20-28
  void* Resource_Load(const char* filename, uint32_t* size) override;
  void Resource_Free(void* data) override;
  bool Resource_AttachPack(const char* filename, const char* password) override;
  void Resource_RemovePack(const char* filename) override;
  void Resource_RemoveAllPacks() override;
  std::string Resource_MakePath(const char* filename) override;
  std::string Resource_MakePathW(std::string_view filename) override;
  const char* Resource_EnumFiles(const char* wildcard) override;
  const char* Resource_EnumFolders(const char* wildcard) override;

  // 29-34
  void Ini_SetInt(const char* section, const char* name, int value) override;
  int Ini_GetInt(const char* section, const char* name, int def) override;
  void Ini_SetFloat(const char* section, const char* name, float value) override;
  float Ini_GetFloat(const char* section, const char* name, float def) override;
  void Ini_SetString(const char* section, const char* name, const char* value) override;
  std::string Ini_GetString(const char* section, const char* name, const char* def) override;

  // 35-40
  void Random_Seed(int seed) override;
  int Random_Int(int min, int max) override;
  float Random_Float(float min, float max) override;
  float Timer_GetTime() override;
  float Timer_GetDelta() override;
  int Timer_GetFPS() override;

  // 41-74
  QorEffect Effect_Load(const char* filenameOrData, uint32_t size) override;
  void Effect_Free(QorEffect effect) override;
  QorChannel Effect_Play(QorEffect effect) override;
  QorChannel Effect_PlayEx(QorEffect effect, int volume, int pan, float pitch, bool loop) override;
  QorMusic Music_Load(const char* filenameOrData, uint32_t size) override;
  void Music_Free(QorMusic music) override;
  QorChannel Music_Play(QorMusic music, bool loop, int volume, int order, int row) override;
  void Music_SetAmplification(QorMusic music, int amplification) override;
  int Music_GetAmplification(QorMusic music) override;
  int Music_GetLength(QorMusic music) override;
  void Music_SetPos(QorMusic music, int order, int row) override;
  bool Music_GetPos(QorMusic music, int* order, int* row) override;
  void Music_SetInstrVolume(QorMusic music, int instrument, int volume) override;
  int Music_GetInstrVolume(QorMusic music, int instrument) override;
  void Music_SetChannelVolume(QorMusic music, int channel, int volume) override;
  int Music_GetChannelVolume(QorMusic music, int channel) override;
  QorStream Stream_Load(const char* filenameOrData, uint32_t size) override;
  void Stream_Free(QorStream stream) override;
  QorChannel Stream_Play(QorStream stream, bool loop, int volume) override;
  void Channel_SetPanning(QorChannel channel, int pan) override;
  void Channel_SetVolume(QorChannel channel, int volume) override;
  void Channel_SetPitch(QorChannel channel, float pitch) override;
  void Channel_Pause(QorChannel channel) override;
  void Channel_Resume(QorChannel channel) override;
  void Channel_Stop(QorChannel channel) override;
  void Channel_PauseAll() override;
  void Channel_ResumeAll() override;
  void Channel_StopAll() override;
  bool Channel_IsPlaying(QorChannel channel) override;
  float Channel_GetLength(QorChannel channel) override;
  float Channel_GetPos(QorChannel channel) override;
  void Channel_SetPos(QorChannel channel, float seconds) override;
  void Channel_SlideTo(QorChannel channel, float time, int volume, int pan, float pitch) override;
  bool Channel_IsSliding(QorChannel channel) override;

  // 75-85
  void Input_GetMousePos(float* x, float* y) override;
  void Input_SetMousePos(float x, float y) override;
  int Input_GetMouseWheel() override;
  bool Input_IsMouseOver() override;
  bool Input_KeyDown(int key) override;
  bool Input_KeyUp(int key) override;
  bool Input_GetKeyState(int key) override;
  const char* Input_GetKeyName(int key) override;
  int Input_GetKey() override;
  int Input_GetChar() override;
  bool Input_GetEvent(InputEvent* event) override;

  // 86-106
  bool Gfx_BeginScene(QorTarget* target = nullptr) override;
  void Gfx_EndScene() override;
  int Gfx_GetWideScreenOffset() override;
  void Gfx_Clear(uint32_t color) override;
  void Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
  void Gfx_RenderTriple(const QorTriple* triple) override;
  void Gfx_RenderQuad(const QorQuad* quad) override;
  QorVertex* Gfx_StartBatch(int primType, QorTexture tex, int blend, int* maxPrim) override;
  void Gfx_FinishBatch(int nPrim) override;
  void Gfx_SetClipping(int x, int y, int w, int h) override;
  void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) override;
  QorTarget* Target_Create(int width, int height, bool zbuffer) override;
  void Target_Free(QorTarget* target) override;
  QorTexture Target_GetTexture(QorTarget* target) override;
  QorTexture Texture_Create(int width, int height) override;
  QorTexture Texture_Load(const char* filenameOrData, uint32_t size, bool mipmap) override;
  void Texture_Free(QorTexture tex) override;
  int Texture_GetWidth(QorTexture tex, bool imageSize) override;
  int Texture_GetHeight(QorTexture tex, bool imageSize) override;
  uint32_t* Texture_Lock(QorTexture tex, bool readOnly, int left, int top, int width, int height) override;
  void Texture_Unlock(QorTexture tex) override;

  // 107-112
  bool Gfx_BeginExternal(plat::gfx::Device** device, QorVertex** batchVertices) override;
  void Gfx_EndExternal() override;
  void Gfx_RenderQuadBlend2(const QorQuad2* quad) override;
  bool ResetDevice() override;
  bool Gfx_TestWideScreenMode(int w, int h) override;
  void Input_ScreenToGame(float* x, float* y) override;

  // The window procedure; the platform calls it for every message of the main window.
  int64_t WindowProc(plat::Window& window, const plat::WindowMessage& m);
  // Empties the key table and the queue and zeroes the last key, character and wheel sum.
  void ClearFrameInput();
  bool MouseCaptured() const { return captured_; }
  // The sound layer's mixer while the layer runs (null otherwise); tests without a device pump it.
  plat::audio::ChannelMixer* SoundMixer() const { return soundMixer_.get(); }
  bool Active() const { return active_; }

 private:
  Qor_Impl();
  ~Qor_Impl() override;

  // Records the error text (cut to 255 bytes) and logs it.
  void PostError(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Device creation for the current states; the windowed retry stays in System_Initiate.
  bool GfxInit();
  // Rebuilds the device for the current states and calls the graphics-restored callback. When the
  // device does not come back (lost, not ready in time, reset refused) the restore stays pending.
  bool GfxRestore();
  plat::gfx::PresentParams PresentParamsNow() const;
  // Display and drawing (qor_impl_gfx*.cpp, qor_impl_texture.cpp).
  bool GfxInitAttempt();
  // The full-screen format for the wanted back buffer; false (with the error) when full screen has none.
  bool ChooseDisplayFormats();
  bool PlaceWindowForMode();
  void UpdateWideScreen(const qor::WideScreen& ws);
  bool CreateDeviceObjects();
  void ReleaseDeviceObjects();
  void GfxRelease();  // textures, targets and the device, at shutdown
  void ApplyTextureFilter();
  void ApplyDepthTest();
  void SetBackBufferProjection();
  void BatchFlush(bool endOfScene);
  // Prepares the batch for a primitive of the kind, texture and blend; false outside a scene.
  bool BatchJoin(int kind, QorTexture tex, int blend);
  plat::gfx::Texture* TextureOf(QorTexture tex);
  struct TargetRecord {
    QorTarget pub{};  // what the caller holds
    std::unique_ptr<plat::gfx::RenderTarget> rt;
  };
  TargetRecord* FindTarget(const QorTarget* target);
  void LinkTargets();  // the records' next pointers in list order
  bool SoundStart();
  void SoundStop();
  void SoundPassVolumes();
  // The bytes a load operation names: `size` bytes at `filenameOrData`, or (size 0) the named file
  // through Resource_Load. False when the file cannot be read.
  bool SoundBytes(const char* filenameOrData, uint32_t size, std::vector<uint8_t>* out);
  void ResourceCloseSearch();
  // One step of a file search; a wildcard starts a new one.
  const char* ResourceEnum(const char* wildcard, bool folders);
  void RunSplash();
  static bool SplashFrame();
  void ApplyIcon();

  // Queues one event; key messages pass no position and take the last pointer position.
  void BuildEvent(int type, int key, int scan, int flags, int x, int y, int chrOrWheel);
  void FocusChange(bool active);
  void UpdateMouseOver();
  // The size event positions are clamped to.
  void InputArea(int* w, int* h) const;
  void ResetTimer();
  uint32_t NextSeed();

  static Qor_Impl* instance_;
  static int refCount_;

  // States.
  bool windowed_ = false;
  bool zbuffer_ = false;
  bool textureFilter_ = true;
  bool useSound_ = true;
  bool runInactive_ = false;
  bool hidePointer_ = true;
  bool showSplash_ = true;
  bool widescreen_ = false;
  bool depthTest_ = true;
  QorCallback frameFunc_ = nullptr;
  QorCallback renderFunc_ = nullptr;
  QorCallback focusLostFunc_ = nullptr;
  QorCallback focusGainFunc_ = nullptr;
  QorCallback gfxRestoreFunc_ = nullptr;
  QorCallback exitFunc_ = nullptr;
  plat::Window* parentWindow_ = nullptr;
  int screenWidth_ = 800;
  int screenHeight_ = 600;
  int screenBpp_ = 32;
  int sampleRate_ = 44100;
  int fxVolume_ = 100;
  int musicVolume_ = 100;
  int streamVolume_ = 100;
  int frameRateMode_ = 0;
  int powerStatus_ = -2;
  bool iconSet_ = false;
  std::string icon_;
  std::string title_ = "QOR";
  std::string iniFile_;
  std::string logFile_;

  std::string programFolder_;
  std::string errorText_;

  // Resource files: the one open search (sorted names, each a folder or a file) and the attached zip
  // packs, newest first.
  struct SearchEntry {
    std::string name;
    bool folder = false;
  };
  std::vector<SearchEntry> search_;
  size_t searchNext_ = 0;
  std::string searchName_;  // what the last enumeration call returned
  struct ZipPack {
    std::string path;
    std::string password;
  };
  std::vector<ZipPack> zipPacks_;

  std::unique_ptr<plat::Window> window_;
  std::unique_ptr<plat::gfx::Device> device_;
  bool sceneOpen_ = false;
  bool active_ = false;
  int loopDepth_ = 0;
  bool inShutdown_ = false;
  bool closeApproved_ = false;  // Alt+F4 already asked the exit callback for the close that follows

  // Widescreen mapping; wsW_ and wsH_ mirror ws_ for the event clamp.
  bool wsActive_ = false;
  int wsW_ = 0;
  int wsH_ = 0;
  qor::Desktop desktop_;
  qor::WideScreen ws_;
  bool gfxRetry_ = false;  // a device creation failed once: the search skips the desktop's mode
  bool deviceCreateFailed_ = false;
  plat::PixelFormat fullscreenFormat_ = plat::PixelFormat::Unknown;

  // The batch: a CPU copy of the vertex buffer, "mapped" (batchPtr_ set) exactly while a scene is open.
  std::vector<QorVertex> batch_;
  QorVertex* batchPtr_ = nullptr;
  bool deviceObjects_ = false;
  bool restorePending_ = false;  // the last restore did not bring the device back: the next frame asks again
  bool remapAfterExternal_ = false;
  int primKind_ = QOR_PRIM_QUADS;
  int nPrim_ = 0;
  QorTexture curTex_ = 0;
  int curBlend_ = QOR_BLEND_DEFAULT;
  QorTarget* curTarget_ = nullptr;
  bool targetSet_ = false;  // curTarget_ is what the device draws to
  plat::math::Mat4 proj_ = plat::math::Identity();
  plat::math::Mat4 view_ = plat::math::Identity();
  bool clipped_ = false;  // a clipping viewport replaces the whole target
  plat::gfx::Rect clip_;

  // Textures: every texture the engine made, with the image size for those Texture_Load listed.
  struct TextureEntry {
    std::unique_ptr<plat::gfx::Texture> tex;
    int imageW = 0, imageH = 0;
    bool listed = false;
  };
  std::unordered_map<QorTexture, TextureEntry> textures_;
  std::vector<std::unique_ptr<TargetRecord>> targets_;

  // Per-frame input.
  std::deque<InputEvent> queue_;
  uint8_t keyTable_[256] = {};
  int lastKey_ = 0;
  int lastChar_ = 0;
  int wheelSum_ = 0;
  float mouseX_ = 0;
  float mouseY_ = 0;
  bool mouseOver_ = false;
  bool captured_ = false;

  // Timer.
  float delta_ = 0;
  float time_ = 0;
  int fps_ = 0;
  int frameCount_ = 0;
  uint32_t frameStart_ = 0;
  uint32_t fpsStart_ = 0;
  uint32_t fixedStep_ = 0;

  // The sound layer (qor_impl_sound*.cpp): its mixer while started, and the device playing it, none
  // when it runs silent because no device opened.
  std::shared_ptr<plat::audio::ChannelMixer> soundMixer_;
  std::unique_ptr<plat::audio::AudioDevice> soundDevice_;
  bool soundSilent_ = false;

  // Random generator; the music thread draws too.
  std::mutex seedMutex_;
  uint32_t seed_ = 0;

  // Splash.
  QorTexture splashTex_ = 0;
  float splashTime_ = 0;
};
