/*
 * Checks the conversions between code page 1252 and UTF-8, and the ASCII-only case comparison,
 * against exact results. Whole strings turn what cannot be mapped or decoded into question marks,
 * while the single-character lookup reports 0 for it and for an empty string.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

using plat::text::Cp1252ToUtf8;
using plat::text::Utf8CharToCp1252;
using plat::text::Utf8ToCp1252;

// Five byte values, 0x81 among them, have no character in code page 1252. They still need a UTF-8
// form of their own, or the string would not come back whole.
TEST(Text, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Text, KnownCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20ac");
  EXPECT_EQ(Cp1252ToUtf8("\x93quote\x94"), "\u201cquote\u201d");
  EXPECT_EQ(Cp1252ToUtf8("caf\xE9"), "caf\u00e9");
  EXPECT_EQ(Cp1252ToUtf8("\x9F"), "\u0178");
  EXPECT_EQ(Utf8ToCp1252("\u2122 \u0161"), "\x99 \x9A");
}

TEST(Text, UnmappableAndInvalidBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* want;
  } cases[] = {
      {"\u65e5\u672c", "??"},        // not in the code page
      {"\U0001F600!", "?!"},         // above the basic plane
      {"a\xFFz", "a?z"},             // never valid
      {"\xC3", "?"},                 // cut short
      {"\xC3(", "?("},               // bad continuation
      {"\xC0\xAF", "??"},            // overlong
      {"\xED\xA0\x80", "???"},       // a surrogate
      {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
      {"\u0080", "?"},               // a C1 control the code page gives to the euro
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.want) << c.utf8;
}

TEST(Text, FirstCharacter) {
  EXPECT_EQ(Utf8CharToCp1252("A"), 'A');
  EXPECT_EQ(Utf8CharToCp1252("\u00e9x"), 0xE9);
  EXPECT_EQ(Utf8CharToCp1252("\u20ac"), 0x80);
  EXPECT_EQ(Utf8CharToCp1252(""), 0);
  EXPECT_EQ(Utf8CharToCp1252("\u65e5"), 0);
  EXPECT_EQ(Utf8CharToCp1252("\xC3"), 0);
}

TEST(Text, AsciiCaseFold) {
  EXPECT_TRUE(plat::text::EqualsNoCaseAscii("Data/File.TXT", "data/file.txt"));
  EXPECT_FALSE(plat::text::EqualsNoCaseAscii("a", "ab"));
  EXPECT_FALSE(plat::text::EqualsNoCaseAscii("\xC9", "\xE9"));  // ASCII only
  EXPECT_FALSE(plat::text::EqualsNoCaseAscii("[", "{"));
}

}  // namespace
