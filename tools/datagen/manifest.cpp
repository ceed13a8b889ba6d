/*
 * Turns manifest text into entries, then turns their attribute strings into checked values.
 * ParseManifest cuts the text into lines and Tokenize cuts a line into tokens; the first two
 * become kind and name, the rest are split into key and value. Attrs then reads one entry: its
 * typed getters look up a key, parse the whole string and write the result only once it has
 * passed, so a caller's default survives a missing or bad value. Errors carry the entry's file and
 * line.
 */
#include "tools/datagen/manifest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace datagen {
namespace {

// The carriage return counts as blank, so files with CRLF line ends parse the same.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into tokens; a double-quoted stretch keeps its blanks and loses its quotes.
bool Tokenize(const std::string& line, std::vector<std::string>* tokens, std::string* why) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string tok;
    while (i < line.size() && !IsBlank(line[i])) {
      // A quote may open in mid-token: label="a b" gives the single token label=a b. There is no
      // escape, so a value cannot contain a double quote.
      if (line[i] == '"') {
        const size_t end = line.find('"', i + 1);
        if (end == std::string::npos) {
          *why = "unterminated quote";
          return false;
        }
        tok.append(line, i + 1, end - i - 1);
        i = end + 1;
      } else {
        tok.push_back(line[i++]);
      }
    }
    tokens->push_back(tok);
  }
  return true;
}

}  // namespace

bool ParseManifest(const std::string& text, const std::string& fileLabel, std::vector<Entry>* out,
                   std::string* error) {
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    const std::string line = text.substr(pos, nl - pos);
    // When the last line has no newline this steps past the end, which stops the loop.
    pos = nl + 1;
    ++lineNo;
    const std::string where = fileLabel + ":" + std::to_string(lineNo);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;

    std::vector<std::string> tokens;
    std::string why;
    if (!Tokenize(line, &tokens, &why)) {
      *error = where + ": " + why;
      return false;
    }
    if (tokens.size() < 2) {
      *error = where + ": expected a kind and a name";
      return false;
    }
    Entry e;
    e.kind = tokens[0];
    e.name = tokens[1];
    e.where = where;
    for (size_t t = 2; t < tokens.size(); ++t) {
      const size_t eq = tokens[t].find('=');
      if (eq == std::string::npos || eq == 0) {
        *error = where + ": expected key=value, got '" + tokens[t] + "'";
        return false;
      }
      const std::string key = tokens[t].substr(0, eq);
      // Only the first '=' splits, so a=b=c gives key a and value b=c; emplace leaves an earlier
      // value alone and reports the repeat.
      if (!e.attrs.emplace(key, tokens[t].substr(eq + 1)).second) {
        *error = where + ": '" + key + "' given twice";
        return false;
      }
    }
    // Entries from lines before a malformed one stay in *out.
    out->push_back(std::move(e));
  }
  return true;
}

std::string Attrs::Fail(const std::string& key, const std::string& why) const {
  // at() throws on an absent key, so the getters call this only after finding it.
  return e_.where + ": " + key + "=" + e_.attrs.at(key) + ": " + why;
}

bool Attrs::Str(const std::string& key, std::string* value) const {
  auto it = e_.attrs.find(key);
  if (it != e_.attrs.end()) *value = it->second;
  return true;
}

bool Attrs::Int(const std::string& key, int lo, int hi, int* value, std::string* error) const {
  auto it = e_.attrs.find(key);
  if (it == e_.attrs.end()) return true;
  const std::string& s = it->second;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars takes no leading blank or '+', and a number too large for int also ends up here.
  if (ec != std::errc() || end != s.data() + s.size()) {
    *error = Fail(key, "not an integer");
    return false;
  }
  if (v < lo || v > hi) {
    *error = Fail(key, "outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return false;
  }
  *value = v;
  return true;
}

bool Attrs::Double(const std::string& key, double lo, double hi, double* value, std::string* error) const {
  auto it = e_.attrs.find(key);
  if (it == e_.attrs.end()) return true;
  const std::string& s = it->second;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // For an empty string strtod stops at the start, which is also the end, so emptiness needs its
  // own test.
  if (s.empty() || end != s.c_str() + s.size()) {
    *error = Fail(key, "not a number");
    return false;
  }
  // Written as a negation so that NaN, which strtod accepts, fails too.
  if (!(v >= lo && v <= hi)) {
    *error = Fail(key, "out of range");
    return false;
  }
  *value = v;
  return true;
}

bool Attrs::Size(const std::string& key, int* w, int* h, std::string* error) const {
  auto it = e_.attrs.find(key);
  if (it == e_.attrs.end()) return true;
  const std::string& s = it->second;
  const size_t x = s.find('x');
  int a = 0, b = 0;
  bool ok = x != std::string::npos;
  if (ok) {
    // Both numbers must use up their side of the first 'x': 64x32 passes, 64x32x1 fails because
    // the second number stops early.
    auto r1 = std::from_chars(s.data(), s.data() + x, a);
    auto r2 = std::from_chars(s.data() + x + 1, s.data() + s.size(), b);
    ok = r1.ec == std::errc() && r1.ptr == s.data() + x && r2.ec == std::errc() &&
         r2.ptr == s.data() + s.size();
  }
  if (!ok || a < 1 || b < 1 || a > 4096 || b > 4096) {
    *error = Fail(key, "expected WxH, each 1..4096");
    return false;
  }
  *w = a;
  *h = b;
  return true;
}

bool Attrs::Colour(const std::string& key, uint32_t* argb, std::string* error) const {
  auto it = e_.attrs.find(key);
  if (it == e_.attrs.end()) return true;
  const std::string& s = it->second;
  const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                       std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!shapeOk) {
    *error = Fail(key, "expected #AARRGGBB or #RRGGBB");
    return false;
  }
  uint32_t v = static_cast<uint32_t>(std::strtoul(s.c_str() + 1, nullptr, 16));
  // Six digits carry no alpha, so #102030 becomes the opaque 0xFF102030.
  if (s.size() == 7) v |= 0xFF000000u;
  *argb = v;
  return true;
}

bool Attrs::OnlyKnown(const std::vector<std::string>& known, std::string* error) const {
  for (const auto& [key, value] : e_.attrs) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      *error = e_.where + ": unknown attribute '" + key + "' for " + e_.kind;
      return false;
    }
  }
  return true;
}

}  // namespace datagen
