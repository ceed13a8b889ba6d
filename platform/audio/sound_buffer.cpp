/*
 * Puts a lock-guarded face on one voice, which the mixer reads under the same mutex. Writing takes
 * two steps: Lock copies a range of the sample ring into staging, and Unlock copies the written
 * part back, so the mixer never plays half-written data. Checks that need only the members fixed
 * at creation come before the mutex is taken.
 */
#include "platform/audio/sound_buffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "platform/audio/mixer_core.h"
#include "platform/audio/voice.h"

namespace plat::audio {

using Guard = std::lock_guard<std::mutex>;

// The last three members are read through voice_, so voice_ must stay declared before them:
// members initialise in declaration order. The core's list gets a plain pointer, while ownership
// stays here.
SoundBuffer::SoundBuffer(std::shared_ptr<detail::MixerCore> core, std::unique_ptr<detail::Voice> voice)
    : core_(std::move(core)),
      voice_(std::move(voice)),
      format_(voice_->format),
      bytes_(voice_->bytes),
      flags_(voice_->flags) {
  Guard lock(core_->mutex);
  core_->voices.push_back(voice_.get());
}

// Taking the mutex waits out a block being mixed. This body runs before voice_ is freed, so the
// list never holds a dangling pointer.
SoundBuffer::~SoundBuffer() {
  Guard lock(core_->mutex);
  auto& v = core_->voices;
  v.erase(std::remove(v.begin(), v.end(), voice_.get()), v.end());
}

bool SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2, uint32_t* n2) {
  if (!p1 || !n1) return false;
  *p1 = nullptr;
  *n1 = 0;
  if (p2) *p2 = nullptr;
  if (n2) *n2 = 0;
  if (offset >= bytes_ || bytes == 0 || bytes > bytes_) return false;
  // In a 1000-byte buffer, offset 900 with 300 bytes gives 100 bytes up to the end and 200 from
  // the start. Without p2 or n2 the wrapped 200 are left out and the call still succeeds.
  const uint32_t first = std::min(bytes, bytes_ - offset);
  const uint32_t second = (p2 && n2) ? bytes - first : 0;
  Guard lock(core_->mutex);
  detail::Voice& v = *voice_;
  // A second Lock would resize staging and could leave the first caller's pointers dangling.
  if (v.locked) return false;
  try {
    v.staging.resize(size_t(first) + second);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const auto* ring = reinterpret_cast<const uint8_t*>(v.samples.data());
  // Filled with the current bytes, so any the caller leaves untouched go back unchanged at Unlock.
  std::memcpy(v.staging.data(), ring + offset, first);
  if (second) std::memcpy(v.staging.data() + first, ring, second);
  v.locked = true;
  v.lockOffset = offset;
  v.lockBytes1 = first;
  v.lockBytes2 = second;
  *p1 = v.staging.data();
  *n1 = first;
  if (second) {
    *p2 = v.staging.data() + first;
    *n2 = second;
  }
  return true;
}

bool SoundBuffer::Unlock(void* p1, uint32_t n1, void* p2, uint32_t n2) {
  Guard lock(core_->mutex);
  detail::Voice& v = *voice_;
  // Counts may be smaller than the locked regions; the buffer then keeps its old bytes beyond
  // them.
  if (!v.locked || p1 != v.staging.data() || n1 > v.lockBytes1) return false;
  if (n2 > 0 && (v.lockBytes2 == 0 || p2 != v.staging.data() + v.lockBytes1 || n2 > v.lockBytes2)) {
    return false;
  }
  auto* ring = reinterpret_cast<uint8_t*>(v.samples.data());
  std::memcpy(ring + v.lockOffset, v.staging.data(), n1);
  if (n2 > 0) std::memcpy(ring, v.staging.data() + v.lockBytes1, n2);
  v.locked = false;
  // A static buffer is written once: keep no second copy of it.
  if (v.flags & kStatic) std::vector<uint8_t>().swap(v.staging);
  return true;
}

void SoundBuffer::Play(bool looping) {
  Guard lock(core_->mutex);
  voice_->looping = looping;
  voice_->playing = true;
}

void SoundBuffer::Stop() {
  Guard lock(core_->mutex);
  voice_->playing = false;
}

bool SoundBuffer::SetCurrentPosition(uint32_t bytes) {
  // With 4-byte frames, byte 10 becomes frame 2. The frame goes in the upper 32 bits of the
  // position, with the fraction at zero.
  const uint32_t frame = bytes / uint32_t(format_.BlockAlign());
  Guard lock(core_->mutex);
  if (frame >= voice_->frames) return false;
  voice_->position = uint64_t(frame) << 32;
  return true;
}

bool SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
  Guard lock(core_->mutex);
  const uint32_t p = voice_->PlayBytes();
  if (play) *play = p;
  if (write) *write = p;
  return true;
}

uint32_t SoundBuffer::GetStatus() const {
  Guard lock(core_->mutex);
  // A stopped buffer reports 0 even when its loop flag is still set.
  if (!voice_->playing) return 0;
  return kStatusPlaying | (voice_->looping ? kStatusLooping : 0u);
}

bool SoundBuffer::SetVolume(int32_t hundredthsDb) {
  if (!(flags_ & kCtrlVolume) || hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax) return false;
  Guard lock(core_->mutex);
  // Volume and gains change under one lock, so a block is mixed wholly with the old gains or
  // wholly with the new.
  voice_->volume = hundredthsDb;
  voice_->UpdateGains();
  return true;
}

int32_t SoundBuffer::GetVolume() const {
  Guard lock(core_->mutex);
  return voice_->volume;
}

bool SoundBuffer::SetPan(int32_t pan) {
  if (!(flags_ & kCtrlPan) || pan < kPanLeft || pan > kPanRight) return false;
  Guard lock(core_->mutex);
  voice_->pan = pan;
  voice_->UpdateGains();
  return true;
}

int32_t SoundBuffer::GetPan() const {
  Guard lock(core_->mutex);
  return voice_->pan;
}

bool SoundBuffer::SetFrequency(uint32_t hz) {
  if (!(flags_ & kCtrlFrequency)) return false;
  // Replaced before the range check, which would refuse 0.
  if (hz == kFrequencyOriginal) hz = uint32_t(format_.sampleRate);
  if (hz < kFrequencyMin || hz > kFrequencyMax) return false;
  Guard lock(core_->mutex);
  voice_->SetFrequency(hz);
  return true;
}

uint32_t SoundBuffer::GetFrequency() const {
  Guard lock(core_->mutex);
  return voice_->frequency;
}

}  // namespace plat::audio
