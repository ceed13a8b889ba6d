// The element animator and the pure helpers of picture sets: line cutting and frame-name patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/picture_animator.h"
#include "gui/picture_frame_sequence.h"
#include "gui/pictures_set_text_lines.h"

namespace {

void Advance(PictureAnimator& a, double seconds, double step = 0.01) {
  for (double t = 0; t < seconds - 1e-9; t += step) a.Update(step);
}

TEST(PictureAnimator, FadesContinueFromTheCurrentValueAndWriteTheOutput) {
  PictureAnimator a;
  double out = -1;
  a.output = &out;
  a.value = 0.5;
  a.FadeIn(1.0);
  Advance(a, 0.49);
  EXPECT_LT(out, 1.0);
  Advance(a, 0.02);
  EXPECT_EQ(out, 1.0);
  EXPECT_FALSE(a.fadingIn);

  a.FadeOut(0.0);  // a zero-length fade ends at once instead of dividing by zero
  a.Update(0.01);
  EXPECT_EQ(out, 0.0);
}

TEST(PictureAnimator, AFlashKeepsTheFirstPulseAndAnyFadeStopsIt) {
  PictureAnimator a;
  a.value = 0;
  a.Flash(2.0, 0.0, 1.0);  // up in 1 s, down in 1 s
  a.Flash(0.1, 0.5, 0.6);  // ignored
  Advance(a, 0.5);
  EXPECT_NEAR(a.value, 0.5, 1e-6);
  Advance(a, 1.0);
  EXPECT_NEAR(a.value, 0.5, 0.02);  // past the top and on the way down
  EXPECT_EQ(a.flashDirection, -1);
  a.FadeIn(1.0);
  EXPECT_FALSE(a.flashOn);
}

TEST(PictureAnimator, AWanderSweepsToTheHighEndThenStartsAgainFromTheLowEnd) {
  PictureAnimator a;
  a.Wander(2.0, 0, 100, 0, 0, 0, 10, 0);
  double dx = 0, dy = 0;
  ASSERT_TRUE(a.Offset(&dx, &dy));
  EXPECT_NEAR(10 + dx, 10, 1e-9);
  for (int i = 0; i < 17; ++i) a.Update(0.1);
  a.Update(0.09);
  ASSERT_TRUE(a.Offset(&dx, &dy));
  EXPECT_NEAR(10 + dx, 99.5, 1e-6);  // 1.79 s: almost at the high end
  a.Update(0.11);
  a.Offset(&dx, &dy);
  EXPECT_NEAR(10 + dx, 5, 1e-6);  // jumped back to 0 and 0.1 s on
  a.Update(100.0);                // a huge step still lands inside the range
  a.Offset(&dx, &dy);
  EXPECT_GE(10 + dx, 0);
  EXPECT_LE(10 + dx, 100);
}

TEST(PictureAnimator, OscillationIsIgnoredWhileAMovementRunsAndRotationTurns) {
  PictureAnimator a;
  a.Oscillation(4.0, 20, 0, 0);
  a.Oscillation(1.0, 99, 1.0, 99);
  a.Update(1.0);  // a quarter period
  double dx, dy;
  ASSERT_TRUE(a.Offset(&dx, &dy));
  EXPECT_NEAR(dx, 20, 1e-5);
  EXPECT_EQ(dy, 0);

  double angle = 0;
  EXPECT_FALSE(a.RotationAngle(&angle));
  a.Rotation(2.0);
  a.Update(0.5);
  ASSERT_TRUE(a.RotationAngle(&angle));
  EXPECT_NEAR(angle, picture_math::kTwoPi / 4, 1e-9);
}

TEST(PictureAnimator, ExtraCopiesRiseAndFallDuringAFade) {
  PictureAnimator a;
  a.value = 0;
  a.FadeInEx(1.0, 0.2, 0.4, 3);
  EXPECT_EQ(a.ExtraCopies(), 3);
  a.Update(0.1);
  EXPECT_NEAR(a.ExtraFactor(), 0.5, 1e-9);
  a.Update(0.3);
  EXPECT_NEAR(a.ExtraFactor(), 0.5, 1e-9);
  a.Update(0.3);
  EXPECT_EQ(a.ExtraCopies(), 0);
  EXPECT_EQ(a.ExtraFactor(), 0);
}

struct LinesCase {
  std::string text;
  int line;
  std::vector<std::string> lines;
};

TEST(CutTextLines, CutsAtTheLastBlankInReachAndHardWhereThereIsNone) {
  const std::vector<LinesCase> cases = {
      {"abcd efgh ijkl", 10, {"abcd efgh", "ijkl"}},
      {"abcd efgh ijkl", 20, {"abcd efgh ijkl"}},
      {"abcdefghijklmnop qr", 5, {"abcde", "fghij", "klmno", "p qr"}},  // a word longer than the line
      {"abcdefghij", 3, {"abc", "def", "ghi", "j"}},
      {"abc def", 3, {"abc", "def"}},
      {"", 10, {""}},
      {"one two", 0, {"one two"}},
  };
  for (const LinesCase& c : cases) EXPECT_EQ(CutTextLines(c.text, c.line), c.lines) << c.text << " / " << c.line;
  // A long text cut at every character still ends, and loses nothing but the blanks it cut at.
  const std::string longText(5000, 'x');
  std::string joined;
  for (const std::string& l : CutTextLines(longText, 1)) joined += l;
  EXPECT_EQ(joined, longText);
}

TEST(FramePattern, OnlyOneIntegerConversionFormatsAName) {
  const std::vector<std::pair<std::string, std::string>> good = {
      {"seq\\f%d.png", "seq\\f7.png"}, {"f%03d.png", "f007.png"}, {"f%i", "f7"},
      {"f%u", "f7"},                   {"100%%_%d", "100%_7"},    {"%2d", " 7"},
  };
  for (const auto& [pattern, name] : good) {
    EXPECT_TRUE(IsFramePattern(pattern)) << pattern;
    EXPECT_EQ(FrameName(pattern, 7), name) << pattern;
  }
  const std::vector<std::string> bad = {"plain.png", "%s.png", "%n", "%d%d", "%*d", "%x", "%ld", "%-3d",
                                        "%",         "f%",     "%5000d", "%d%s", "%.2d", "%%"};
  for (const std::string& pattern : bad) {
    EXPECT_FALSE(IsFramePattern(pattern)) << pattern;
    EXPECT_EQ(FrameName(pattern, 7), "") << pattern;
  }
  FrameSequence seq;
  EXPECT_EQ(seq.LoadFrames("%s%s%s%n"), 0);  // never formatted
  EXPECT_TRUE(seq.frames.empty());
}

}  // namespace
