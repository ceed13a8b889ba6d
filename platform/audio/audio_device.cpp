/*
 * Connects an AudioSource to SDL's default output. Opening starts SDL's audio subsystem, then a
 * device whose callback pulls blocks from the source on SDL's thread. Poll replaces a device that
 * stopped, and Close undoes both steps in reverse order. The callback holds only a raw pointer, so
 * the device must be closed before source_ lets go of the source.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <utility>

#include "platform/audio/mixer.h"
#include "platform/audio/mixer_core.h"
#include "platform/audio/pcm_format.h"
#include "platform/platform_config.h"

namespace plat::audio {

namespace {

constexpr int kBlockFrames = 1024;
constexpr uint64_t kRetryMs = 1000;

void Callback(void* userdata, Uint8* stream, int len) {
  // SDL gives the length in bytes; at 4 bytes per stereo frame, 4096 bytes are 1024 frames.
  static_cast<AudioSource*>(userdata)->Render(reinterpret_cast<int16_t*>(stream),
                                                    len / (kOutputChannels * 2));
}

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

}  // namespace

AudioDevice::AudioDevice(std::shared_ptr<AudioSource> source, int rate, bool withoutDevice)
    : source_(std::move(source)), rate_(rate), withoutDevice_(withoutDevice) {}

// Runs before the members are destroyed, so source_ outlives the last callback.
AudioDevice::~AudioDevice() { Close(); }

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(Mixer& mixer, std::string* error) {
  return Open(mixer.core_, kOutputRate, error);
}

std::unique_ptr<AudioDevice> AudioDevice::Open(std::shared_ptr<AudioSource> source, int rate, std::string* error) {
  if (!source || rate <= 0) {
    SetError(error, "no audio source");
    return nullptr;
  }
  const bool without = Config().audioWithoutDevice;
  std::unique_ptr<AudioDevice> device(new AudioDevice(std::move(source), rate, without));
  if (without) return device;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SetError(error, std::string("no audio: ") + SDL_GetError());
    return nullptr;
  }
  // Set only after SDL's start succeeded, so Close never quits a subsystem this object did not
  // start.
  device->subsystemStarted_ = true;
  if (!device->OpenSdlDevice(error)) return nullptr;  // the destructor quits the audio part again
  return device;
}

bool AudioDevice::OpenSdlDevice(std::string* error) {
  SDL_AudioSpec want{};
  want.freq = rate_;
  want.format = AUDIO_S16SYS;
  want.channels = kOutputChannels;
  want.samples = kBlockFrames;
  want.callback = Callback;
  want.userdata = source_.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    SetError(error, std::string("no audio device: ") + SDL_GetError());
    return false;
  }
  deviceId_ = id;
  // SDL opens devices paused; without this the callback would not run.
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void AudioDevice::Close() {
  if (deviceId_ != 0) {
    SDL_CloseAudioDevice(deviceId_);  // returns once the callback has finished
    deviceId_ = 0;
  }
  // Kept apart from the device, since a failed reopening leaves the subsystem running with
  // deviceId_ 0.
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
}

std::string AudioDevice::Description() const {
  const char* driver = deviceId_ != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
  return driver ? driver : "none";
}

bool AudioDevice::Poll() {
  if (withoutDevice_) return true;
  // After Close this stays false, so Poll does not reopen a closed device.
  if (!subsystemStarted_) return false;
  if (deviceId_ != 0 && SDL_GetAudioDeviceStatus(deviceId_) == SDL_AUDIO_PLAYING) return true;
  // Removed (SDL marks it stopped) or not reopened yet.
  const uint64_t now = SDL_GetTicks64();
  // Only a missing device waits: after a failed try at 5000 ms the next comes at 6000. One that
  // has just stopped is replaced at once.
  if (deviceId_ == 0 && lastTryMs_ != 0 && now - lastTryMs_ < kRetryMs) return false;
  if (deviceId_ != 0) {
    SDL_CloseAudioDevice(deviceId_);
    deviceId_ = 0;
  }
  // 0 means no try yet, so a tick of 0 is stored as 1.
  lastTryMs_ = now == 0 ? 1 : now;
  return OpenSdlDevice(nullptr);
}

}  // namespace plat::audio
