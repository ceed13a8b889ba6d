#pragma once
// The default playback device, feeding a mixer (or any AudioSource) from SDL's audio thread (44100 Hz
// for a mixer, stereo, S16, blocks of 1024 frames). The callback only calls the source's Render. With Config().audioWithoutDevice no device is
// opened and the owner (a test) pumps Render itself.
#include <cstdint>
#include <memory>
#include <string>

namespace plat::audio {

class AudioSource;
class Mixer;

class AudioDevice {
 public:
  // Starts SDL's audio part and opens and starts the default device. Null with the reason in *error
  // (when given) when either fails; the audio part is then left as it was.
  static std::unique_ptr<AudioDevice> OpenDefault(Mixer& mixer, std::string* error);
  // The same for a source of its own, played at `rate` Hz (SDL converts to what the hardware takes).
  static std::unique_ptr<AudioDevice> Open(std::shared_ptr<AudioSource> source, int rate, std::string* error);
  ~AudioDevice();  // Close
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Closes the device and quits SDL's audio part; once only. Close before plat::Shutdown.
  void Close();

  // The owner calls this once a frame: when the device was removed (SDL stops it and posts
  // SDL_AUDIODEVICEREMOVED) the default device is opened again, at most one try a second while none
  // opens. Buffer positions stall meanwhile. True while a device plays (always without a device).
  bool Poll();

  bool WithoutDevice() const { return withoutDevice_; }
  // SDL's id of the open device, 0 when none.
  uint32_t SdlDeviceId() const { return deviceId_; }
  // The audio driver that plays it ("none" without a device).
  std::string Description() const;

 private:
  AudioDevice(std::shared_ptr<AudioSource> source, int rate, bool withoutDevice);
  bool OpenSdlDevice(std::string* error);

  std::shared_ptr<AudioSource> source_;  // kept until SDL has stopped calling back
  int rate_ = 0;
  bool withoutDevice_ = false;
  bool subsystemStarted_ = false;
  uint32_t deviceId_ = 0;
  uint64_t lastTryMs_ = 0;
};

}  // namespace plat::audio
