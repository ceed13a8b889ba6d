#pragma once
// The player's volumes (percent 0..100) as buffer volumes in hundredths of a decibel, and the
// per-effect loudness factors of "sound\volumes.xml".
#include <cstdint>
#include <string>
#include <vector>

namespace plat::audio {
class SoundBuffer;
}

constexpr int32_t kSilentVolume = -10000;

// 100 → 0, 0 → -10000, 1..99 → -(100 - p) × 3333.33… / 100 truncated (1 → -3300, 50 → -1666).
// Percentages outside 0..100 are clamped first.
int32_t PercentToVolume(int percent);
// The same for an effect being played: 100 and above give -1, the rest as PercentToVolume.
int32_t PlayPercentToVolume(int percent);
// Both at once, for the music and the sound percent.
void PercentToDirectSoundVolume(int musicPercent, int soundPercent, int32_t* musicVolume, int32_t* soundVolume);
// Sets a buffer to volume + 1 and then to the volume, clamped to the buffer's range; null is ignored.
void SetVolumeTwice(plat::audio::SoundBuffer* buffer, int32_t volume);
// A scaled percentage truncated and clamped to 0..100 (a factor above 1 must not raise the gain above
// full; NaN gives 0).
int TruncatePercent(double x);
// A fade's volume: x rounded to the nearest integer (halves upwards), clamped to -10000..0.
int32_t FadeVolume(double x);

// Entries of "sound\volumes.xml": the first exact name match wins.
class CSoundVolumeTable {
 public:
  static constexpr size_t kMaxEntries = 200;
  static constexpr size_t kMaxNameBytes = 99;

  // Empties the table, then reads "sound\volumes.xml": top-level Sample elements with file and volume.
  // Elements lacking either, with a volume that is no finite number or a name of 100 bytes or more
  // are skipped; those after the table is full are ignored. False when the file is missing or
  // does not parse (the table stays empty).
  bool Load();
  // Parses the text of such a file (for Load and for tests).
  bool LoadText(const std::string& text);
  void Clear() { entries_.clear(); }
  // The factor of the first entry named exactly `name`, else 1.0.
  float Factor(const std::string& name) const;
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    float factor = 1.0f;
  };
  std::vector<Entry> entries_;
};
