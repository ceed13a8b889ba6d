/*
 * Turns attenuation in hundredths of a decibel into linear gain, and a pan position into one gain
 * per side through the same conversion.
 */
#include "platform/audio/volume.h"

#include <cmath>

#include "platform/audio/pcm_format.h"

namespace plat::audio {

float GainFromHundredthsDb(int32_t v) {
  if (v <= kVolumeMin) return 0.0f;
  if (v >= 0) return 1.0f;
  // -2000 gives 10^-1, a gain of 0.1.
  return static_cast<float>(std::pow(10.0, v / 2000.0));
}

PanGains GainsFromPan(int32_t pan) {
  PanGains g;
  if (pan > 0) g.left = GainFromHundredthsDb(-pan);
  if (pan < 0) g.right = GainFromHundredthsDb(pan);
  return g;
}

}  // namespace plat::audio
