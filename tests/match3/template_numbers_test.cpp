// Number templates from dialog texts: only the conversions the numbers need are accepted, anything else
// gives way to the built-in template, and formatting never reads past the numbers it was given.
#include <gtest/gtest.h>

#include <string>

#include "match3/m3_templates.h"

namespace {

struct FitCase {
  const char* text;
  int count;
  bool fits;
};

TEST(NumberTemplate, AcceptsExactlyTheConversionsTheNumbersNeed) {
  const FitCase cases[] = {
      {"%d", 1, true},
      {"Coins: %d", 1, true},
      {"%i and %u", 2, true},
      {"%d:%02d / %d:%02d", 4, true},
      {"%-5d|%+d|% d|%05d", 4, true},
      {"100%% done: %d", 1, true},
      {"no numbers", 0, true},
      {"%d", 2, false},        // too few conversions
      {"%d%d%d", 1, false},    // too many
      {"%s", 1, false},        // a string conversion
      {"%n", 1, false},        // a write through the argument list
      {"%999999d", 1, false},  // an absurd width
      {"%100d", 1, false},
      {"%", 0, false},         // a lone percent sign
      {"%d %", 1, false},
      {"%.3d", 1, false},      // precision
      {"%ld", 1, false},       // length modifiers
      {"%x", 1, false},
      {"%#d", 1, false},
      {"%*d", 1, false},
      {"%1$d", 1, false},
  };
  for (const FitCase& c : cases) EXPECT_EQ(M3TemplateFits(c.text, c.count), c.fits) << c.text;
}

TEST(NumberTemplate, ABadOrMissingTextGivesWayToTheBuiltInOne) {
  EXPECT_EQ(M3PickTemplate("Moves %d of %d", "%d / %d", 2), "Moves %d of %d");
  for (const char* bad : {"%s / %s", "%n%n", "%d", "%d%d%d", "%999999d %d", "%"})
    EXPECT_EQ(M3PickTemplate(bad, "%d / %d", 2), "%d / %d") << bad;
  EXPECT_EQ(M3PickTemplate(nullptr, "%d", 1), "%d");
}

TEST(NumberTemplate, WritesEachNumberWithItsFlagsAndWidth) {
  EXPECT_EQ(M3FormatNumbers("%d:%02d / %d:%02d", {1, 5, 2, 40}), "1:05 / 2:40");
  EXPECT_EQ(M3FormatNumbers("[%4d][%-4d][%+d][% d][%04d]", {7, 7, 7, 7, -7}), "[   7][7   ][+7][ 7][-007]");
  EXPECT_EQ(M3FormatNumbers("%u%%", {-1}), "4294967295%");
  EXPECT_EQ(M3FormatNumbers("%i", {-2147483647 - 1}), "-2147483648");
  EXPECT_EQ(M3FormatNumbers("- %d", {0}), "- 0");
}

TEST(NumberTemplate, ATemplateThatDoesNotFitItsNumbersFormatsNothing) {
  EXPECT_EQ(M3FormatNumbers("%s", {1}), "");
  EXPECT_EQ(M3FormatNumbers("%d%d%d", {1}), "");
  EXPECT_EQ(M3FormatNumbers("%d", {1, 2}), "");
}

TEST(NumberTemplate, TheResultIsCutToTheTextBuffer) {
  const std::string longText(3000, 'x');
  EXPECT_EQ(M3FormatNumbers(longText + "%d", {5}).size(), kM3TextCapacity - 1);
  EXPECT_EQ(M3FormatNumbers("%99d", {1}, 10), std::string(9, ' '));
}

}  // namespace
