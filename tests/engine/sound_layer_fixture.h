#pragma once
// The engine with its sound layer on, over a mixer the test pumps itself; the generated sample files.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace mvtest {

// A file of the built game folder, whole; empty when missing.
inline std::string GameFile(const std::string& name) {
  const char* dir = std::getenv("MV_GAME_DIR");
  std::ifstream in(std::string(dir ? dir : "") + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// RMS of one side (0 left, 1 right, -1 both) of interleaved stereo, as a fraction of full scale.
inline double Rms(const std::vector<int16_t>& s, int side = -1, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  size_t n = 0;
  for (size_t i = from; i < to; ++i) {
    if (side >= 0 && int(i % 2) != side) continue;
    sum += double(s[i]) * s[i];
    ++n;
  }
  return n ? std::sqrt(sum / double(n)) / 32768.0 : 0.0;
}

class SoundLayerTest : public EngineTest {
 protected:
  void SetUp() override {
    audioWithoutDevice = true;
    if (const char* dir = std::getenv("MV_GAME_DIR")) programFolder = dir;  // loads by name find the samples
    EngineTest::SetUp();
    g_qor->System_SetStateBool(QOR_WINDOWED, true);
    g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
    g_qor->System_SetStateBool(QOR_RUNINACTIVE, true);
    g_qor->System_SetStateInt(QOR_SCREENWIDTH, 320);
    g_qor->System_SetStateInt(QOR_SCREENHEIGHT, 240);
    ASSERT_TRUE(g_qor->System_Initiate()) << g_qor->System_GetErrorMessage();
    ASSERT_NE(impl().SoundMixer(), nullptr);
    chime = GameFile("sound/layer/chime.ogg");
    tune = GameFile("sound/layer/tune.mod");
    ASSERT_FALSE(chime.empty()) << "MV_GAME_DIR names the built game folder";
    ASSERT_FALSE(tune.empty());
  }
  // `seconds` of the layer's output, rendered now.
  std::vector<int16_t> Play(double seconds) {
    const int rate = impl().SoundMixer()->OutputRate();
    std::vector<int16_t> out(size_t(seconds * rate) * 2);
    impl().SoundMixer()->Render(out.data(), int(out.size() / 2));
    return out;
  }
  static uint32_t Size(const std::string& s) { return uint32_t(s.size()); }

  std::string chime, tune;
};

}  // namespace mvtest
