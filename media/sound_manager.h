#pragma once
// The game's audio service: effects decoded from Ogg Vorbis into static buffers on first use, scaled by
// "sound\volumes.xml" and the player's sound volume, and one piece of music at a time streamed by a
// thread of its own into a looping buffer of three half-second segments. When no audio device opens
// the game runs silent: GetSample gives null and the music calls only keep their mode fields.
//
// Threads: every public call is made on the UI thread. The music thread shares the music fields;
// both sides touch them only under the manager's lock, which neither holds while waiting (the thread
// on its stop event, the UI thread for the thread). Lock order: the manager's lock, then the mixer's.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/music_playlist.h"
#include "platform/audio/ogg_decode.h"
#include "media/sound_volume.h"
#include "platform/sync.h"

namespace plat::audio {
class AudioDevice;
class Mixer;
class SoundBuffer;
}  // namespace plat::audio
class CSoundSample;

// The player's volumes in percent, as the settings store keeps them (its defaults here).
struct SoundVolumes {
  int music = 62;
  int sound = 99;
};

enum MusicState : int {
  kMusicIdle = 0,
  kMusicPlaying = 1,
  kMusicFadingOut = 2,
  kMusicFadingIn = 3,
  kMusicStopped = 4,  // the thread has finished and waits to be reaped
};

// What the music side is doing, read under the lock (for tests and diagnostics).
struct MusicStatus {
  int state = kMusicIdle;
  int currentMode = -1;
  int pendingMode = -1;
  bool threadExists = false;
  uint32_t threadPasses = 0;  // loop passes of the music thread since Init
  int playlistSize = 0;
  int lastTrack = -1, previousTrack = -1;
  std::string playingTrack;  // name of the entry the current decoder reads, "" when none
};

class CSoundManager {
 public:
  // Music streaming geometry: 44100 Hz stereo 16-bit, three segments of half a second.
  static constexpr uint32_t kSegmentBytes = 88200;
  static constexpr uint32_t kMusicBufferBytes = 3 * kSegmentBytes;
  static constexpr uint32_t kDefaultFadeOutMs = 1500;
  static constexpr uint32_t kFadeInMs = 1500;
  static constexpr uint32_t kThreadPassMs = 50;

  CSoundManager();
  ~CSoundManager();  // Shutdown
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  // Where the player's volumes come from: by default the settings store (g_settings), or its defaults
  // while there is none; a test may give its own. Read on the UI thread only, clamped to 0..100.
  void SetVolumeSource(std::function<SoundVolumes()> source);
  SoundVolumes SettingsVolumes() const;

  // Opens the default audio device, makes the music buffer, applies the settings' volumes and reads
  // "sound\volumes.xml". False (and the game silent) when the device or the buffer cannot be made.
  bool Init();
  // Stops and joins the music thread, releases every sample (their pointers die here), the playlist,
  // the music buffer and the device. Safe to call twice or without Init.
  void Shutdown();
  bool Initialised() const { return initialised_; }

  // Once a frame: reopens a removed device, reaps a finished music thread or starts a pending mode,
  // and advances the sample fade-outs.
  void Update(double dt);

  // The sample of this name (case-blind), loading "sound\" + name on first use; null when the
  // manager is not initialised or the file is missing, undecodable or not 1 or 2 channels.
  CSoundSample* GetSample(const char* name);

  // The music buffer to the music percent; every sample to truncate(settings' sound × its factor).
  // The sound percent argument is not used for samples (every caller passes the settings' value).
  void ApplyVolumes(int musicPercent, int soundPercent);
  void ApplyVolumesFromSettings();
  // Only the music volume (the options' slider).
  void SetMusicVolume(int musicPercent, int soundPercent);
  // Asks the thread to set the settings' music volume at its next pass (the window has its focus back).
  void RestoreMusicVolume();
  // Mutes every buffer while the window is not active, as the system's sound did; the thread keeps
  // streaming meanwhile.
  void OnFocusChange(bool active);

  // Music mode 1 menu, 2 levels, 3 the first level track, 4 outro, other values none. A different
  // mode fades the playing music out over fadeOutMs and starts once the thread has ended.
  void SetMusic(int mode, uint32_t fadeOutMs);

  // Fades a sample's volume to silence over `seconds` in Update.
  void FadeOutSample(CSoundSample* sample, double seconds);

  MusicStatus GetMusicStatus() const;
  plat::audio::Mixer* GetMixer() const { return mixer_.get(); }
  plat::audio::SoundBuffer* MusicBuffer() const { return musicBuffer_.get(); }
  const CSoundVolumeTable& VolumeTable() const { return volumeTable_; }

 private:
  struct SampleFade {
    CSoundSample* sample = nullptr;
    double startVolume = 0, currentVolume = 0, elapsed = 0, duration = 0;
  };
  struct DecoderSlot {
    plat::audio::OggDecoder decoder;
    bool atEnd = false;
    int entry = -1;  // playlist entry it reads
  };

  CSoundSample* FindSample(const char* name) const;
  CSoundSample* LoadSample(const char* name);
  void ResetMusicFields();
  void UpdateSampleFades(double dt);

  // Music, under the lock (music_control.cpp).
  uint32_t NowMs();  // reads the engine's clock on the UI thread and hands the value to the thread
  void BuildPlaylist(int mode);
  void StartMusic();
  void FadeOutMusic();
  void StartThread();
  void UpdateMusic();
  void StopThread();  // takes the lock itself; never holds it while joining
  void PostMusicVolume(int32_t volume);

  // The thread's side (music_thread.cpp).
  void ThreadBody();
  bool ThreadPass();  // one pass under the lock; false when the loop ends
  bool QueueNextTrack();
  bool OpenDecoder(DecoderSlot* slot, int entry);
  void FillSegment(uint32_t index);
  bool SilentLast() const;

  std::function<SoundVolumes()> volumeSource_;
  std::vector<std::unique_ptr<CSoundSample>> samples_;
  std::vector<SampleFade> fades_;
  CSoundVolumeTable volumeTable_;
  std::unique_ptr<plat::audio::Mixer> mixer_;
  std::unique_ptr<plat::audio::AudioDevice> device_;
  bool initialised_ = false;

  // Shared with the music thread: every access under cs_.
  mutable plat::sync::CriticalSection cs_;
  std::unique_ptr<plat::audio::SoundBuffer> musicBuffer_;  // made at Init, released at Shutdown
  int state_ = kMusicIdle;
  double fadeFrom_ = 0, fadeTo_ = 0, fadeDelta_ = 0;
  int currentMode_ = -1, pendingMode_ = -1;
  bool fadeRestart_ = false;
  uint32_t fadeStartTick_ = 0, fadeDurationMs_ = 0, fadeOutMs_ = kDefaultFadeOutMs;
  uint32_t clockMs_ = 0;  // the engine clock as the UI thread last read it
  bool volumeRequest_ = false;
  int32_t requestedVolume_ = 0;
  std::vector<MusicEntry> playlist_;
  int nextIndex_ = 0;
  CMusicTrackChooser chooser_;
  uint32_t threadStarts_ = 0;
  uint32_t threadPasses_ = 0;
  DecoderSlot slots_[2];
  DecoderSlot* current_ = nullptr;
  DecoderSlot* queued_ = nullptr;
  uint32_t refillSegment_ = 0;
  bool threadExists_ = false;

  plat::sync::ManualResetEvent stopEvent_;
  plat::sync::WorkerThread thread_;  // touched by the UI thread only
};

// The process-wide manager; null until the program's entry creates it.
extern CSoundManager* g_soundManager;
