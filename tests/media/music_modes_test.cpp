// Music modes: start with a fade-in, fade out on a change, start the next mode once the thread has
// been reaped, and stop.
#include <gtest/gtest.h>

#include <chrono>

#include <thread>

#include "platform/audio/mixer.h"
#include "platform/audio/pcm_format.h"
#include "platform/audio/sound_buffer.h"
#include "sound_fixture.h"

namespace mvtest {
namespace {

class MusicModesTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (int mode = 1; mode <= 4; ++mode) AddMusicOfMode(mode);
    volumes = {50, 100};  // music at -1666
  }
  // Orders a mode and lets the thread take the fade's start at the current time.
  void Start(int mode, uint32_t fadeOutMs = 1500) {
    manager.SetMusic(mode, fadeOutMs);
    ASSERT_TRUE(WaitPasses(2));
  }
  // Frames of `ms` until the state is `state`; false after `limit` frames.
  bool FramesUntil(int state, uint32_t ms = 100, int limit = 60) {
    for (int i = 0; i < limit; ++i) {
      if (Status().state == state) return true;
      Frame(ms);
    }
    return Status().state == state;
  }
};

TEST_F(MusicModesTest, EveryModeFadesInPlaysItsTrackAndStops) {
  struct Row {
    int mode;
    int entries;
    const char* track;  // null: any music track of the level playlist
  };
  const Row rows[] = {{1, 1, "music\\menu.ogg"}, {2, 5, nullptr}, {3, 1, "music\\mustrack1.ogg"},
                      {4, 1, "music\\outro.ogg"}};
  InitManager();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    Start(r.mode);
    MusicStatus s = Status();
    EXPECT_EQ(s.state, kMusicFadingIn);
    EXPECT_EQ(s.currentMode, r.mode);
    EXPECT_EQ(s.playlistSize, r.entries);
    EXPECT_EQ(manager.MusicBuffer()->GetStatus(), plat::audio::kStatusPlaying | plat::audio::kStatusLooping);
    if (r.track) {
      EXPECT_EQ(s.playingTrack, r.track);
    } else {
      EXPECT_NE(s.playingTrack.find("music\\mustrack"), std::string::npos) << s.playingTrack;
    }
    Frame(750);  // halfway from -10000 to -1666
    EXPECT_EQ(MusicVolume(), -5833);
    Frame(750);
    EXPECT_EQ(Status().state, kMusicPlaying);
    EXPECT_EQ(MusicVolume(), -1666);

    manager.SetMusic(-1, 700);  // screens close with no music
    EXPECT_EQ(Status().state, kMusicFadingOut);
    ASSERT_TRUE(WaitPasses(2));
    Frame(350);
    EXPECT_EQ(MusicVolume(), -5833);
    ASSERT_TRUE(FramesUntil(kMusicIdle, 200));
    s = Status();
    EXPECT_EQ(s.currentMode, -1);
    EXPECT_FALSE(s.threadExists);
    EXPECT_EQ(manager.MusicBuffer()->GetStatus(), 0u);  // stopped by the thread
    Frame(100);
    Frame(100);
    EXPECT_EQ(Status().state, kMusicIdle);  // nothing starts afterwards
  }
}

TEST_F(MusicModesTest, ANewModeStartsTheFrameAfterTheOldThreadIsReaped) {
  InitManager();
  Start(1);
  Frame(1500);
  ASSERT_EQ(Status().state, kMusicPlaying);
  manager.SetMusic(1, 1500);  // the playing mode again: nothing changes
  EXPECT_EQ(Status().state, kMusicPlaying);

  manager.SetMusic(2, 1500);
  MusicStatus s = Status();
  EXPECT_EQ(s.state, kMusicFadingOut);
  EXPECT_EQ(s.pendingMode, 2);
  EXPECT_EQ(s.currentMode, 1);
  ASSERT_TRUE(WaitPasses(2));
  Frame(750);
  EXPECT_EQ(MusicVolume(), -5833);  // from the full settings level down to silence over 1.5 s
  Frame(750);
  // The fade is over: the thread ends; a later frame reaps it, and the frame after that starts mode 2.
  for (int i = 0; i < 100 && Status().state != kMusicIdle; ++i) Frame(16);
  s = Status();
  ASSERT_EQ(s.state, kMusicIdle);
  EXPECT_EQ(s.pendingMode, 2);
  EXPECT_FALSE(s.threadExists);
  Frame(16);
  s = Status();
  EXPECT_EQ(s.state, kMusicFadingIn);
  EXPECT_EQ(s.currentMode, 2);
  EXPECT_EQ(s.pendingMode, -1);
  EXPECT_EQ(s.playlistSize, 5);
  Frame(1500);
  EXPECT_EQ(Status().state, kMusicPlaying);
}

TEST_F(MusicModesTest, TheLastModeAskedForDuringAFadeOutIsTheOneThatStarts) {
  InitManager();
  Start(1);
  Frame(1500);
  manager.SetMusic(2, 1500);
  manager.SetMusic(2, 1500);  // the pending mode again: ignored
  manager.SetMusic(1, 1500);  // back to the menu: it starts anew after the fade-out
  EXPECT_EQ(Status().pendingMode, 1);
  ASSERT_TRUE(WaitPasses(2));
  Frame(1500);
  for (int i = 0; i < 100 && Status().state != kMusicIdle; ++i) Frame(16);
  Frame(16);
  const MusicStatus s = Status();
  EXPECT_EQ(s.state, kMusicFadingIn);
  EXPECT_EQ(s.currentMode, 1);
  EXPECT_EQ(s.playingTrack, "music\\menu.ogg");
}

TEST_F(MusicModesTest, TheOldModeAskedForAgainBeforeTheReapingStartsAgain) {
  InitManager();
  Start(1);
  Frame(1500);
  manager.SetMusic(-1, 700);
  ASSERT_TRUE(WaitPasses(2));
  clock.Advance(700);
  manager.Update(0.7);  // the thread ends the fade at its next pass; no frame reaps it yet
  ASSERT_TRUE(WaitPasses(2));
  ASSERT_EQ(Status().state, kMusicStopped);
  EXPECT_EQ(Status().currentMode, 1);
  manager.SetMusic(1, 700);
  EXPECT_EQ(Status().pendingMode, 1);
  for (int i = 0; i < 100 && Status().state != kMusicIdle; ++i) Frame(16);
  Frame(16);
  EXPECT_EQ(Status().state, kMusicFadingIn);
  EXPECT_EQ(Status().currentMode, 1);
}

TEST_F(MusicModesTest, ShutdownEndsTheThreadInAnyStateWithFewTracks) {
  struct Row {
    std::vector<std::string> files;
  };
  const Row rows[] = {{{"music\\mustrack1.ogg"}},
                      {{"music\\mustrack1.ogg", "music\\silence.ogg"}},
                      {{"music\\mustrack2.ogg", "music\\mustrack3.ogg"}},
                      {{"music\\silence.ogg"}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.files.size());
    FakeQor files;  // only these files exist
    CResourceManager cache;
    ServiceGuard cached;
    cached.Install(g_resourceManager, &cache);
    for (const std::string& f : r.files) files.files[f] = engine.files[f];
    CSoundManager m;
    m.SetVolumeSource([this] { return volumes; });
    ASSERT_TRUE(m.Init());
    m.SetMusic(2, 1500);
    ASSERT_TRUE(m.GetMusicStatus().threadExists);
    std::vector<int16_t> out(2 * 17640);
    for (int i = 0; i < 5; ++i) {  // a few refills and track changes
      m.GetMixer()->Render(out.data(), 17640);
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    const auto t0 = std::chrono::steady_clock::now();
    m.Shutdown();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 500);
    EXPECT_FALSE(m.GetMusicStatus().threadExists);
  }
}

TEST_F(MusicModesTest, WithoutFilesOrBeforeInitNoThreadStarts) {
  manager.SetMusic(1, 1500);  // before Init: only the mode fields
  EXPECT_EQ(Status().currentMode, 1);
  EXPECT_FALSE(Status().threadExists);
  FakeQor empty;
  CResourceManager cache;
  ServiceGuard cached;
  cached.Install(g_resourceManager, &cache);
  InitManager();
  manager.SetMusic(2, 1500);
  MusicStatus s = Status();
  EXPECT_EQ(s.state, kMusicIdle);
  EXPECT_EQ(s.currentMode, 2);
  EXPECT_EQ(s.playlistSize, 0);
  EXPECT_FALSE(s.threadExists);
  manager.Update(0.016);
  EXPECT_EQ(Status().state, kMusicIdle);
}

}  // namespace
}  // namespace mvtest
