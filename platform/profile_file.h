#pragma once
// An INI file read and written the way the system's profile-string functions treat one: "[section]"
// lines, "key=value" lines, names without regard to ASCII case, the first match winning.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

class ProfileFile {
 public:
  // Larger files are treated as unreadable (defaults on read, refused on write).
  static constexpr size_t kMaxFileBytes = 4u << 20;

  explicit ProfileFile(std::string path);
  const std::string& Path() const { return path_; }

  // False when the file exists but cannot be read or is too large (every value then reads as its
  // default and nothing can be written).
  bool Readable() const;

  // The value's leading decimal digits (clamped to INT_MAX); 0 when it has none or is negative; def when
  // the file, section or key is missing or the value is empty.
  int GetInt(std::string_view section, std::string_view key, int def) const;
  // The value, trimmed, one pair of surrounding double quotes removed, cut to maxChars; def (cut the
  // same way) when missing.
  std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                        size_t maxChars) const;
  // Sets key=value: replaces the key's line, or adds it after the last key of its section, or appends
  // the section. Line ends and encoding of the file are kept; a value with blanks at either end or in
  // quotes is written quoted so it reads back the same. False when the file cannot be read or
  // written, would grow too large to be read again, or a name or the value would not read back (line
  // breaks, '=' in a key, ']' in a section).
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::string path_;
};

}  // namespace plat
