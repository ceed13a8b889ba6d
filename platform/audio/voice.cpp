/*
 * Resamples a voice to the output rate by linear interpolation and adds it to the mix, scaled by
 * gains computed beforehand from volume and pan. The position carries over between calls, so
 * chunks join without a seam.
 */
#include "platform/audio/voice.h"

#include "platform/audio/volume.h"

namespace plat::audio::detail {

void Voice::SetFrequency(uint32_t hz) {
  frequency = hz;
  // 22050 Hz gives 0x80000000, half a buffer frame per output frame. Shifting before dividing
  // keeps the fraction.
  step = (uint64_t(hz) << 32) / uint64_t(kOutputRate);
}

void Voice::UpdateGains() {
  const float g = GainFromHundredthsDb(volume);
  const PanGains p = GainsFromPan(pan);
  gainLeft = g * p.left;
  gainRight = g * p.right;
}

void Voice::Advance(int outFrames) {
  const uint64_t end = uint64_t(frames) << 32;
  // One jump lands where the same number of single steps in Mix would.
  position += step * uint64_t(outFrames);
  if (position < end) return;
  if (looping) {
    position %= end;
  } else {
    playing = false;
    position = 0;
  }
}

void Voice::Mix(float* acc, int outFrames, bool focusMuted) {
  if (!playing || frames == 0 || outFrames <= 0) return;
  const bool muted = focusMuted && !(flags & kGlobalFocus);
  if (muted || (gainLeft == 0.0f && gainRight == 0.0f)) {
    Advance(outFrames);  // keeps playing, silently
    return;
  }
  const uint64_t end = uint64_t(frames) << 32;
  const int ch = format.channels;
  const int16_t* s = samples.data();
  constexpr float kFracScale = 1.0f / 4294967296.0f;
  for (int i = 0; i < outFrames; ++i) {
    const uint32_t idx = uint32_t(position >> 32);
    const float frac = float(uint32_t(position)) * kFracScale;
    // At the last frame a loop blends towards frame 0 and a one-shot holds its value, so no read
    // passes the end.
    const uint32_t next = idx + 1 < frames ? idx + 1 : (looping ? 0 : idx);
    const float l0 = s[size_t(idx) * ch];
    const float l1 = s[size_t(next) * ch];
    const float left = l0 + (l1 - l0) * frac;
    float right = left;
    if (ch == 2) {
      const float r0 = s[size_t(idx) * 2 + 1];
      const float r1 = s[size_t(next) * 2 + 1];
      right = r0 + (r1 - r0) * frac;
    }
    acc[2 * i] += left * gainLeft;
    acc[2 * i + 1] += right * gainRight;
    position += step;
    if (position >= end) {
      if (looping) {
        // A remainder, not one subtraction, because a step may be longer than a very short buffer.
        position %= end;
      } else {
        playing = false;
        position = 0;
        return;
      }
    }
  }
}

}  // namespace plat::audio::detail
