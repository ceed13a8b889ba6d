#pragma once
// Sound effects and music of the manifest, synthesised and encoded as Ogg Vorbis.
//   sound NAME.ogg [wave=…] [freq=HZ] [freq2=HZ] [ms=N] [rate=HZ] [channels=1|2] [attack=MS] [decay=MS]
//                  [volume=0..1] [arp="0,4,7"] [quality=Q]
//   music NAME.ogg [ms=N] [tempo=BPM] [key=MIDI] [chords="0,5,7,3"] [seed=N] [volume=0..1] [silent=1]
//   module NAME.mod (tools/datagen/tracker_module.h)
// Music is always 44100 Hz stereo (the game streams it into a buffer of that format).
#include <string>
#include <vector>

#include "tools/datagen/manifest.h"
#include "tools/datagen/output_tree.h"
#include "tools/datagen/tracker_module.h"

namespace datagen {

enum class Wave { kSine, kSquare, kTriangle, kSaw, kNoise };

struct SoundDesc {
  std::string name;   // resource name, "sound\…ogg"
  std::string where;  // manifest line
  Wave wave = Wave::kSine;
  double freq = 660, freq2 = 0;  // start and end of a glide; freq2 0: no glide
  int ms = 200;
  int rate = 22050;
  int channels = 1;
  int attackMs = 4;
  int decayMs = 0;  // time constant of the decay; 0: a third of the length
  double volume = 0.5;
  std::vector<int> arp;  // semitone steps played one after another over the length
  double quality = 0.2;  // Vorbis VBR quality
};

struct MusicDesc {
  std::string name;
  std::string where;
  int ms = 5000;
  int tempo = 100;
  int key = 57;  // MIDI note of the tonic
  std::vector<int> chords{0, 5, 7, 0};  // roots in semitones above the key, one a bar
  int seed = 1;
  double volume = 0.5;
  bool silent = false;
  double quality = 0.3;
};

struct SoundManifest {
  std::vector<SoundDesc> sounds;
  std::vector<MusicDesc> music;
  std::vector<ModuleDesc> modules;
  // Takes a "sound", "music" or "module" entry; false with the reason on a bad one.
  bool Add(const Entry& e, std::string* error);
};

bool IsSoundKind(const std::string& kind);
// Encodes every entry into the tree, in manifest order; *count grows by the files written.
bool MakeSounds(const SoundManifest& m, OutputTree* tree, int* count, std::string* error);

}  // namespace datagen
