// Music through the whole program into SDL's disk audio driver: audible after the fade-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/headless_runner.h"
#include "engine/qor_impl.h"
#include "media/sound_manager.h"

namespace {

// RMS of signed 16-bit samples in [from, to) of the file, as a fraction of full scale.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0.0;
}

TEST(Music, TheMenuTrackIsAudibleAfterItsFadeIn) {
  std::string path = testing::TempDir() + "music_disk.raw";
  std::remove(path.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  HeadlessOptions o;
  o.frames = 240;  // about 4 s of game time; the disk driver writes in real time meanwhile
  o.desktopW = 1366;
  o.desktopH = 768;
  bool layerOff = false;
  o.afterServices = [&] {
    // The game's sound goes through the sound manager; the engine's own layer stays off.
    layerOff = !g_qor->System_GetStateBool(QOR_USESOUND) && !Qor_Impl::Instance()->SoundMixer();
    g_soundManager->SetMusic(1, 0);
  };
  HeadlessResult r = RunHeadless(o);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_TRUE(layerOff);

  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<int16_t> samples(44100 * 2 * 30);
  samples.resize(std::fread(samples.data(), sizeof(int16_t), samples.size(), f));
  std::fclose(f);
  ASSERT_GT(samples.size(), 44100u) << "less than half a second was recorded";
  // The recording starts silent (the fade-in starts at -10000) and carries music once it has risen.
  const size_t window = 22050;  // a quarter of a second of stereo samples
  double loudest = 0;
  for (size_t from = 0; from + window <= samples.size(); from += window)
    loudest = std::max(loudest, Rms(samples, from, from + window));
  EXPECT_LT(Rms(samples, 0, 2048), 0.002);
  EXPECT_GT(loudest, 0.01);
}

}  // namespace
