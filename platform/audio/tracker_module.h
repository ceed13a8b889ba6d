#pragma once
// A tracker module (MOD, S3M, XM, IT and the other formats libopenmpt reads) rendered to stereo 16-bit
// PCM. Not thread-safe: the owner serialises every call.
#include <cstdint>
#include <memory>
#include <string>

namespace plat::audio {

class TrackerModule {
 public:
  // Null, with libopenmpt's reason in *error when given, when the bytes are no module it reads.
  static std::unique_ptr<TrackerModule> Load(const uint8_t* data, size_t size, std::string* error);
  ~TrackerModule();
  TrackerModule(const TrackerModule&) = delete;
  TrackerModule& operator=(const TrackerModule&) = delete;

  // Up to `frames` frames of interleaved stereo at `rate` Hz; fewer (0 at the end) once the song ends.
  int Read(int rate, int frames, int16_t* out);

  // Looping repeats the song for ever (from its restart position); otherwise it ends once.
  void SetLooping(bool loop);
  int Orders() const;
  bool SetPosition(int order, int row);
  int Order() const;
  int Row() const;
  double LengthSeconds() const;
  double PositionSeconds() const;
  void SetPositionSeconds(double seconds);

  // Amplification 0..100, 50 as loaded: the output gain is amplification / 50.
  void SetAmplification(int amplification);
  int Amplification() const { return amplification_; }
  // The channel volume 0..64 (64 full); patterns may change it while playing. -1 when out of range.
  bool SetChannelVolume(int channel, int volume);
  int ChannelVolume(int channel) const;
  // An instrument volume 0..64. libopenmpt can only mute an instrument: 0 mutes it, any other value
  // plays it at its own volume, and the value set is what the getter gives. -1 when out of range.
  bool SetInstrumentVolume(int instrument, int volume);
  int InstrumentVolume(int instrument) const;

 private:
  struct Impl;
  explicit TrackerModule(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int amplification_ = 50;
};

}  // namespace plat::audio
