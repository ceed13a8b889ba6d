/*
 * Checks what a new buffer asks for, builds its voice in full and only then hands it to a
 * SoundBuffer, whose constructor puts it on the shared core's list, where rendering can reach it.
 * Rendering and the focus flag go straight to that core.
 */
#include "platform/audio/mixer.h"

#include <mutex>
#include <new>

#include "platform/audio/mixer_core.h"
#include "platform/audio/voice.h"

namespace plat::audio {

Mixer::Mixer() : core_(std::make_shared<detail::MixerCore>()) {}

Mixer::~Mixer() = default;

std::unique_ptr<SoundBuffer> Mixer::CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags) {
  if (format.channels < 1 || format.channels > 2 || format.bits != 16) return nullptr;
  if (format.sampleRate < int(kFrequencyMin) || format.sampleRate > int(kFrequencyMax)) return nullptr;
  if (bytes < uint32_t(format.BlockAlign()) || bytes > kMaxBufferBytes) return nullptr;
  auto voice = std::make_unique<detail::Voice>();
  voice->format = format;
  voice->flags = flags;
  voice->bytes = bytes;
  // Division drops a partial frame: 10 bytes of stereo give 2 frames, and the last 2 bytes are
  // stored but not played.
  voice->frames = bytes / uint32_t(format.BlockAlign());
  try {
    voice->samples.assign((size_t(bytes) + 1) / 2, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Needs no lock, as the voice is on no list yet.
  voice->SetFrequency(uint32_t(format.sampleRate));
  voice->UpdateGains();
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(core_, std::move(voice)));
}

void Mixer::Render(int16_t* out, int frames) { core_->Render(out, frames); }

void Mixer::SetFocusMuted(bool muted) {
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->focusMuted = muted;
}

bool Mixer::FocusMuted() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return core_->focusMuted;
}

}  // namespace plat::audio
