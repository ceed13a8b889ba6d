// What the sliders let the player hear before OK: the music at the slider's volume, and the test sound
// at the sound slider's volume, started once and not restarted while it plays.
#include "options_fixture.h"

namespace mvtest {
namespace {

uint32_t PlayPosition(const CSoundSample* s) {
  uint32_t play = 0;
  s->Buffer()->GetCurrentPosition(&play, nullptr);
  return play;
}

TEST_F(OptionsTest, TheSoundSliderPlaysTheTestSoundOnceAtItsVolume) {
  Open();
  CSoundSample* sample = options->testSample();
  ASSERT_NE(sample, nullptr);
  EXPECT_FALSE(sample->IsPlaying());
  ClickSlider(kSoundY, 0.5);
  EXPECT_TRUE(sample->IsPlaying());
  EXPECT_EQ(sample->Buffer()->GetVolume(), PercentToVolume(50));
  EXPECT_EQ(MusicVolume(), PercentToVolume(40));  // the music keeps its slider's volume
  PumpMs(30);
  const uint32_t playing = PlayPosition(sample);
  ASSERT_GT(playing, 0u);

  // Dragging on while it plays neither rewinds it nor changes its volume.
  ClickSlider(kSoundY, 0.25);
  EXPECT_TRUE(sample->IsPlaying());
  EXPECT_GE(PlayPosition(sample), playing);
  EXPECT_EQ(sample->Buffer()->GetVolume(), PercentToVolume(50));

  // Once it has ended, the next move plays it again at the new volume.
  PumpMs(500);
  ASSERT_FALSE(sample->IsPlaying());
  ClickSlider(kSoundY, 0.25);
  EXPECT_TRUE(sample->IsPlaying());
  EXPECT_EQ(PlayPosition(sample), 0u);
  EXPECT_EQ(sample->Buffer()->GetVolume(), PercentToVolume(25));
  // The stored volume is what the other effects keep until OK.
  EXPECT_EQ(settings->SoundVol(), 80);
}

TEST_F(OptionsTest, TheMusicSliderIsHeardAtOnceAndOkKeepsIt) {
  Open();
  ClickSlider(kMusicY, 0.75);
  EXPECT_EQ(MusicVolume(), PercentToVolume(75));
  EXPECT_FALSE(options->testSample()->IsPlaying());
  ClickOk();
  EXPECT_EQ(MusicVolume(), PercentToVolume(75));
  EXPECT_EQ(settings->MusicVol(), 75);
}

TEST_F(OptionsTest, WithoutTheTestSoundTheSlidersStillWork) {
  std::filesystem::remove(folder / "sound" / "volume_adjust.ogg");
  plat::fs::ClearNoCaseCache();
  Open();
  EXPECT_EQ(options->testSample(), nullptr);
  ClickSlider(kSoundY, 0.5);
  ClickSlider(kMusicY, 0.5);
  EXPECT_EQ(MusicVolume(), PercentToVolume(50));
  ClickOk();
  EXPECT_EQ(settings->SoundVol(), 50);
}

}  // namespace
}  // namespace mvtest
