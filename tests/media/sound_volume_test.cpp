/*
 * Checks the volume arithmetic and the table of per-file factors without a sound manager or a
 * device. Percentages, scaled percentages and fade values are each held to their range, from
 * -10000 for silence to 0 for full. The table is filled from text directly or through Load, which
 * reads the fake engine's files.
 */
#include "media/sound_volume.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_qor.h"

namespace mvtest {
namespace {

TEST(SoundVolumeTest, PercentsBecomeHundredthsOfADecibel) {
  struct Row {
    int percent;
    int32_t volume, play;
  };
  // Each percent below 100 costs a third of a decibel, cut toward zero: 50 gives 50 x 100 / 3 =
  // 1666.67, so -1666. Zero is a special case, since the same line would give only -3333. The play
  // variant differs at full volume alone, with -1 for 0.
  const Row rows[] = {{100, 0, -1},         {0, -10000, -10000}, {1, -3300, -3300},     {50, -1666, -1666},
                      {99, -33, -33},       {101, 0, -1},        {1000, 0, -1},         {-5, -10000, -10000}};
  for (const Row& r : rows) {
    EXPECT_EQ(PercentToVolume(r.percent), r.volume) << r.percent;
    EXPECT_EQ(PlayPercentToVolume(r.percent), r.play) << r.percent;
  }
  // Both start at 1, which is no valid volume, so a result left unwritten would show.
  int32_t music = 1, sound = 1;
  PercentToDirectSoundVolume(50, 0, &music, &sound);
  EXPECT_EQ(music, -1666);
  EXPECT_EQ(sound, -10000);
}

TEST(SoundVolumeTest, ScaledPercentsAndFadesStayInRange) {
  EXPECT_EQ(TruncatePercent(79.9), 79);
  EXPECT_EQ(TruncatePercent(250.0), 100);  // a factor above 1 never raises the gain past full
  EXPECT_EQ(TruncatePercent(-3.0), 0);
  // Not a number: it fails every comparison and has no defined conversion to int, so it needs its
  // own way to 0.
  EXPECT_EQ(TruncatePercent(0.0 / 0.0), 0);
  EXPECT_EQ(FadeVolume(-10000.0), -10000);  // a finished fade-out is exactly silent
  EXPECT_EQ(FadeVolume(-1666.0), -1666);
  // Cutting the fraction off, as TruncatePercent does, would give -1665 here.
  EXPECT_EQ(FadeVolume(-1665.6), -1666);
  EXPECT_EQ(FadeVolume(12.0), 0);
  EXPECT_EQ(FadeVolume(-20000.0), -10000);
}

TEST(SoundVolumeTest, TheTableTakesTopLevelSamplesWithBothAttributes) {
  CSoundVolumeTable t;
  ASSERT_TRUE(t.LoadText(
      "<?xml version=\"1.0\"?>\n"
      "<Sample file=\"mouse_click.ogg\" volume=\"0.5\"/>\n"
      "<Sample file=\"mouse_click.ogg\" volume=\"0.9\"/>\n"  // the first match wins
      "<Sample file=\"no_volume.ogg\"/>\n"
      "<Sample volume=\"0.3\"/>\n"
      "<Sample file=\"word.ogg\" volume=\"loud\"/>\n"
      "<Other file=\"other.ogg\" volume=\"0.2\"/>\n"
      "<Group><Sample file=\"nested.ogg\" volume=\"0.2\"/></Group>\n"
      "<Sample file=\"" + std::string(100, 'x') + "\" volume=\"0.2\"/>\n"
      "<Sample file=\"" + std::string(99, 'y') + "\" volume=\"0.25\"/>\n"));
  // Factor answers 1.0 for an unknown name too, so the count is checked as well.
  EXPECT_EQ(t.Size(), 3u);
  EXPECT_FLOAT_EQ(t.Factor("mouse_click.ogg"), 0.5f);
  EXPECT_FLOAT_EQ(t.Factor("MOUSE_CLICK.ogg"), 1.0f);  // names compare exactly
  for (const char* skipped : {"no_volume.ogg", "word.ogg", "other.ogg", "nested.ogg"})
    EXPECT_FLOAT_EQ(t.Factor(skipped), 1.0f) << skipped;
  // A name may have at most 99 characters; a longer one is dropped whole, not shortened.
  EXPECT_FLOAT_EQ(t.Factor(std::string(100, 'x')), 1.0f);
  EXPECT_FLOAT_EQ(t.Factor(std::string(99, 'y')), 0.25f);
}

TEST(SoundVolumeTest, TheTableHoldsTwoHundredEntries) {
  std::string xml;
  for (int i = 0; i < 205; ++i) xml += "<Sample file=\"s" + std::to_string(i) + ".ogg\" volume=\"0.5\"/>\n";
  CSoundVolumeTable t;
  ASSERT_TRUE(t.LoadText(xml));
  EXPECT_EQ(t.Size(), 200u);
  // Numbering starts at 0, so s199 is the 200th entry and the last one kept. The surplus is
  // ignored without failing the load.
  EXPECT_FLOAT_EQ(t.Factor("s199.ogg"), 0.5f);
  EXPECT_FLOAT_EQ(t.Factor("s200.ogg"), 1.0f);
}

TEST(SoundVolumeTest, AMissingOrBrokenFileLeavesEveryFactorAtOne) {
  FakeQor engine;
  CSoundVolumeTable t;
  // Filled first, so that the failing Load has an entry to clear: old factors must not survive it.
  ASSERT_TRUE(t.LoadText("<Sample file=\"a.ogg\" volume=\"0.5\"/>"));
  EXPECT_FALSE(t.Load());  // no "sound\volumes.xml"
  EXPECT_EQ(t.Size(), 0u);
  engine.files["sound\\volumes.xml"] = "<Sample file=\"a.ogg\" volume=\"0.5\"";
  EXPECT_FALSE(t.Load());
  EXPECT_FLOAT_EQ(t.Factor("a.ogg"), 1.0f);
  // A failed load must not stop a later one from working on the same table.
  engine.files["sound\\volumes.xml"] = "<Sample file=\"a.ogg\" volume=\"0.5\"/>";
  EXPECT_TRUE(t.Load());
  EXPECT_FLOAT_EQ(t.Factor("a.ogg"), 0.5f);
}

}  // namespace
}  // namespace mvtest
