#pragma once
// Attenuation in hundredths of a decibel to linear gain.
#include <cstdint>

namespace plat::audio {

// 10^(v / 2000); exactly 1 at 0 and above, exactly 0 at -10000 and below.
float GainFromHundredthsDb(int32_t v);

struct PanGains {
  float left = 1.0f;
  float right = 1.0f;
};
// Pan attenuates one side only: positive values the left, negative the right, by |pan| hundredths
// of a decibel (so either extreme silences that side exactly).
PanGains GainsFromPan(int32_t pan);

}  // namespace plat::audio
