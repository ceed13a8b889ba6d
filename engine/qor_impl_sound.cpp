// The engine's own sound layer over the platform's channel mixer: starting and stopping it, and
// loading effects (Ogg Vorbis or WAV), tracker music and streams. The program keeps it off and plays
// its sound through the sound manager; with the layer off every operation gives 0 or does nothing.
#include <cstring>
#include <new>

#include "engine/qor_impl.h"
#include "platform/audio/ogg_decode.h"
#include "platform/audio/tracker_module.h"
#include "platform/audio/wav_decode.h"

namespace {

using plat::audio::ChannelKind;
using plat::audio::ChannelMixer;

// The silent layer's stand-in for every stream: there is nothing to play from it.
constexpr QorStream kSilentStream = 1;

}  // namespace

// Gives true on each path: sound switched off, already running, or running silent. A second call
// while the mixer exists changes nothing, so the layer has to be stopped before it can take a new
// sample rate.
bool Qor_Impl::SoundStart() {
  if (!useSound_ || soundMixer_) return true;
  const bool rateOk = sampleRate_ >= ChannelMixer::kMinRate && sampleRate_ <= ChannelMixer::kMaxRate;
  // A rate outside the mixer's range still gets a mixer, at 44100, but no device is opened for it.
  // The layer is then silent, and with `why` left empty only the general line is logged.
  soundMixer_ = std::make_shared<ChannelMixer>(rateOk ? sampleRate_ : 44100);
  std::string why;
  if (rateOk) soundDevice_ = plat::audio::AudioDevice::Open(soundMixer_, sampleRate_, &why);
  soundSilent_ = !soundDevice_;
  if (soundSilent_) {
    // Not an error of the layer: it runs on, silent.
    System_Log("Init failed, using no sound");
    if (!why.empty()) System_Log("%s", why.c_str());
  } else {
    System_Log("Sound Device: %s", soundDevice_->Description().c_str());
    System_Log("Sample rate: %d\n", sampleRate_);
  }
  // Volumes set before the mixer existed were only stored in the fields, so they are handed over
  // now.
  SoundPassVolumes();
  return true;
}

// The order matters: the device is closed first, so that the audio thread is no longer running
// when the mixer's contents are cleared. Dropping soundMixer_ is what marks the layer as off for
// the other operations.
void Qor_Impl::SoundStop() {
  if (!soundMixer_) return;
  if (soundDevice_) soundDevice_->Close();  // the audio thread has stopped once this returns
  soundDevice_.reset();
  soundMixer_->Clear();
  soundMixer_.reset();
  soundSilent_ = false;
}

// Called at start and after each volume state change. Without a mixer the new values simply wait
// in the fields for SoundStart.
void Qor_Impl::SoundPassVolumes() {
  if (!soundMixer_) return;
  soundMixer_->SetKindVolume(ChannelKind::Effect, fxVolume_);
  soundMixer_->SetKindVolume(ChannelKind::Music, musicVolume_);
  soundMixer_->SetKindVolume(ChannelKind::Stream, streamVolume_);
}

// A size of 0 means the pointer is a resource name; any other size means it points to that many
// bytes in memory. Both ways end in a copy in `out`, so the caller's buffer is not needed
// afterwards. False leaves `out` empty.
bool Qor_Impl::SoundBytes(const char* filenameOrData, uint32_t size, std::vector<uint8_t>* out) {
  out->clear();
  if (!filenameOrData) return false;
  if (size != 0) {
    const auto* p = reinterpret_cast<const uint8_t*>(filenameOrData);
    out->assign(p, p + size);
    return true;
  }
  uint32_t n = 0;
  void* data = Resource_Load(filenameOrData, &n);
  if (!data) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  out->assign(p, p + n);
  Resource_Free(data);
  return true;
}

QorEffect Qor_Impl::Effect_Load(const char* filenameOrData, uint32_t size) {
  if (!soundMixer_ || soundSilent_) return 0;
  try {
    std::vector<uint8_t> bytes;
    if (!SoundBytes(filenameOrData, size, &bytes)) return 0;
    auto pcm = std::make_shared<plat::audio::DecodedPcm>();
    const uint32_t n = uint32_t(bytes.size());
    // The format is chosen from the bytes, not from a file extension; whatever does not look like
    // WAV goes to the Ogg decoder.
    const bool decoded = plat::audio::LooksLikeWav(bytes.data(), n) ? plat::audio::DecodeWav(bytes.data(), n, pcm.get())
                                                                     : plat::audio::DecodeOggEffect(bytes.data(), n, pcm.get());
    // A failed decode and a sample the mixer refuses both end as 0 and share one error text.
    const QorEffect effect = decoded ? soundMixer_->AddSample(std::move(pcm)) : 0;
    if (!effect) PostError("Can't create sound effect");
    return effect;
  } catch (const std::bad_alloc&) {
    PostError("Can't create sound effect: Not enough memory");
    return 0;
  }
}

void Qor_Impl::Effect_Free(QorEffect effect) {
  if (soundMixer_) soundMixer_->FreeSample(effect);
}

// Plays once with volume 100, pan 0 and unchanged pitch.
QorChannel Qor_Impl::Effect_Play(QorEffect effect) { return Effect_PlayEx(effect, 100, 0, 1.0f, false); }

QorChannel Qor_Impl::Effect_PlayEx(QorEffect effect, int volume, int pan, float pitch, bool loop) {
  return soundMixer_ ? soundMixer_->PlaySample(effect, volume, pan, pitch, loop) : 0;
}

// Music is loaded on the silent layer too, since only the mixer is needed. The module is wrapped
// in a source that renders at the mixer's output rate, and the handle returned is that of the
// mixer channel made for it.
QorMusic Qor_Impl::Music_Load(const char* filenameOrData, uint32_t size) {
  if (!soundMixer_) return 0;
  std::vector<uint8_t> bytes;
  if (!SoundBytes(filenameOrData, size, &bytes)) return 0;
  std::string why;
  auto module = plat::audio::TrackerModule::Load(bytes.data(), bytes.size(), &why);
  const QorMusic music =
      module ? soundMixer_->AddChannel(
                   std::make_unique<plat::audio::ModuleSource>(std::move(module), soundMixer_->OutputRate()),
                   ChannelKind::Music)
             : 0;
  if (!music) {
    PostError("Can't load music");
    if (!why.empty()) System_Log("%s", why.c_str());
  }
  return music;
}

void Qor_Impl::Music_Free(QorMusic music) {
  if (soundMixer_) soundMixer_->RemoveChannel(music, ChannelKind::Music);
}

// The music is its own channel, so success returns the same handle, ready for the Channel_
// operations. The kind check comes first because the code below uses the source's module without
// testing it.
QorChannel Qor_Impl::Music_Play(QorMusic music, bool loop, int volume, int order, int row) {
  if (!soundMixer_ || !soundMixer_->IsKind(music, ChannelKind::Music)) return 0;
  // A negative order plays on from where the song is.
  if (order >= 0) {
    // A negative row counts as the first one: order 3 with row -1 starts at order 3, row 0.
    soundMixer_->WithSource(music, [&](plat::audio::ChannelSource& s) { s.Module()->SetPosition(order, row < 0 ? 0 : row); });
  }
  return soundMixer_->PlayFromStart(music, loop, volume, false) ? music : 0;
}

QorStream Qor_Impl::Stream_Load(const char* filenameOrData, uint32_t size) {
  if (!soundMixer_) return 0;
  // The silent layer reports success without reading the file and makes no mixer channel for the
  // handle.
  if (soundSilent_) return kSilentStream;
  std::vector<uint8_t> bytes;
  if (!SoundBytes(filenameOrData, size, &bytes)) return 0;
  // The encoded bytes are moved into the source, so `bytes` must not be used after this.
  auto source = plat::audio::OggStreamSource::Open(std::move(bytes));
  const QorStream stream = source ? soundMixer_->AddChannel(std::move(source), ChannelKind::Stream) : 0;
  if (!stream) PostError("Can't load stream");
  return stream;
}

void Qor_Impl::Stream_Free(QorStream stream) {
  if (soundMixer_) soundMixer_->RemoveChannel(stream, ChannelKind::Stream);
}

// As with music, the stream's handle doubles as its channel; 0 means that it is no stream or did
// not start.
QorChannel Qor_Impl::Stream_Play(QorStream stream, bool loop, int volume) {
  if (!soundMixer_ || !soundMixer_->IsKind(stream, ChannelKind::Stream)) return 0;
  return soundMixer_->PlayFromStart(stream, loop, volume) ? stream : 0;
}
