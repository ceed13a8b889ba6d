// The music thread: decodes the playlist into the three segments of the looping buffer behind the
// play cursor, runs the fades and applies volume requests. Every pass is made under the manager's
// lock; the wait between passes is not.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "platform/audio/sound_buffer.h"

namespace {
using Guard = std::lock_guard<plat::sync::CriticalSection>;
constexpr uint32_t kSegments = 3;
}  // namespace

bool CSoundManager::SilentLast() const { return playlist_.size() >= 2 && playlist_.back().name == kSilentTrack; }

void CSoundManager::ThreadBody() {
  {
    Guard lock(cs_);
    nextIndex_ = chooser_.First(static_cast<int>(playlist_.size()), SilentLast());
    chooser_.silenceRepeats = 0;
    current_ = queued_ = nullptr;
    if (QueueNextTrack()) {
      current_ = queued_;
      queued_ = nullptr;
      QueueNextTrack();  // the following track ready
    }
    refillSegment_ = 0;
    for (uint32_t i = 0; i < kSegments; ++i) FillSegment(i);
    musicBuffer_->SetCurrentPosition(0);
    musicBuffer_->Play(true);
  }
  while (ThreadPass() && !stopEvent_.WaitMs(kThreadPassMs)) {
  }
  Guard lock(cs_);
  for (DecoderSlot& s : slots_) {
    s.decoder.Clear();
    s.atEnd = false;
    s.entry = -1;
  }
  current_ = queued_ = nullptr;
  musicBuffer_->Stop();
}

bool CSoundManager::ThreadPass() {
  Guard lock(cs_);
  ++threadPasses_;
  if (state_ == kMusicFadingIn || state_ == kMusicFadingOut) {
    if (fadeRestart_) {
      fadeStartTick_ = clockMs_;
      fadeRestart_ = false;
    } else {
      const uint32_t e = clockMs_ - fadeStartTick_;
      if (e < fadeDurationMs_) {
        musicBuffer_->SetVolume(FadeVolume(double(e) * fadeDelta_ / double(fadeDurationMs_) + fadeFrom_));
      } else {
        musicBuffer_->SetVolume(FadeVolume(fadeTo_));
        if (state_ == kMusicFadingOut) {
          state_ = kMusicStopped;
          return false;
        }
        state_ = kMusicPlaying;
      }
    }
  } else if (volumeRequest_) {
    musicBuffer_->SetVolume(std::clamp(requestedVolume_, kSilentVolume, 0));
    volumeRequest_ = false;
  }
  uint32_t position = 0;
  musicBuffer_->GetCurrentPosition(&position, nullptr);
  const uint32_t p = std::min(position / kSegmentBytes, kSegments - 1);
  while (refillSegment_ != p) {
    FillSegment(refillSegment_);
    refillSegment_ = (refillSegment_ + 1) % kSegments;
  }
  QueueNextTrack();
  return true;
}

bool CSoundManager::OpenDecoder(DecoderSlot* slot, int entry) {
  slot->decoder.Clear();
  slot->atEnd = false;
  slot->entry = -1;
  const FileData* file = playlist_[size_t(entry)].file;
  if (!file || !slot->decoder.Open(file->data, file->size)) return false;
  // The buffer is 44100 Hz stereo and takes the samples as they come: another format would play at
  // the wrong speed or garbled.
  if (slot->decoder.Channels() != 2 || slot->decoder.Rate() != 44100) {
    slot->decoder.Clear();
    return false;
  }
  slot->entry = entry;
  return true;
}

bool CSoundManager::QueueNextTrack() {
  if (queued_ || playlist_.empty()) return false;
  DecoderSlot* free = current_ == &slots_[0] ? &slots_[1] : &slots_[0];
  const int count = static_cast<int>(playlist_.size());
  const int index = std::clamp(nextIndex_, 0, count - 1);
  const bool opened = OpenDecoder(free, index);
  if (opened) queued_ = free;
  nextIndex_ = chooser_.Next(index, count, SilentLast());
  return opened;
}

void CSoundManager::FillSegment(uint32_t index) {
  void* p = nullptr;
  uint32_t n = 0;
  if (!musicBuffer_->Lock(index * kSegmentBytes, kSegmentBytes, &p, &n)) return;
  auto* out = static_cast<uint8_t*>(p);
  uint32_t written = 0;
  if (current_ && !current_->atEnd) {
    while (written < n) {
      const long r = current_->decoder.Read(out + written, static_cast<int>(n - written));
      if (r <= 0) {
        current_->atEnd = true;
        break;
      }
      written += static_cast<uint32_t>(r);
    }
  }
  std::memset(out + written, 0, n - written);
  musicBuffer_->Unlock(p, n);
  // A finished track ends with silence up to the segment's end; the next starts at a segment start.
  if (!current_ || current_->atEnd) {
    if (current_) {
      current_->decoder.Clear();
      current_->atEnd = false;
      current_->entry = -1;
    }
    current_ = queued_;
    queued_ = nullptr;
  }
}
