/*
 * Computes the samples of effects and music from their descriptions. SynthEffect runs one
 * oscillator through a glide, note steps and an envelope; SynthMusic mixes pad, bass, melody and
 * arpeggio in stereo. Both finish with Normalise, so the requested volume is the peak of the
 * result, and randomness comes only from seeded Lcg objects, which keeps the output repeatable.
 */
#include "tools/datagen/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMusicRate = 44100;

// A fixed-sequence generator, so noise and melodies come out the same on every run.
class Lcg {
 public:
  // The multiplication spreads neighbouring seeds far apart; all arithmetic wraps at 32 bits.
  explicit Lcg(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    s_ = s_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest 8 are dropped and
    // 24 remain.
    return s_ >> 8;
  }
  double Unit() { return double(Next() & 0xFFFFFF) / double(0x1000000); }  // [0, 1)

 private:
  uint32_t s_;
};

// Phase is counted in cycles, not radians, and only its fraction matters. The triangle runs from
// -1 at p = 0 to 1 at p = 0.5 and back. Noise ignores the phase and takes one draw per call.
double Osc(Wave w, double phase, Lcg* noise) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::kSine: return std::sin(2 * kPi * p);
    case Wave::kSquare: return p < 0.5 ? 0.6 : -0.6;
    case Wave::kTriangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::kSaw: return (2 * p - 1) * 0.7;
    case Wave::kNoise: return noise->Unit() * 2 - 1;
  }
  return 0;
}

// Equal temperament with note 69 at 440 Hz; 12 notes double it, so 81 gives 880 and 57 gives 220.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Scales the whole signal so that its peak is `peak` (silence stays silence).
void Normalise(std::vector<float>* s, double peak) {
  float top = 0;
  for (float v : *s) top = std::max(top, std::fabs(v));
  if (top <= 0) return;
  const float k = static_cast<float>(peak / top);
  for (float& v : *s) v *= k;
}

}  // namespace

std::vector<float> SynthEffect(const SoundDesc& d) {
  // 200 ms at 22050 Hz make 4410 frames. At least one frame is kept because the encoder refuses
  // empty input.
  const size_t frames = std::max<size_t>(1, size_t(d.rate) * size_t(d.ms) / 1000);
  std::vector<float> out(frames * size_t(d.channels));
  Lcg noise(static_cast<uint32_t>(frames));
  const double total = double(frames) / d.rate;
  // Both times are at least 1 ms, since the envelope divides by them. With ms=200 and no decay
  // given, the time constant is 66 ms.
  const double decay = (d.decayMs > 0 ? d.decayMs : std::max(1, d.ms / 3)) / 1000.0;
  const double attack = std::max(1, d.attackMs) / 1000.0;
  // The last 5 ms, or a quarter of a very short sound, ramp to silence so the end doesn't click.
  const double tail = std::min(0.005, total / 4);
  double phase = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = double(i) / d.rate;
    double f = d.freq;
    // The glide is even in pitch rather than in hertz: halfway from 440 to 880 it is at about 622.
    if (d.freq2 > 0) f = d.freq * std::pow(d.freq2 / d.freq, t / total);
    double start = 0;  // where the current note began, for its envelope
    if (!d.arp.empty()) {
      const double step = total / double(d.arp.size());
      // The min guards against rounding in t / step reaching one past the last note.
      const size_t k = std::min(d.arp.size() - 1, size_t(t / step));
      f *= std::pow(2.0, d.arp[k] / 12.0);
      start = double(k) * step;
    }
    // Phase is accumulated instead of computed from t, so a change of frequency bends the wave
    // without a jump.
    phase += f / d.rate;
    const double local = t - start;
    double env = std::min(1.0, local / attack) * std::exp(-local / decay);
    if (total - t < tail) env *= (total - t) / tail;
    const double v = Osc(d.wave, phase, &noise) * env;
    for (int c = 0; c < d.channels; ++c) {
      // A stereo effect leans slightly apart, so both sides are heard as one sound.
      const double side = d.channels == 2 ? (c == 0 ? 1.0 : 0.8) : 1.0;
      out[i * size_t(d.channels) + size_t(c)] = static_cast<float>(v * side);
    }
  }
  Normalise(&out, d.volume);
  return out;
}

std::vector<float> SynthMusic(const MusicDesc& d) {
  const size_t frames = size_t(kMusicRate) * size_t(d.ms) / 1000;
  std::vector<float> out(frames * 2, 0.0f);
  // Silent music still has its full length, as zeros.
  if (d.silent || frames == 0) return out;
  const double beat = 60.0 / d.tempo;
  const double eighth = beat / 2, sixteenth = beat / 4, bar = beat * 4;
  static const int kPenta[] = {0, 3, 5, 7, 10, 12, 15, 17};
  Lcg melodyDraws(static_cast<uint32_t>(d.seed));
  std::vector<int> melody;  // one note (or -1, a rest) each eighth
  // Runs one eighth past the end so that the last frames find an entry. A rest uses one draw and a
  // note two, so changing the 0.72 alters the notes that follow as well.
  for (size_t n = 0; double(n) * eighth < double(frames) / kMusicRate + eighth; ++n)
    melody.push_back(melodyDraws.Unit() < 0.72 ? kPenta[melodyDraws.Next() % 8] : -1);
  const double total = double(frames) / kMusicRate;
  for (size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kMusicRate;
    const size_t barNo = size_t(t / bar);
    // The chords repeat when the bars outnumber them. The list must not be empty, which ParseSteps
    // and the default ensure.
    const int root = d.key + d.chords[barNo % d.chords.size()];
    // Steps 0 and 5 take a minor third, as do 12 and 17; a step of 7 takes a major one.
    const bool minor = (d.chords[barNo % d.chords.size()] % 12 == 0) || (d.chords[barNo % d.chords.size()] % 12 == 5);
    const int third = minor ? 3 : 4;
    // Pad: a soft triad swelling over each bar.
    const double inBar = t - double(barNo) * bar;
    // Goes from 0.6 up to 1 in mid-bar and back to 0.6, so the level meets itself at the bar line.
    const double swell = 0.6 + 0.4 * std::sin(kPi * inBar / bar);
    double pad = 0;
    for (int iv : {0, third, 7}) pad += std::sin(2 * kPi * MidiHz(root - 12 + iv) * t);
    pad *= 0.07 * swell;
    // Bass: a plucked root on every beat.
    const double inBeat = std::fmod(t, beat);
    const double bf = MidiHz(root - 24);
    const double bass = (std::sin(2 * kPi * bf * t) + 0.3 * std::sin(4 * kPi * bf * t)) * 0.22 * std::exp(-inBeat / 0.25);
    // Melody: pentatonic eighths, triangle-voiced.
    const size_t n = size_t(t / eighth);
    double mel = 0;
    if (n < melody.size() && melody[n] >= 0) {
      const double local = t - double(n) * eighth;
      // Pitched from the key, not the chord root, so the melody keeps its scale while the chords
      // change.
      const double ph = MidiHz(d.key + 12 + melody[n]) * t;
      const double p = ph - std::floor(ph);
      mel = (p < 0.5 ? 4 * p - 1 : 3 - 4 * p) * 0.16 * std::min(1.0, local / 0.004) * std::exp(-local / 0.18);
    }
    // Arpeggio: chord tones two octaves up, each sixteenth.
    const size_t s = size_t(t / sixteenth);
    static const int kArp[] = {0, 7, 12, 7};
    // Each group of four plays root, third, octave, fifth, with the third following the current
    // chord.
    const int arpNote = root + 12 + (s % 4 == 1 ? third : kArp[s % 4]);
    const double localS = t - double(s) * sixteenth;
    const double arp = std::sin(2 * kPi * MidiHz(arpNote) * t) * 0.05 * std::exp(-localS / 0.07);
    // Fades in over 20 ms and out over the last 300 ms.
    double fade = std::min(1.0, t / 0.02);
    if (total - t < 0.3) fade *= (total - t) / 0.3;
    // Pad and bass sit in the middle, the melody leans left and the arpeggio right.
    const double left = (pad + bass + mel * 0.8 + arp * 0.4) * fade;
    const double right = (pad + bass + mel * 0.4 + arp * 0.8) * fade;
    out[2 * i] = static_cast<float>(left);
    out[2 * i + 1] = static_cast<float>(right);
  }
  Normalise(&out, d.volume);
  return out;
}

}  // namespace datagen
