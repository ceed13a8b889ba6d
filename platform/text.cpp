/*
 * Converts between UTF-8 and Windows-1252 one character at a time, with Unicode code points as the
 * step between. Both directions use the same table for bytes 0x80-0x9F, so they stay inverse to
 * each other. The UTF-8 decoder also reports how far to move on, which lets a conversion continue
 * after bad input.
 */
#include "platform/text.h"

#include <cstdint>

namespace plat::text {
namespace {

// Windows-1252 bytes 0x80-0x9F; the rest of the upper half is Latin-1.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {  // the table holds nothing above the basic plane
    // For 0x20AC the three bytes are E2 82 AC: the top 4 bits, then 6, then 6.
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one character at s[i]; false for an invalid sequence (then *len is 1: skip one byte).
bool DecodeUtf8(std::string_view s, size_t i, char32_t* cp, size_t* len) {
  *len = 1;
  const uint8_t b0 = static_cast<uint8_t>(s[i]);
  if (b0 < 0x80) {
    *cp = b0;
    return true;
  }
  size_t n;
  char32_t v, min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, v = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, v = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, v = b0 & 0x07, min = 0x10000;
  } else {
    // Stray continuation bytes land here, as do C0 and C1, which could only begin overlong forms,
    // and F5 upward, which would exceed 0x10FFFF.
    return false;
  }
  // Checked before the loop so that a sequence cut off by the end of the text is never read past
  // it.
  if (s.size() - i < n) return false;
  for (size_t k = 1; k < n; ++k) {
    const uint8_t b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    v = (v << 6) | (b & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  *cp = v;
  *len = n;
  return true;
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b; }

int CodePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // Code points 0x80-0x9F are searched for here too, so 0x81 is found but 0x80, which the table
  // lacks, gives -1.
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == cp) return 0x80 + i;
  return -1;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(Cp1252ToCodePoint(static_cast<unsigned char>(c)), &out);
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    size_t len = 1;
    const int b = DecodeUtf8(utf8, i, &cp, &len) ? CodePointToCp1252(cp) : -1;
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
    // After an invalid sequence len is 1, so a cut-off E2 82 yields two '?', one per byte.
    i += len;
  }
  return out;
}

int Utf8CharToCp1252(std::string_view utf8) {
  if (utf8.empty()) return 0;
  char32_t cp = 0;
  size_t len = 1;
  if (!DecodeUtf8(utf8, 0, &cp, &len)) return 0;
  const int b = CodePointToCp1252(cp);
  return b < 0 ? 0 : b;
}

}  // namespace plat::text
