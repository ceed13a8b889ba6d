/*
 * Parses the sound, music and module lines of the manifest and produces their files.
 * SoundManifest::Add sorts each entry into one of three lists; MakeSounds later synthesises the
 * effects and music, encodes them as Ogg Vorbis and adds them to the output tree, leaving modules
 * to MakeModules. Parsing works on local copies, so an entry joins its list only once it has
 * passed completely.
 */
#include "tools/datagen/sound.h"

#include <charconv>

#include "tools/datagen/sound_ogg.h"
#include "tools/datagen/sound_synth.h"

namespace datagen {
namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// "0,4,7": integers in -48..48, at least one.
bool ParseSteps(const Entry& e, const std::string& key, std::vector<int>* out, std::string* error) {
  // A missing key is no error and leaves the caller's default in *out.
  auto it = e.attrs.find(key);
  if (it == e.attrs.end()) return true;
  std::vector<int> steps;
  const std::string& s = it->second;
  size_t at = 0;
  // The <= lets an empty last field be parsed too, so \"0,4,\" and an empty list fail instead of
  // passing quietly. With \"0,4,7\" the fields start at 0, 2 and 4, then at = 6 ends the loop.
  while (at <= s.size()) {
    size_t comma = s.find(',', at);
    if (comma == std::string::npos) comma = s.size();
    int v = 0;
    auto [end, ec] = std::from_chars(s.data() + at, s.data() + comma, v);
    // from_chars skips no blanks and takes no plus sign, and the end check refuses trailing
    // characters, so \"0, 4\" and \"4x\" both fail.
    if (ec != std::errc() || end != s.data() + comma || v < -48 || v > 48) {
      *error = e.where + ": " + key + " is a list of semitone steps in -48..48, like \"0,4,7\"";
      return false;
    }
    steps.push_back(v);
    at = comma + 1;
  }
  if (steps.size() > 64) {
    *error = e.where + ": " + key + " holds at most 64 steps";
    return false;
  }
  *out = std::move(steps);
  return true;
}

// A new wave needs its word here and in ParseSound's message, and a case in the synthesiser's Osc.
bool ParseWave(const std::string& s, Wave* w) {
  static const struct {
    const char* name;
    Wave wave;
  } kWaves[] = {{"sine", Wave::kSine}, {"square", Wave::kSquare}, {"triangle", Wave::kTriangle},
                {"saw", Wave::kSaw}, {"noise", Wave::kNoise}};
  for (const auto& k : kWaves) {
    if (s == k.name) {
      *w = k.wave;
      return true;
    }
  }
  return false;
}

bool ParseSound(const Entry& e, SoundDesc* out, std::string* error) {
  Attrs a(e);
  if (!a.OnlyKnown({"wave", "freq", "freq2", "ms", "rate", "channels", "attack", "decay", "volume", "arp", "quality"},
                   error))
    return false;
  SoundDesc d;
  d.name = e.name;
  d.where = e.where;
  std::string wave = "sine";
  // The lowest freq2 accepted is 20, so the 0 that means no glide comes only from the default.
  if (!a.Str("wave", &wave) || !a.Double("freq", 20, 20000, &d.freq, error) ||
      !a.Double("freq2", 20, 20000, &d.freq2, error) || !a.Int("ms", 10, 20000, &d.ms, error) ||
      !a.Int("rate", 8000, 48000, &d.rate, error) || !a.Int("channels", 1, 2, &d.channels, error) ||
      !a.Int("attack", 0, 5000, &d.attackMs, error) || !a.Int("decay", 0, 20000, &d.decayMs, error) ||
      !a.Double("volume", 0.01, 1.0, &d.volume, error) || !a.Double("quality", -0.1, 1.0, &d.quality, error) ||
      !ParseSteps(e, "arp", &d.arp, error))
    return false;
  if (!ParseWave(wave, &d.wave)) {
    *error = e.where + ": wave '" + wave + "' is not one of: sine, square, triangle, saw, noise";
    return false;
  }
  *out = std::move(d);
  return true;
}

bool ParseMusic(const Entry& e, MusicDesc* out, std::string* error) {
  Attrs a(e);
  if (!a.OnlyKnown({"ms", "tempo", "key", "chords", "seed", "volume", "silent", "quality"}, error)) return false;
  MusicDesc d;
  d.name = e.name;
  d.where = e.where;
  int silent = 0;
  if (!a.Int("ms", 100, 60000, &d.ms, error) || !a.Int("tempo", 30, 240, &d.tempo, error) ||
      !a.Int("key", 30, 90, &d.key, error) || !a.Int("seed", 0, 1 << 30, &d.seed, error) ||
      !a.Double("volume", 0.01, 1.0, &d.volume, error) || !a.Int("silent", 0, 1, &silent, error) ||
      !a.Double("quality", -0.1, 1.0, &d.quality, error) || !ParseSteps(e, "chords", &d.chords, error))
    return false;
  d.silent = silent != 0;
  *out = std::move(d);
  return true;
}

// A stream serial number from the name (FNV-1a), fixed for each file.
uint32_t Serial(const std::string& name) {
  // The bytes are taken as unsigned, so characters above 127 hash the same whether or not plain
  // char is signed. A fixed serial keeps repeated runs byte-identical.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

bool IsSoundKind(const std::string& kind) { return kind == "sound" || kind == "music" || IsModuleKind(kind); }

bool SoundManifest::Add(const Entry& e, std::string* error) {
  // Modules go first because the .ogg rule below doesn't apply to them.
  if (IsModuleKind(e.kind)) {
    ModuleDesc d;
    if (!ParseModule(e, &d, error)) return false;
    modules.push_back(std::move(d));
    return true;
  }
  if (!e.name.ends_with(".ogg")) {
    *error = e.where + ": a " + e.kind + " name ends in .ogg";
    return false;
  }
  if (e.kind == "sound") {
    if (!StartsWith(e.name, "sound\\")) {
      *error = e.where + ": effects live below \"sound\\\" (the game asks for \"sound\\\" + name)";
      return false;
    }
    SoundDesc d;
    if (!ParseSound(e, &d, error)) return false;
    sounds.push_back(std::move(d));
    return true;
  }
  // Whatever is neither module nor sound is read as music, so callers should filter kinds with
  // IsSoundKind first.
  MusicDesc d;
  if (!ParseMusic(e, &d, error)) return false;
  music.push_back(std::move(d));
  return true;
}

// Effects are written first, then music, then modules; within effects and music the manifest order
// holds. The first failure stops the run, with earlier files still in the tree and counted.
bool MakeSounds(const SoundManifest& m, OutputTree* tree, int* count, std::string* error) {
  std::vector<uint8_t> bytes;
  for (const SoundDesc& d : m.sounds) {
    // The buffer is shared by all files; the encoder empties it at the start of each call.
    if (!EncodeOggVorbis(SynthEffect(d), d.channels, d.rate, d.quality, Serial(d.name), &bytes, error) ||
        !tree->Add(d.name, bytes, d.where, error)) {
      // The tree is given the manifest line and may already have named it, so it is added only
      // when absent.
      if (error->find(d.where) == std::string::npos) *error = d.where + ": " + *error;
      return false;
    }
    ++*count;
  }
  for (const MusicDesc& d : m.music) {
    // Channels and rate are fixed here and must agree with SynthMusic, which returns stereo at
    // kMusicRate.
    if (!EncodeOggVorbis(SynthMusic(d), 2, 44100, d.quality, Serial(d.name), &bytes, error) ||
        !tree->Add(d.name, bytes, d.where, error)) {
      if (error->find(d.where) == std::string::npos) *error = d.where + ": " + *error;
      return false;
    }
    ++*count;
  }
  return MakeModules(m.modules, tree, count, error);
}

}  // namespace datagen
