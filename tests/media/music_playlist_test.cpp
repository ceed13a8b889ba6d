#include "media/music_playlist.h"

#include <gtest/gtest.h>

#include <vector>

namespace mvtest {
namespace {

TEST(MusicPlaylistTest, ModesNameTheirFiles) {
  EXPECT_EQ(MusicFilesOfMode(1), std::vector<std::string>{"music\\menu.ogg"});
  EXPECT_EQ(MusicFilesOfMode(2),
            (std::vector<std::string>{"music\\mustrack1.ogg", "music\\mustrack2.ogg", "music\\mustrack3.ogg",
                                      "music\\mustrack4.ogg", "music\\silence.ogg"}));
  EXPECT_EQ(MusicFilesOfMode(3), std::vector<std::string>{"music\\mustrack1.ogg"});
  EXPECT_EQ(MusicFilesOfMode(4), std::vector<std::string>{"music\\outro.ogg"});
  for (int none : {-1, 0, 5}) EXPECT_TRUE(MusicFilesOfMode(none).empty()) << none;
}

// Plays `steps` entries of a playlist and checks the order rules on the way.
std::vector<int> PlayOrder(CMusicTrackChooser& c, int count, bool silentLast, int steps) {
  std::vector<int> order;
  int next = c.First(count, silentLast);
  for (int i = 0; i < steps; ++i) {
    order.push_back(next);
    next = c.Next(next, count, silentLast);
  }
  return order;
}

TEST(MusicPlaylistTest, TracksNeverRepeatTheTwoBeforeAndSilenceComesThreeOrFourTimes) {
  struct Row {
    int count;
    bool silentLast;
    size_t excluded;  // how many of the tracks before a music track it may not be
  };
  // Fewer than three music tracks: the rule relaxes instead of drawing for ever.
  const Row rows[] = {{5, true, 2}, {4, true, 2}, {3, true, 1}, {2, true, 0},
                      {4, false, 2}, {2, false, 1}, {1, false, 0}, {1, true, 0}};
  for (const Row& r : rows) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
      CMusicTrackChooser c;
      c.Seed(seed);
      c.ResetHistory();
      const std::vector<int> order = PlayOrder(c, r.count, r.silentLast, 3000);
      const int silent = r.silentLast && r.count >= 2 ? r.count - 1 : -1;
      std::vector<int> music;
      int silenceRun = 0;
      for (size_t i = 0; i < order.size(); ++i) {
        const int e = order[i];
        ASSERT_GE(e, 0);
        ASSERT_LT(e, r.count);
        if (e == silent) {
          ++silenceRun;
          continue;
        }
        if (silent >= 0 && !music.empty()) {
          EXPECT_TRUE(silenceRun == 3 || silenceRun == 4) << "count " << r.count << " run " << silenceRun;
        }
        for (size_t back = 1; back <= r.excluded && back <= music.size(); ++back)
          ASSERT_NE(e, music[music.size() - back]) << "count " << r.count << " at " << i;
        music.push_back(e);
        silenceRun = 0;
      }
      EXPECT_NE(order.front(), silent);  // a run never starts with the silent track
      if (r.count - (silent >= 0) >= 3) {
        std::vector<int> seen(size_t(r.count), 0);
        for (int e : music) ++seen[size_t(e)];
        for (int t = 0; t < r.count - (silent >= 0); ++t) EXPECT_GT(seen[size_t(t)], 0) << t;
      }
    }
  }
}

TEST(MusicPlaylistTest, AHistoryFromALongerPlaylistStillEnds) {
  CMusicTrackChooser c;
  c.Seed(3);
  c.lastTrack = 1;
  c.previousTrack = 0;
  // Two entries: one music track and the silent one; both history slots point at real entries.
  EXPECT_EQ(c.First(2, true), 0);
  c.lastTrack = 0;
  c.previousTrack = 1;
  const int first = c.First(3, true);  // two music tracks: only the last is excluded
  EXPECT_EQ(first, 1);
}

TEST(MusicPlaylistTest, TheSameSeedGivesTheSameOrder) {
  CMusicTrackChooser a, b;
  a.Seed(99);
  b.Seed(99);
  EXPECT_EQ(PlayOrder(a, 5, true, 200), PlayOrder(b, 5, true, 200));
}

}  // namespace
}  // namespace mvtest
