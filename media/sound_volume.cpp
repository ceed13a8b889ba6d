/*
 * Turns loudness percentages and fades into buffer volumes, and finds loudness factors by file
 * name. The conversions keep no state; each brings its input into range before converting it to an
 * integer. The factor table is filled by Load, which fetches the text and passes it to LoadText,
 * and is then searched by Factor.
 */
#include "media/sound_volume.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "media/resource_manager.h"
#include "platform/audio/pcm_format.h"
#include "platform/audio/sound_buffer.h"

namespace {

// One percent is a third of a decibel, so 1 percent still lands near -33 dB and silence needs its
// own case in PercentToVolume.
constexpr double kStepPerPercent = 3333.3333333333335 / 100.0;
constexpr const char* kVolumesFile = "sound\\volumes.xml";

}  // namespace

int32_t PercentToVolume(int percent) {
  const int p = std::clamp(percent, 0, 100);
  if (p == 100) return 0;
  if (p == 0) return kSilentVolume;
  return static_cast<int32_t>(-(100 - p) * kStepPerPercent);
}

int32_t PlayPercentToVolume(int percent) {
  if (percent >= 100) return -1;
  return std::max(PercentToVolume(percent), kSilentVolume);
}

void PercentToDirectSoundVolume(int musicPercent, int soundPercent, int32_t* musicVolume, int32_t* soundVolume) {
  if (musicVolume) *musicVolume = PercentToVolume(musicPercent);
  if (soundVolume) *soundVolume = PercentToVolume(soundPercent);
}

void SetVolumeTwice(plat::audio::SoundBuffer* buffer, int32_t volume) {
  if (!buffer) return;
  // Clamping first keeps the neighbouring value in range too: it is v + 1 below the maximum and v
  // - 1 at the maximum.
  const int32_t v = std::clamp(volume, plat::audio::kVolumeMin, plat::audio::kVolumeMax);
  // Setting a different value first makes the second set take effect whatever the buffer held.
  buffer->SetVolume(v < plat::audio::kVolumeMax ? v + 1 : v - 1);
  buffer->SetVolume(v);
}

int TruncatePercent(double x) {
  if (!(x > 0)) return 0;  // also NaN
  // Tested before the cast, because a double too large for an int cannot be converted; 99.9 still
  // gives 99.
  if (x >= 100) return 100;
  return static_cast<int>(x);
}

int32_t FadeVolume(double x) {
  // Caught first because the clamp would let NaN through to the integer cast.
  if (!(x == x)) return kSilentVolume;  // NaN
  const double r = std::floor(x + 0.5);
  return static_cast<int32_t>(std::clamp(r, double(kSilentVolume), 0.0));
}

bool CSoundVolumeTable::Load() {
  entries_.clear();
  const std::optional<std::string> text = CResourceManager::LoadTextFile(kVolumesFile);
  return text && LoadText(*text);
}

bool CSoundVolumeTable::LoadText(const std::string& text) {
  entries_.clear();
  TiXmlDocument doc;
  if (!CResourceManager::ParseXml(text, &doc)) return false;
  for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
    // Only accepted entries count towards the limit; skipped elements use up no room.
    if (entries_.size() >= kMaxEntries) break;
    if (e->ValueStr() != "Sample") continue;
    const char* file = e->Attribute("file");
    double volume = 0;
    if (!file || e->QueryDoubleAttribute("volume", &volume) != TIXML_SUCCESS) continue;
    const float factor = static_cast<float>(volume);
    // The test looks at the float, since a volume such as 1e39 is finite as a double but not after
    // narrowing.
    if (!std::isfinite(factor) || std::strlen(file) > kMaxNameBytes) continue;
    entries_.push_back(Entry{file, factor});
  }
  return true;
}

float CSoundVolumeTable::Factor(const std::string& name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return e.factor;
  return 1.0f;
}
