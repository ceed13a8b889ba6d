/*
 * Splits a template into literal and conversion pieces, then writes each integer into its place.
 * The fit check and the formatter share one parser, so a text accepted for a count also formats
 * with that many values. Nothing is kept between calls.
 */
#include "match3/m3_templates.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kMaxWidthDigits = 2;

struct Conversion {
  bool left = false, plus = false, space = false, zero = false;
  int width = 0;
  bool isUnsigned = false;
};

// One piece of a template: literal text, or a conversion.
struct Piece {
  std::string literal;
  bool isConversion = false;
  Conversion conv;
};

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '0'; }

// Splits the template; false at anything but an acceptable conversion after a '%'.
bool Parse(std::string_view text, std::vector<Piece>* pieces, int* conversions) {
  *conversions = 0;
  std::string literal;
  // Empty literals are dropped, so "%d%d" gives just two pieces.
  auto flush = [&] {
    if (literal.empty()) return;
    pieces->push_back({literal, false, {}});
    literal.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      literal += text[i];
      continue;
    }
    ++i;
    if (i < text.size() && text[i] == '%') {
      literal += '%';
      continue;
    }
    Conversion c;
    for (; i < text.size() && IsFlag(text[i]); ++i) {
      c.left |= text[i] == '-';
      c.plus |= text[i] == '+';
      c.space |= text[i] == ' ';
      c.zero |= text[i] == '0';
    }
    int digits = 0;
    // Flags are consumed first, so in "%02d" the 0 is a flag and the width is 2, while "%100d"
    // fails at its third digit.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (++digits > kMaxWidthDigits) return false;
      c.width = c.width * 10 + (text[i] - '0');
    }
    if (i >= text.size()) return false;  // a lone '%' at the end
    const char type = text[i];
    if (type != 'd' && type != 'i' && type != 'u') return false;
    c.isUnsigned = type == 'u';
    flush();
    pieces->push_back({{}, true, c});
    ++*conversions;
  }
  flush();
  return true;
}

std::string FormatOne(const Conversion& c, int value) {
  std::string digits, sign;
  if (c.isUnsigned) {
    // The value wraps to 32 bits: -1 prints as 4294967295, and the plus and space flags add no
    // sign.
    digits = std::to_string(static_cast<uint32_t>(value));
  } else {
    // Widened before negating, because the smallest int has no positive counterpart in 32 bits.
    const int64_t v = value;
    digits = std::to_string(v < 0 ? -v : v);
    if (v < 0)
      sign = "-";
    else if (c.plus)
      sign = "+";
    else if (c.space)
      sign = " ";
  }
  const size_t len = sign.size() + digits.size();
  const size_t pad = c.width > 0 && static_cast<size_t>(c.width) > len ? c.width - len : 0;
  if (c.left) return sign + digits + std::string(pad, ' ');
  // Zeros go between sign and digits, so -5 under "%04d" gives "-005". Left alignment is tested
  // first and overrides the zero flag.
  if (c.zero) return sign + std::string(pad, '0') + digits;
  return std::string(pad, ' ') + sign + digits;
}

}  // namespace

bool M3TemplateFits(std::string_view text, int count) {
  std::vector<Piece> pieces;
  int n = 0;
  return Parse(text, &pieces, &n) && n == count;
}

std::string M3PickTemplate(const char* text, std::string_view fallback, int count) {
  if (text && M3TemplateFits(text, count)) return text;
  return std::string(fallback);
}

std::string M3FormatNumbers(std::string_view tmpl, std::initializer_list<int> values, size_t capacity) {
  std::vector<Piece> pieces;
  int n = 0;
  // Equal counts also keep the next pointer inside values in the loop below.
  if (!Parse(tmpl, &pieces, &n) || n != static_cast<int>(values.size())) return {};
  std::string out;
  const int* next = values.begin();
  for (const Piece& p : pieces) out += p.isConversion ? FormatOne(p.conv, *next++) : p.literal;
  // One byte stays free for the terminator; a capacity of 0 means no limit.
  if (capacity > 0 && out.size() > capacity - 1) out.resize(capacity - 1);
  return out;
}
