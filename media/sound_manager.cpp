/*
 * Opens the audio device and the music buffer, loads effects on first request, and sets or fades
 * their volumes. Nothing loads until Init has succeeded; after that GetSample decodes each effect
 * into its own buffer and keeps it until Shutdown. Update drives the rest once a frame: the
 * device, then the music, then the sample fades. The music fields are shared with the music
 * thread, so they are reset and handed over under cs_, while samples and fades are used without
 * it.
 */
#include "media/sound_manager.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/qor.h"
#include "media/resource_manager.h"
#include "media/settings.h"
#include "media/sound_sample.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_buffer.h"

CSoundManager* g_soundManager = nullptr;

namespace {

using Guard = std::lock_guard<plat::sync::CriticalSection>;

void Log(const std::string& line) {
  if (g_qor) g_qor->System_Log("%s", line.c_str());
}

}  // namespace

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager() { Shutdown(); }

void CSoundManager::SetVolumeSource(std::function<SoundVolumes()> source) { volumeSource_ = std::move(source); }

SoundVolumes CSoundManager::SettingsVolumes() const {
  SoundVolumes v;
  if (volumeSource_) {
    v = volumeSource_();
  } else if (g_settings) {
    v.music = g_settings->MusicVol();
    v.sound = g_settings->SoundVol();
  }
  v.music = std::clamp(v.music, 0, 100);
  v.sound = std::clamp(v.sound, 0, 100);
  return v;
}

// Both callers hold cs_, and Shutdown has joined the music thread before it gets here. current_
// and queued_ are cleared along with the slots, so no decoder is left marked as in use.
void CSoundManager::ResetMusicFields() {
  state_ = kMusicIdle;
  fadeFrom_ = fadeTo_ = fadeDelta_ = 0;
  currentMode_ = pendingMode_ = -1;
  fadeRestart_ = false;
  fadeStartTick_ = fadeDurationMs_ = 0;
  fadeOutMs_ = kDefaultFadeOutMs;
  volumeRequest_ = false;
  requestedVolume_ = 0;
  playlist_.clear();
  nextIndex_ = 0;
  chooser_.ResetHistory();
  for (DecoderSlot& s : slots_) {
    s.decoder.Clear();
    s.atEnd = false;
    s.entry = -1;
  }
  current_ = queued_ = nullptr;
  refillSegment_ = 0;
}

bool CSoundManager::Init() {
  if (initialised_) return true;
  {
    Guard lock(cs_);
    ResetMusicFields();
  }
  // The device is opened on this mixer, so the mixer is made first and, on failure and in
  // Shutdown, released last.
  mixer_ = std::make_unique<plat::audio::Mixer>();
  std::string error;
  device_ = plat::audio::AudioDevice::OpenDefault(*mixer_, &error);
  std::unique_ptr<plat::audio::SoundBuffer> music;
  if (device_) {
    music = mixer_->CreateBuffer(plat::audio::PcmFormat{2, 44100, 16}, kMusicBufferBytes,
                                 plat::audio::kCtrlVolume | plat::audio::kAccuratePosition);
    if (!music) error = "the music buffer cannot be made";
  }
  // Reached with no device or with no buffer. initialised_ stays false, so a later Init tries
  // again from the start.
  if (!music) {
    Log("Sound: " + error + "; the game runs silent");
    device_.reset();
    mixer_.reset();
    return false;
  }
  {
    Guard lock(cs_);
    musicBuffer_ = std::move(music);
  }
  stopEvent_.Reset();
  initialised_ = true;
  // No sample exists yet, so this sets only the music volume; the factors loaded next are read as
  // each sample is made.
  ApplyVolumesFromSettings();
  volumeTable_.Load();  // missing: every factor is 1.0
  return true;
}

void CSoundManager::Shutdown() {
  // Must run before the lock is taken: joining while holding cs_ would leave the thread waiting
  // for the lock and this side waiting for the thread.
  StopThread();
  {
    Guard lock(cs_);
    ResetMusicFields();
    musicBuffer_.reset();
  }
  // The fades hold plain pointers into samples_, so they go first.
  fades_.clear();
  samples_.clear();
  if (device_) device_->Close();
  device_.reset();
  mixer_.reset();
  initialised_ = false;
}

void CSoundManager::Update(double dt) {
  if (device_) device_->Poll();
  UpdateMusic();
  UpdateSampleFades(dt);
}

CSoundSample* CSoundManager::FindSample(const char* name) const {
  for (const auto& s : samples_)
    if (SameNameNoCase(s->Name(), name)) return s.get();
  return nullptr;
}

// A failed load is not remembered, so asking again for a missing sound tries the file again.
CSoundSample* CSoundManager::GetSample(const char* name) {
  if (!name) return nullptr;
  if (CSoundSample* s = FindSample(name)) return s;
  LoadSample(name);
  return FindSample(name);
}

// Does not look for an existing sample of that name; GetSample does so before calling it.
CSoundSample* CSoundManager::LoadSample(const char* name) {
  if (!initialised_ || !mixer_ || !g_qor) return nullptr;
  const std::string path = std::string("sound\\") + name;
  uint32_t size = 0;
  void* data = g_qor->Resource_Load(path.c_str(), &size);
  if (!data) return nullptr;
  plat::audio::DecodedPcm pcm;
  const bool decoded = plat::audio::DecodeOggEffect(static_cast<const uint8_t*>(data), size, &pcm);
  // Freed before the result is checked, so none of the later exits has to release the file's
  // bytes.
  g_qor->Resource_Free(data);
  if (!decoded) return nullptr;
  const uint32_t bytes = static_cast<uint32_t>(pcm.bytes.size());
  auto buffer = mixer_->CreateBuffer(plat::audio::PcmFormat{pcm.channels, pcm.rate, 16}, bytes,
                                     plat::audio::kCtrlVolume | plat::audio::kAccuratePosition | plat::audio::kStatic);
  if (!buffer) return nullptr;
  void* p = nullptr;
  uint32_t n = 0;
  if (!buffer->Lock(0, bytes, &p, &n)) return nullptr;
  // A partial lock cannot hold the effect: it is released with 0 bytes written, and the buffer is
  // dropped on return.
  if (n != bytes) {
    buffer->Unlock(p, 0);
    return nullptr;
  }
  std::memcpy(p, pcm.bytes.data(), bytes);
  buffer->Unlock(p, n);
  samples_.push_back(std::make_unique<CSoundSample>(this, name, std::move(buffer), volumeTable_.Factor(name)));
  return samples_.back().get();
}

void CSoundManager::ApplyVolumes(int musicPercent, int soundPercent) {
  int32_t music = 0;
  PercentToDirectSoundVolume(musicPercent, soundPercent, &music, nullptr);
  PostMusicVolume(music);
  const int soundVol = SettingsVolumes().sound;
  // With a sound setting of 99 and a factor of 0.5, 49.5 is cut to 49 percent before it becomes a
  // buffer volume.
  for (const auto& s : samples_)
    SetVolumeTwice(s->Buffer(), PercentToVolume(TruncatePercent(float(soundVol) * s->Factor())));
}

void CSoundManager::ApplyVolumesFromSettings() {
  const SoundVolumes v = SettingsVolumes();
  ApplyVolumes(v.music, v.sound);
}

void CSoundManager::SetMusicVolume(int musicPercent, int soundPercent) {
  int32_t music = 0;
  PercentToDirectSoundVolume(musicPercent, soundPercent, &music, nullptr);
  PostMusicVolume(music);
}

void CSoundManager::OnFocusChange(bool active) {
  if (mixer_) mixer_->SetFocusMuted(!active);
}

void CSoundManager::FadeOutSample(CSoundSample* sample, double seconds) {
  if (!sample || !sample->Buffer()) return;
  // Drops an earlier fade of this sample, so it has one entry at most; the new fade starts from
  // the buffer's present volume.
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [&](const SampleFade& f) { return f.sample == sample; }),
               fades_.end());
  const double start = sample->Buffer()->GetVolume();
  fades_.push_back(SampleFade{sample, start, start, 0.0, std::max(0.0, seconds)});
}

void CSoundManager::UpdateSampleFades(double dt) {
  // The index stays put after an erase, because the next fade has moved into its place.
  for (size_t i = 0; i < fades_.size();) {
    SampleFade& f = fades_[i];
    f.elapsed += dt;
    plat::audio::SoundBuffer* b = f.sample->Buffer();
    // A duration of 0 goes straight to silence and so never reaches the division. Otherwise the
    // volume moves in a straight line: 0.5 s into a 2 s fade it is a quarter of the way from
    // startVolume to kSilentVolume.
    if (f.elapsed < f.duration) {
      const int32_t v = FadeVolume(f.elapsed / f.duration * (kSilentVolume - f.startVolume) + f.startVolume);
      b->SetVolume(v);
      f.currentVolume = v;
      ++i;
    } else {
      b->SetVolume(kSilentVolume);
      fades_.erase(fades_.begin() + std::ptrdiff_t(i));
    }
  }
}
