// The sound layer through a real SDL device: the disk driver records what the layer plays, phase by
// phase, and a device that cannot open leaves the layer running silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "sound_layer_fixture.h"

namespace mvtest {
namespace {

// Runs the engine with a real SDL audio device, chosen through environment variables. Each test
// sets the driver before Start, because the device is opened while the engine initiates.
class SoundLayerDeviceTest : public EngineTest {
 protected:
  bool Start() {
    g_qor->System_SetStateBool(QOR_WINDOWED, true);
    g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
    g_qor->System_SetStateInt(QOR_SCREENWIDTH, 320);
    g_qor->System_SetStateInt(QOR_SCREENHEIGHT, 240);
    return g_qor->System_Initiate();
  }
  // The variable belongs to the whole process, so it is put back to the dummy driver for the tests
  // that follow. The engine goes down first, while its own driver is still named.
  void TearDown() override {
    EngineTest::TearDown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

// Bytes of the recording so far: the boundary of the phase that starts now.
size_t Mark(const std::string& path) {
  // A recording that does not exist yet counts as 0 bytes instead of throwing.
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : size_t(n);
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

TEST_F(SoundLayerDeviceTest, TheDiskDriverHearsEffectModuleStreamSlideAndPause) {
  const std::string path = testing::TempDir() + "sound_layer_disk.raw";
  std::remove(path.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  ASSERT_TRUE(Start()) << g_qor->System_GetErrorMessage();
  const std::string chime = GameFile("sound/layer/chime.ogg");
  const std::string tune = GameFile("sound/layer/tune.mod");
  const QorEffect fx = g_qor->Effect_Load(chime.data(), uint32_t(chime.size()));
  const QorMusic music = g_qor->Music_Load(tune.data(), uint32_t(tune.size()));
  const QorStream stream = g_qor->Stream_Load(chime.data(), uint32_t(chime.size()));
  ASSERT_TRUE(fx && music && stream);

  // Seven marks bound six phases: phase i runs from marks[i] to marks[i + 1]. Each mark is
  // therefore taken right after the call that changes the sound, and a new step needs its mark in
  // the same order.
  std::vector<size_t> marks;  // effect, silence, module, paused, resumed, sliding stream, end
  marks.push_back(Mark(path));
  // Looped, because the chime lasts about 0.4 s and would end within the 0.5 s wait.
  const QorChannel e = g_qor->Effect_PlayEx(fx, 100, 0, 1, true);
  Wait(0.5);
  g_qor->Channel_Stop(e);
  marks.push_back(Mark(path));
  Wait(0.4);
  marks.push_back(Mark(path));
  const QorChannel m = g_qor->Music_Play(music, true, 100, 0, 0);
  Wait(0.5);
  g_qor->Channel_Pause(m);
  const float pausedAt = g_qor->Channel_GetPos(m);
  marks.push_back(Mark(path));
  Wait(0.4);
  EXPECT_FLOAT_EQ(g_qor->Channel_GetPos(m), pausedAt);
  g_qor->Channel_Resume(m);
  marks.push_back(Mark(path));
  Wait(0.5);
  // 0.5 s have passed, but the check asks for 0.2 s, which leaves room for the latency of a real
  // device.
  EXPECT_GT(g_qor->Channel_GetPos(m), pausedAt + 0.2f) << "the module's position advances";
  g_qor->Channel_Stop(m);
  const QorChannel s = g_qor->Stream_Play(stream, true, 100);
  // The volume falls to 0 within 0.6 s, inside the 0.7 s wait, so the end of the phase is silent.
  g_qor->Channel_SlideTo(s, 0.6f, 0, -101, -1);
  marks.push_back(Mark(path));
  Wait(0.7);
  marks.push_back(Mark(path));
  g_qor->System_Shutdown();  // closes the device: the recording is complete

  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Room for 10 s of stereo at 44100 Hz. The waits add up to 3 s, and the resize keeps what was
  // really read.
  std::vector<int16_t> samples(44100 * 2 * 10);
  samples.resize(std::fread(samples.data(), sizeof(int16_t), samples.size(), f));
  std::fclose(f);
  // The middle of each phase, clear of the device's block of latency at either end.
  auto phase = [&](size_t i, double from = 0.2, double to = 0.8) {
    // Marks are in bytes and samples take two, hence the halving. A phase of 44100 samples is
    // measured from 8820 to 35280; dividing and multiplying by 2 keeps the offsets even, so whole
    // stereo pairs are skipped.
    const size_t a = marks[i] / 2, b = marks[i + 1] / 2;
    return Rms(samples, -1, a + size_t(double(b - a) * from) / 2 * 2, a + size_t(double(b - a) * to) / 2 * 2);
  };
  ASSERT_GT(samples.size(), marks.back() / 2 / 2) << "the recording ends before the last phase";
  EXPECT_GT(phase(0), 0.02) << "the effect";
  EXPECT_LT(phase(1), 0.002) << "stopped";
  EXPECT_GT(phase(2), 0.02) << "the module";
  EXPECT_LT(phase(3), 0.002) << "the module paused";
  EXPECT_GT(phase(4), 0.02) << "the module resumed";
  // In a phase of 0.7 s this compares 0.035 to 0.21 s with 0.49 to 0.595 s. Both windows lie
  // before the slide's end at 0.6 s, so the later one is quieter but need not be silent.
  EXPECT_GT(phase(5, 0.05, 0.3), 2 * phase(5, 0.7, 0.85)) << "the stream's volume slides down";
}

TEST_F(SoundLayerDeviceTest, WithoutADeviceTheLayerRunsSilent) {
  struct Case {
    const char* what;
    const char* driver;
    int rate;
  };
  for (const Case& c : {Case{"no such driver", "no-such-driver", 44100}, Case{"a rate of 0", "dummy", 0}}) {
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    // The rate has to be set before Start, since a running layer ignores it.
    g_qor->System_SetStateInt(QOR_SAMPLERATE, c.rate);
    ASSERT_TRUE(Start()) << c.what << ": a failed device start is no failure of the layer";
    ASSERT_NE(impl().SoundMixer(), nullptr) << c.what;
    const std::string chime = GameFile("sound/layer/chime.ogg");
    // Without a device an effect already fails to load, while a stream still gets handle 1 and
    // fails when played. Callers cannot take a stream handle as proof of sound.
    EXPECT_EQ(g_qor->Effect_Load(chime.data(), uint32_t(chime.size())), 0u) << c.what;
    EXPECT_EQ(g_qor->Stream_Load(chime.data(), uint32_t(chime.size())), 1u) << c.what;
    EXPECT_EQ(g_qor->Stream_Play(1, false, 100), 0u) << c.what;
    g_qor->System_Shutdown();
    // The mixer must be gone before the next case, which starts the engine again with another
    // driver and rate.
    EXPECT_EQ(impl().SoundMixer(), nullptr);
  }
}

}  // namespace
}  // namespace mvtest
