#pragma once
// The fixed order of match-3 levels and mini-games, read from "level\levels.xml".
#include <array>
#include <cstdint>
#include <string>

class TiXmlDocument;

// Kind of one sequence entry, as the element names of levels.xml give it.
enum class LevelKind : int32_t { Level = 0, Solitaire = 1, Mahjong = 2, Hog = 3, Ftd = 4 };

struct CLevelSequenceEntry {
  LevelKind kind = LevelKind::Level;
  int32_t number = 0;        // Level: its ordinal; other kinds: the element's number
  int32_t fileNumber = 0;    // Level: the number of its level file; else 0
  int32_t levelOrdinal = 0;  // Level: the ordinal; else 0
};

class CLevelSequence {
 public:
  static constexpr int kMaxEntries = 200;

  // Reads "level\levels.xml" through the resource road; false (sequence unchanged) when the file is
  // missing, does not parse or has no root element.
  bool Load();
  // The same from a parsed document.
  bool Read(const TiXmlDocument& doc);

  int Count() const { return count_; }
  // The entry at a 1-based position; the empty entry (Level, number 0) outside 1..Count().
  const CLevelSequenceEntry& At(int position) const;
  // The 1-based position of the first Level with that ordinal; 0 when none.
  int IndexOfLevel(int ordinal) const;

 private:
  std::array<CLevelSequenceEntry, kMaxEntries> entries_{};
  int count_ = 0;
};

// The leading decimal number of a text (blanks and a sign allowed, saturated to 32 bits); false with 0
// when the text does not start with one or is null.
bool LeadingInt(const char* text, int32_t* out);
