#pragma once
// Text conversions between UTF-8 (SDL, file names) and the 8-bit code page the fonts and the game's
// strings use, plus ASCII case folding for names.
#include <string>
#include <string_view>

namespace plat::text {

// The 8-bit code page: Windows-1252. Its five unassigned bytes (0x81 0x8D 0x8F 0x90 0x9D) pass through
// as the C1 controls of the same number, so every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters the code page lacks and bytes that are not valid UTF-8 each become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// The 8-bit code of the first character; 0 when there is none, it is not valid UTF-8, or the code page
// lacks it.
int Utf8CharToCp1252(std::string_view utf8);
// One character each way; CodePointToCp1252 gives -1 when the code page lacks it.
char32_t Cp1252ToCodePoint(unsigned char byte);
int CodePointToCp1252(char32_t cp);

inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

}  // namespace plat::text
