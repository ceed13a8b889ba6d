#include "media/sound_sample.h"

#include <gtest/gtest.h>

#include "media/settings.h"
#include "platform/audio/ogg_decode.h"
#include "platform/audio/sound_buffer.h"
#include "sound_fixture.h"

namespace mvtest {
namespace {

class SoundSampleTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    AddTreeFile("sound\\mouse_click.ogg");
    AddTreeFile("sound\\LevelCompleteFanfares.ogg");
    AddTreeFile("sound\\thunder.ogg");
    engine.files["sound\\volumes.xml"] =
        "<Sample file=\"mouse_click.ogg\" volume=\"0.5\"/>\n"
        "<Sample file=\"never_played.ogg\" volume=\"0.1\"/>\n"
        "<Sample file=\"LevelCompleteFanfares.ogg\" volume=\"2.5\"/>\n";
  }
  // Plays `ms` of output.
  void Play(int ms) { PumpMs(ms); }
};

TEST_F(SoundSampleTest, SamplesAreFoundWithoutCaseAndKeepTheFactorOfTheirFirstName) {
  InitManager();
  CSoundSample* a = manager.GetSample("mouse_click.ogg");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->Factor(), 0.5f);
  EXPECT_EQ(manager.GetSample("MOUSE_CLICK.OGG"), a);
  EXPECT_EQ(engine.resourceLoads, 2);  // volumes.xml and the effect, once
  EXPECT_EQ(engine.outstandingBuffers, 0);

  // A name the table lacks plays at 1.0, also when loaded first under other letters.
  CSoundSample* t = manager.GetSample("thunder.ogg");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->Factor(), 1.0f);
  EXPECT_EQ(t->Buffer()->Format().sampleRate, 22050);
  EXPECT_EQ(t->BytesPerSecond(), 44100u);
}

TEST_F(SoundSampleTest, FilesThatAreMissingBrokenOrNotMonoOrStereoGiveNull) {
  const std::string mono = TreeFile("sound\\thunder.ogg");  // no channel coupling in its set-up
  const std::string three = WithChannelCount(mono, 3);
  plat::audio::OggDecoder check;  // the patched file is a readable stream of three channels
  ASSERT_TRUE(check.Open(reinterpret_cast<const uint8_t*>(three.data()), uint32_t(three.size())));
  EXPECT_EQ(check.Channels(), 3);
  engine.files["sound\\three.ogg"] = three;
  engine.files["sound\\garbage.ogg"] = "OggS not really";
  engine.files["sound\\cut.ogg"] = mono.substr(0, 200);
  InitManager();
  for (const char* name : {"absent.ogg", "three.ogg", "garbage.ogg", "cut.ogg"}) {
    EXPECT_EQ(manager.GetSample(name), nullptr) << name;
  }
  EXPECT_EQ(engine.outstandingBuffers, 0);
  PlaySample(nullptr);
  StopSample(nullptr);
  EXPECT_FALSE(SampleIsPlaying(nullptr));
}

TEST_F(SoundSampleTest, PlaySetsTheTableVolumeOfTheScaledPercent) {
  struct Row {
    int soundVol;
    const char* name;
    double volume;
    int32_t expected;
  };
  const Row rows[] = {
      {100, "thunder.ogg", -1, -1},                    // full: -1, after 0
      {0, "thunder.ogg", -1, -10000},                  //
      {80, "mouse_click.ogg", -1, -2000},              // 80 x 0.5 = 40
      {80, "mouse_click.ogg", 0.5, -2666},             // 80 x 0.25 = 20
      {100, "LevelCompleteFanfares.ogg", -1, -1},      // 250 is clamped to full
      {50, "LevelCompleteFanfares.ogg", 0.3, -2100},   // 50 x 0.75 = 37.5 -> 37
  };
  InitManager();
  for (const Row& r : rows) {
    volumes.sound = r.soundVol;
    CSoundSample* s = manager.GetSample(r.name);
    ASSERT_NE(s, nullptr);
    s->Play(0, r.volume);
    EXPECT_EQ(s->Buffer()->GetVolume(), r.expected) << r.name << " at " << r.soundVol;
    EXPECT_TRUE(s->IsPlaying());
  }
}

TEST_F(SoundSampleTest, APlayingEffectRestartsOnlyOnceOlderThanTheMinimum) {
  InitManager();
  CSoundSample* s = manager.GetSample("thunder.ogg");  // 1.5 s at 22050 Hz mono
  ASSERT_NE(s, nullptr);
  auto position = [&] {
    uint32_t p = 0;
    s->Buffer()->GetCurrentPosition(&p, nullptr);
    return p;
  };
  s->Play(300, -1);
  Play(100);
  const uint32_t at100 = position();
  EXPECT_EQ(at100, 4410u);  // 100 ms of 44100 bytes a second
  s->Play(300, -1);  // younger than 300 ms: keeps going
  EXPECT_EQ(position(), at100);
  EXPECT_TRUE(s->IsPlaying());
  Play(300);
  s->Play(300, -1);  // 400 ms old: from the beginning
  EXPECT_EQ(position(), 0u);
  Play(50);
  s->Play(0, -1);  // 0 always restarts
  EXPECT_EQ(position(), 0u);
  s->Stop();
  Play(50);
  EXPECT_FALSE(s->IsPlaying());
  // A stopped effect is not "playing", so any minimum restarts it.
  s->Play(100000, -1);
  EXPECT_EQ(position(), 0u);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(SoundSampleTest, ApplyVolumesScalesEverySampleByTheSettingsSoundVolume) {
  InitManager();
  CSoundSample* click = manager.GetSample("mouse_click.ogg");
  CSoundSample* thunder = manager.GetSample("thunder.ogg");
  ASSERT_NE(click, nullptr);
  ASSERT_NE(thunder, nullptr);
  volumes = {50, 60};
  manager.ApplyVolumes(50, 0);  // the sound argument is not what samples use
  EXPECT_EQ(click->Buffer()->GetVolume(), PercentToVolume(30));
  EXPECT_EQ(thunder->Buffer()->GetVolume(), PercentToVolume(60));
  EXPECT_EQ(MusicVolume(), -1666);
  volumes = {150, -20};  // out of range in the settings: clamped
  manager.ApplyVolumesFromSettings();
  EXPECT_EQ(MusicVolume(), 0);
  EXPECT_EQ(thunder->Buffer()->GetVolume(), -10000);
}

TEST_F(SoundSampleTest, WithoutASourceTheVolumesComeFromTheSettingsStore) {
  manager.SetVolumeSource(nullptr);
  EXPECT_EQ(manager.SettingsVolumes().music, 62);  // no store yet: its defaults
  EXPECT_EQ(manager.SettingsVolumes().sound, 99);
  CSettings settings;
  settings.SetVolumes(40, 50);
  ServiceGuard services;
  services.Install(g_settings, &settings);
  InitManager();
  EXPECT_EQ(MusicVolume(), -1666);
  CSoundSample* s = manager.GetSample("thunder.ogg");
  ASSERT_NE(s, nullptr);
  s->Play(0, -1);
  EXPECT_EQ(s->Buffer()->GetVolume(), -2000);
}

TEST_F(SoundSampleTest, AFadeOutReachesSilenceAndEnds) {
  InitManager();
  CSoundSample* s = manager.GetSample("thunder.ogg");
  ASSERT_NE(s, nullptr);
  s->Play(0, -1);
  manager.FadeOutSample(s, 1.0);
  manager.Update(0.5);
  EXPECT_EQ(s->Buffer()->GetVolume(), -5000);
  manager.Update(0.6);
  EXPECT_EQ(s->Buffer()->GetVolume(), -10000);
  s->Play(0, -1);  // the record is gone: nothing lowers it again
  manager.Update(0.5);
  EXPECT_EQ(s->Buffer()->GetVolume(), -1);
}

}  // namespace
}  // namespace mvtest
