/*
 * Maps a music mode to its files and chooses the order in which they play. After First, Next is
 * given each entry as it is queued: it keeps the history DrawTrack uses to avoid repeats and the
 * countdown of silent entries.
 */
#include "media/music_playlist.h"

const char* const kSilentTrack = "music\\silence.ogg";

std::vector<std::string> MusicFilesOfMode(int mode) {
  switch (mode) {
    case 1: return {"music\\menu.ogg"};
    case 2:
      return {"music\\mustrack1.ogg", "music\\mustrack2.ogg", "music\\mustrack3.ogg", "music\\mustrack4.ogg",
              kSilentTrack};
    case 3: return {"music\\mustrack1.ogg"};
    case 4: return {"music\\outro.ogg"};
    default: return {};
  }
}

void CMusicTrackChooser::Seed(uint32_t seed) { state_ = 0x9E3779B97F4A7C15ull ^ (uint64_t(seed) << 1 | 1); }

void CMusicTrackChooser::ResetHistory() {
  lastTrack = previousTrack = thirdTrack = -1;
  silenceRepeats = 0;
}

uint32_t CMusicTrackChooser::Below(uint32_t n) {
  // splitmix64: small, fast and the same on every platform.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return n ? uint32_t(z % n) : 0;
}

int CMusicTrackChooser::DrawTrack(int musicCount) {
  if (musicCount <= 1) return 0;
  // -1 matches no index, so it excludes nothing. Of 4 tracks with 2 last and 0 before it, 1 and 3
  // remain; of 2 tracks only the last is barred, so one is left.
  const int excluded[2] = {lastTrack, musicCount >= 3 ? previousTrack : -1};
  std::vector<int> allowed;
  for (int i = 0; i < musicCount; ++i)
    if (i != excluded[0] && i != excluded[1]) allowed.push_back(i);
  if (allowed.empty()) return 0;  // unreachable with the rule above; kept so that no path loops
  return allowed[Below(uint32_t(allowed.size()))];
}

int CMusicTrackChooser::First(int count, bool silentLast) {
  if (count < 2) return 0;
  return DrawTrack(silentLast ? count - 1 : count);
}

int CMusicTrackChooser::Next(int current, int count, bool silentLast) {
  if (count < 2) return 0;  // a single track loops for ever
  const int musicCount = silentLast ? count - 1 : count;
  if (current < musicCount) {
    thirdTrack = previousTrack;
    previousTrack = lastTrack;
    lastTrack = current;
    if (!silentLast) return DrawTrack(musicCount);
    // The count includes the silent entry returned now: with 3, the next two calls return it again
    // and the third reaches 0 and draws music.
    silenceRepeats = 3 + int(Below(2));
    return count - 1;
  }
  if (--silenceRepeats > 0) return count - 1;
  silenceRepeats = 0;
  return DrawTrack(musicCount);
}
