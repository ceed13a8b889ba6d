/*
 * Reads the order of levels and mini-games from an XML document into a fixed array and answers
 * lookups in it. Load fetches the document and Read rebuilds the array from it, using LeadingInt
 * for the number attributes. Positions are 1-based for callers, one more than the array index.
 */
#include "shell/level_sequence.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <limits>

#include "media/resource_manager.h"

// Saturates instead of overflowing. The running value is held at 2147483648, one past the largest
// int32_t, because its negative is exactly the smallest one; a positive result is then brought
// down to 2147483647. Text after the digits is ignored, so "12a" gives 12.
bool LeadingInt(const char* text, int32_t* out) {
  *out = 0;
  if (!text) return false;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  int64_t v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    v = v * 10 + (*text - '0');
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) v = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
  *out = static_cast<int32_t>(v);
  return true;
}

bool CLevelSequence::Load() {
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml("level\\levels.xml", &doc)) return false;
  return Read(doc);
}

bool CLevelSequence::Read(const TiXmlDocument& doc) {
  // Checked before clearing, so a document without a root leaves the previous sequence in place.
  if (!doc.RootElement()) return false;
  entries_.fill(CLevelSequenceEntry{});
  count_ = 0;
  int32_t ordinal = 0;
  for (const TiXmlElement* levels = doc.FirstChildElement(); levels; levels = levels->NextSiblingElement()) {
    if (std::strcmp(levels->Value(), "Levels") != 0) continue;
    for (const TiXmlElement* e = levels->FirstChildElement(); e && count_ < kMaxEntries;
         e = e->NextSiblingElement()) {
      const char* name = e->Value();
      const char* number = e->Attribute("number");
      CLevelSequenceEntry entry;
      if (std::strcmp(name, "Level") == 0) {
        int32_t file = 0;
        LeadingInt(number, &file);
        // "L12" names file 12; a missing attribute names no file.
        if (file == 0 && number && *number) LeadingInt(number + 1, &file);
        ++ordinal;
        entry = {LevelKind::Level, ordinal, file, ordinal};
      } else {
        static constexpr const char* kNames[] = {"Solitaire", "Mahjong", "Hog", "Ftd"};
        int kind = 0;
        for (int k = 0; k < 4; ++k)
          if (std::strcmp(name, kNames[k]) == 0) kind = k + 1;
        int32_t n = 0;
        // An unknown element, or one without a non-zero number, is skipped without using up a
        // position.
        if (kind == 0 || !LeadingInt(number, &n) || n == 0) continue;
        entry = {static_cast<LevelKind>(kind), n, 0, 0};
      }
      entries_[count_++] = entry;
    }
  }
  return true;
}

const CLevelSequenceEntry& CLevelSequence::At(int position) const {
  static const CLevelSequenceEntry kEmpty{};
  if (position < 1 || position > count_) return kEmpty;
  return entries_[position - 1];
}

// Searches by level count, not by position: for a Level, a numbered Hog and another Level, ordinal
// 2 is found at position 3. Zero means no such level.
int CLevelSequence::IndexOfLevel(int ordinal) const {
  for (int i = 0; i < count_; ++i)
    if (entries_[i].kind == LevelKind::Level && entries_[i].levelOrdinal == ordinal) return i + 1;
  return 0;
}
