#pragma once
// Synthesis of the sample effects and music tracks: interleaved float samples in -1..1.
#include <vector>

#include "tools/datagen/sound.h"

namespace datagen {

std::vector<float> SynthEffect(const SoundDesc& d);
// 44100 Hz stereo.
std::vector<float> SynthMusic(const MusicDesc& d);

}  // namespace datagen
