#include "tools/datagen/tracker_module.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace datagen {

namespace {

constexpr int kChannels = 4;
constexpr int kRows = 64;        // a MOD pattern always holds 64 rows
constexpr int kRowsPlayed = 16;  // a pattern break ends each one after 16
constexpr int kSampleBytes = 64;  // one cycle of the waveform, looped
constexpr std::array<int, 4> kOrders{0, 1, 2, 1};

// Amiga periods of octaves 1-3 at finetune 0, C first.
constexpr std::array<int, 36> kPeriods{856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                       428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                       214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

void Put16(std::vector<uint8_t>* out, size_t at, int v) {
  (*out)[at] = uint8_t(v >> 8);
  (*out)[at + 1] = uint8_t(v);
}

struct Cell {
  int note = -1;  // index into kPeriods, -1 none
  int effect = 0, param = 0;
};

void PutCell(uint8_t* p, const Cell& c) {
  const int period = c.note >= 0 ? kPeriods[size_t(std::min(c.note, int(kPeriods.size()) - 1))] : 0;
  const int sample = c.note >= 0 ? 1 : 0;
  p[0] = uint8_t((sample & 0xF0) | ((period >> 8) & 0x0F));
  p[1] = uint8_t(period & 0xFF);
  p[2] = uint8_t(((sample & 0x0F) << 4) | (c.effect & 0x0F));
  p[3] = uint8_t(c.param);
}

// The cells of one row: a melody, a bass line, a high voice and the speed and break commands.
std::array<Cell, kChannels> Row(int pattern, int row) {
  static constexpr std::array<std::array<int, 8>, 3> kMelody{{{24, 28, 31, 28, 26, 29, 33, 29},
                                                               {26, 29, 33, 35, 31, 28, 24, 28},
                                                               {31, 33, 35, 31, 29, 28, 26, 24}}};
  static constexpr std::array<int, 3> kBass{0, 5, 7};
  std::array<Cell, kChannels> cells;
  if (row % 2 == 0) cells[0].note = kMelody[size_t(pattern)][size_t(row / 2)];
  if (row % 4 == 0) cells[1].note = kBass[size_t(pattern)] + (row % 8 == 0 ? 0 : 12);
  if (row % 4 == 2) {
    cells[2].note = std::min(kMelody[size_t(pattern)][size_t(row / 2)] + 12, 35);
    cells[2].effect = 0xC;  // set volume
    cells[2].param = 0x18;
  }
  if (row == 0) {
    cells[3].effect = 0xF;  // speed: 4 ticks a row
    cells[3].param = 4;
  } else if (row == kRowsPlayed - 1) {
    cells[3].effect = 0xD;  // break to the next order's first row
    cells[3].param = 0;
  }
  return cells;
}

}  // namespace

bool IsModuleKind(const std::string& kind) { return kind == "module"; }

bool ParseModule(const Entry& e, ModuleDesc* out, std::string* error) {
  if (e.name.size() < 5 || !e.name.ends_with(".mod")) {
    *error = e.where + ": a module name ends in .mod";
    return false;
  }
  if (!Attrs(e).OnlyKnown({}, error)) return false;
  *out = ModuleDesc{e.name, e.where};
  return true;
}

std::vector<uint8_t> MakeModFile() {
  const size_t header = 20 + 31 * 30 + 2 + 128 + 4;
  const size_t patterns = 3;
  const size_t patternBytes = size_t(kRows) * kChannels * 4;
  std::vector<uint8_t> out(header + patterns * patternBytes + kSampleBytes, 0);
  std::memcpy(out.data(), "mirrowvale test", 15);
  // Sample 1: name, length in words, finetune 0, volume 48, looped whole.
  uint8_t* s = out.data() + 20;
  std::memcpy(s, "wave", 4);
  Put16(&out, 20 + 22, kSampleBytes / 2);
  s[25] = 48;
  Put16(&out, 20 + 26, 0);
  Put16(&out, 20 + 28, kSampleBytes / 2);
  for (int i = 1; i < 31; ++i) Put16(&out, 20 + size_t(i) * 30 + 28, 1);  // unused samples: no loop
  const size_t orders = 20 + 31 * 30;
  out[orders] = uint8_t(kOrders.size());
  out[orders + 1] = 127;
  for (size_t i = 0; i < kOrders.size(); ++i) out[orders + 2 + i] = uint8_t(kOrders[i]);
  std::memcpy(out.data() + orders + 2 + 128, "M.K.", 4);
  for (size_t p = 0; p < patterns; ++p) {
    for (int row = 0; row < kRowsPlayed; ++row) {
      const std::array<Cell, kChannels> cells = Row(int(p), row);
      for (int c = 0; c < kChannels; ++c)
        PutCell(out.data() + header + p * patternBytes + size_t(row * kChannels + c) * 4, cells[size_t(c)]);
    }
  }
  // The waveform: a sine with its third harmonic, as signed 8-bit.
  uint8_t* wave = out.data() + header + patterns * patternBytes;
  for (int i = 0; i < kSampleBytes; ++i) {
    const double t = 2.0 * M_PI * i / kSampleBytes;
    wave[i] = uint8_t(int8_t(std::lround(90.0 * std::sin(t) + 30.0 * std::sin(3 * t))));
  }
  return out;
}

bool MakeModules(const std::vector<ModuleDesc>& modules, OutputTree* tree, int* count, std::string* error) {
  for (const ModuleDesc& d : modules) {
    if (!tree->Add(d.name, MakeModFile(), d.where, error)) return false;
    ++*count;
  }
  return true;
}

}  // namespace datagen
