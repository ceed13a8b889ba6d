#pragma once
// The game's texts by their English wording: translation, a picture that stands in for the text, and
// layout values, read from "strings.xml".
#include <map>
#include <string>

class CStringTable {
 public:
  // Empties the table and reads "strings.xml"; a missing or broken file leaves it empty. Elements
  // without "en" are skipped; of two with one "en" the first stays.
  void Load();
  // The entry's translation (even an empty one) when the text is in the table, else text itself.
  const char* Translate(const char* text) const;
  // With a non-empty translation: replaces *text by it, stores scale and line spacing, true.
  bool GetTextLayout(const char** text, double* scale, int* lineSpace) const;
  // For a text in the table: stores dx and dy and returns the picture's name (maybe empty); else null.
  const char* GetPicture(const char* text, int* dx, int* dy) const;
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::string tr;
    std::string png;
    double scale = 0;
    int lineSpace = 0;
    int dx = 0;
    int dy = 0;
  };
  const Entry* Find(const char* text) const;

  std::map<std::string, Entry> entries_;  // byte-wise, case-sensitive keys
};

// The process-wide table; the program's entry creates and loads it before the engine starts.
extern CStringTable* g_stringTable;
