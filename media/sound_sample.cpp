/*
 * Plays one effect from its single buffer, asking the owning manager for the player's sound volume
 * each time Play runs. Play may only refresh the volume, while PlayFromStartAt restarts every
 * time. Without a buffer both do nothing.
 */
#include "media/sound_sample.h"

#include <utility>

#include "media/sound_manager.h"
#include "media/sound_volume.h"
#include "platform/audio/sound_buffer.h"

// bytesPerSecond_ is declared after buffer_, so it reads the member already filled, not the
// parameter that was moved from.
CSoundSample::CSoundSample(CSoundManager* owner, std::string name, std::unique_ptr<plat::audio::SoundBuffer> buffer,
                           float factor)
    : owner_(owner),
      factor_(factor),
      name_(std::move(name)),
      buffer_(std::move(buffer)),
      bytesPerSecond_(buffer_ ? buffer_->Format().BytesPerSecond() : 0) {}

CSoundSample::~CSoundSample() = default;

void CSoundSample::Play(uint32_t minRestartMs, double volume) {
  if (!buffer_) return;
  const double v = volume < 0 ? 1.0 : volume;
  const double k = double(factor_) * v;
  bool restart = true;
  // At 176400 bytes a second a minimum of 100 ms is 17640 bytes, so an effect at byte 10000 plays
  // on. If the position cannot be read, it restarts.
  if (minRestartMs != 0 && (buffer_->GetStatus() & plat::audio::kStatusPlaying)) {
    uint32_t position = 0;
    // Wide arithmetic: a product of 32 bits would wrap for restart times above 24 s.
    if (buffer_->GetCurrentPosition(&position, nullptr))
      restart = uint64_t(position) >= uint64_t(bytesPerSecond_) * minRestartMs / 1000;
  }
  if (k >= 0) {
    const int soundVol = owner_ ? owner_->SettingsVolumes().sound : 100;
    SetVolumeTwice(buffer_.get(), PlayPercentToVolume(TruncatePercent(soundVol * k)));
  }
  if (restart) {
    buffer_->SetCurrentPosition(0);
    buffer_->Play(false);
  }
}

void CSoundSample::PlayFromStartAt(int32_t volume) {
  if (!buffer_) return;
  SetVolumeTwice(buffer_.get(), volume);
  buffer_->SetCurrentPosition(0);
  buffer_->Play(false);
}

bool CSoundSample::IsPlaying() const { return buffer_ && (buffer_->GetStatus() & plat::audio::kStatusPlaying); }

void CSoundSample::Stop() {
  if (buffer_) buffer_->Stop();
}
