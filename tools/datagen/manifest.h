#pragma once
// The generator's manifests: line-based text, one entry per line.
//   kind name key=value key="value with blanks" ...
// Blank lines and lines whose first non-blank character is '#' are skipped.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace datagen {

struct Entry {
  std::string kind;
  std::string name;
  std::map<std::string, std::string> attrs;
  std::string where;  // "file:line", for messages
};

// Parses one manifest's text. On a malformed line returns false and sets *error ("file:line: why").
bool ParseManifest(const std::string& text, const std::string& fileLabel, std::vector<Entry>* out,
                   std::string* error);

// Typed access to an entry's attributes. Each getter returns false and sets *error when the value is
// present but malformed; an absent attribute leaves *value unchanged and returns true.
class Attrs {
 public:
  explicit Attrs(const Entry& e) : e_(e) {}
  bool Has(const std::string& key) const { return e_.attrs.count(key) != 0; }
  bool Str(const std::string& key, std::string* value) const;
  bool Int(const std::string& key, int lo, int hi, int* value, std::string* error) const;
  bool Double(const std::string& key, double lo, double hi, double* value, std::string* error) const;
  bool Size(const std::string& key, int* w, int* h, std::string* error) const;       // "WxH"
  bool Colour(const std::string& key, uint32_t* argb, std::string* error) const;     // #AARRGGBB / #RRGGBB
  // Fails when the entry has an attribute that is not in `known`.
  bool OnlyKnown(const std::vector<std::string>& known, std::string* error) const;

 private:
  std::string Fail(const std::string& key, const std::string& why) const;
  const Entry& e_;
};

}  // namespace datagen
