#pragma once
// The music modes' playlists and the choice of the next track. The chooser has a generator of its
// own, so the music thread never draws from the engine's (whose sequence the board and the card
// deal rely on).
#include <cstdint>
#include <string>
#include <vector>

struct FileData;

// Mode 1 menu, 2 the level playlist (silent track last), 3 the first level track alone, 4 the outro;
// any other mode has no files.
std::vector<std::string> MusicFilesOfMode(int mode);
extern const char* const kSilentTrack;  // "music\silence.ogg"

struct MusicEntry {
  std::string name;
  FileData* file = nullptr;  // cached bytes; they outlive the sound manager
};

class CMusicTrackChooser {
 public:
  void Seed(uint32_t seed);
  // Forgets the tracks played (after Init).
  void ResetHistory();

  // The entry a run starts with: 0 with fewer than 2 entries, else a music track drawn as below.
  // silentLast: the last entry is the silent track, which only follows music tracks.
  int First(int count, bool silentLast);
  // The entry after `current` (the one just queued), keeping the history: after a music track the
  // silent track comes 3 or 4 times, then a music track that is neither of the two before it.
  int Next(int current, int count, bool silentLast);

  int lastTrack = -1, previousTrack = -1, thirdTrack = -1;
  int silenceRepeats = 0;

 private:
  // A music track of [0, musicCount) drawn from those allowed: the last two excluded when there are
  // at least three, the last one when there are two, none when there is one. Never loops.
  int DrawTrack(int musicCount);
  uint32_t Below(uint32_t n);  // uniform in [0, n)
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
};
