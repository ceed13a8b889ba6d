// The UI thread's side of the music: modes, fades ordered, the thread started, reaped and stopped.
#include <algorithm>
#include <mutex>

#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "platform/audio/sound_buffer.h"
#include "platform/clock.h"

namespace {
using Guard = std::lock_guard<plat::sync::CriticalSection>;
}  // namespace

uint32_t CSoundManager::NowMs() {
  // Only the UI thread reads the engine's clock (a test's manual clock is not made for two threads);
  // the thread times its fades by the value read here, at least once a frame.
  clockMs_ = plat::CurrentClock().NowMs();
  return clockMs_;
}

void CSoundManager::SetMusic(int mode, uint32_t fadeOutMs) {
  Guard lock(cs_);
  NowMs();
  // Once the music is fading out (or has finished and waits to be reaped) the mode that counts is the
  // one to come: asking again for the old mode then brings it back instead of being ignored.
  const bool leaving = state_ == kMusicFadingOut || state_ == kMusicStopped;
  if (leaving ? mode == pendingMode_ : mode == currentMode_) return;
  pendingMode_ = mode;
  switch (state_) {
    case kMusicIdle:
      currentMode_ = mode;
      pendingMode_ = -1;
      BuildPlaylist(mode);
      if (currentMode_ > 0) StartMusic();
      break;
    case kMusicPlaying:
    case kMusicFadingIn:
    case kMusicStopped:  // FadeOutMusic does nothing here; the pending mode starts after the reaping
      fadeOutMs_ = fadeOutMs;
      FadeOutMusic();
      break;
    default:  // fading out: the new pending mode replaces the old one
      break;
  }
}

void CSoundManager::BuildPlaylist(int mode) {
  if (threadExists_ || state_ != kMusicIdle) return;
  playlist_.clear();
  for (const std::string& name : MusicFilesOfMode(mode)) {
    FileData* file = g_resourceManager ? g_resourceManager->GetFileData(name.c_str(), false) : nullptr;
    if (file && file->data && file->size) playlist_.push_back(MusicEntry{name, file});
  }
  currentMode_ = mode;
}

void CSoundManager::StartMusic() {
  if (currentMode_ < 1 || state_ != kMusicIdle) return;
  fadeRestart_ = true;
  fadeFrom_ = kSilentVolume;
  fadeTo_ = PercentToVolume(SettingsVolumes().music);
  fadeDelta_ = fadeTo_ - kSilentVolume;
  fadeStartTick_ = clockMs_;
  fadeDurationMs_ = kFadeInMs;
  volumeRequest_ = false;  // the fade-in ends at the settings' volume; an older request is stale
  if (musicBuffer_) musicBuffer_->SetVolume(kSilentVolume);
  StartThread();
  if (threadExists_) state_ = kMusicFadingIn;
}

void CSoundManager::FadeOutMusic() {
  if (state_ != kMusicPlaying && state_ != kMusicFadingOut && state_ != kMusicFadingIn) return;
  fadeRestart_ = true;
  fadeFrom_ = PercentToVolume(SettingsVolumes().music);
  fadeTo_ = kSilentVolume;
  fadeDelta_ = kSilentVolume - fadeFrom_;
  fadeStartTick_ = clockMs_;
  state_ = kMusicFadingOut;
  fadeDurationMs_ = fadeOutMs_;
}

void CSoundManager::StartThread() {
  if (!musicBuffer_ || state_ != kMusicIdle || playlist_.empty() || threadExists_) return;
  chooser_.Seed(clockMs_ ^ (++threadStarts_ * 0x9E3779B9u));
  threadExists_ = thread_.Start([this] { ThreadBody(); }, plat::sync::WorkerThread::Priority::AboveNormal);
}

void CSoundManager::UpdateMusic() {
  bool reap = false;
  {
    Guard lock(cs_);
    NowMs();
    if (state_ == kMusicIdle && pendingMode_ > 0) {
      BuildPlaylist(pendingMode_);
      currentMode_ = pendingMode_;
      pendingMode_ = -1;
      StartMusic();
    }
    reap = state_ == kMusicStopped && threadExists_ && thread_.HasEnded();
  }
  if (!reap) return;
  thread_.Join();  // it has returned already; joined outside the lock all the same
  Guard lock(cs_);
  currentMode_ = -1;
  state_ = kMusicIdle;
  stopEvent_.Reset();
  threadExists_ = false;
}

void CSoundManager::StopThread() {
  {
    Guard lock(cs_);
    if (!threadExists_) return;
  }
  stopEvent_.Set();
  thread_.Join();  // without limit, and without the lock the thread needs to finish
  Guard lock(cs_);
  stopEvent_.Reset();
  threadExists_ = false;
  state_ = kMusicIdle;
}

void CSoundManager::PostMusicVolume(int32_t volume) {
  Guard lock(cs_);
  if (threadExists_) {
    // The thread owns the buffer's volume while it runs: it applies the request at its next pass.
    requestedVolume_ = volume;
    volumeRequest_ = true;
  } else {
    SetVolumeTwice(musicBuffer_.get(), volume);
  }
}

void CSoundManager::RestoreMusicVolume() {
  const int32_t volume = PercentToVolume(SettingsVolumes().music);
  Guard lock(cs_);
  requestedVolume_ = volume;
  volumeRequest_ = true;
}

MusicStatus CSoundManager::GetMusicStatus() const {
  Guard lock(cs_);
  MusicStatus s;
  s.state = state_;
  s.currentMode = currentMode_;
  s.pendingMode = pendingMode_;
  s.threadExists = threadExists_;
  s.threadPasses = threadPasses_;
  s.playlistSize = static_cast<int>(playlist_.size());
  s.lastTrack = chooser_.lastTrack;
  s.previousTrack = chooser_.previousTrack;
  if (current_ && current_->entry >= 0 && current_->entry < s.playlistSize) s.playingTrack = playlist_[current_->entry].name;
  return s;
}
