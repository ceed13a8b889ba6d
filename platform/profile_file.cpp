/*
 * Reads and edits an INI file without keeping its contents between calls: every read or write
 * loads the file afresh into a local Lines. Load splits it into stored lines and a parallel 8-bit
 * view, Find searches the view, and the index it gives is then used on the stored lines, so both
 * vectors must keep the same length and order. A write changes only the stored lines, then puts
 * the byte order mark and line ends back and hands the whole result to one atomic file write.
 */
#include "platform/profile_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/fs.h"
#include "platform/text.h"

namespace plat {
namespace {

// Only Utf16Le lines are converted for reading. Utf8Bom differs from Bytes just by the three-byte
// mark, which is taken off on loading and put back on writing.
enum class Encoding { Bytes, Utf8Bom, Utf16Le };

// The file as lines: `raw` as stored (without line ends), `text` the 8-bit view the rules read.
struct Lines {
  Encoding enc = Encoding::Bytes;
  // One CRLF anywhere sets this, and WriteString then ends every line with CRLF, so a file with
  // mixed line ends comes out uniform.
  bool crlf = false;
  std::vector<std::string> raw;
  std::vector<std::string> text;
};

constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(kBlanks);
  // An empty or all-blank input ends here; the subtraction below needs at least one other
  // character.
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

std::string_view Unquote(std::string_view s) {
  // The size test keeps a lone quote from counting as both ends. Only one pair goes: ""a"" becomes
  // "a".
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// UTF-16LE code units of one line to the 8-bit code page ('?' for what it lacks).
std::string Utf16ToText(std::string_view units) {
  std::string out;
  for (size_t i = 0; i + 1 < units.size(); i += 2) {
    char32_t u = static_cast<uint8_t>(units[i]) | (static_cast<uint8_t>(units[i + 1]) << 8);
    if (u >= 0xD800 && u <= 0xDFFF) {
      // Pairs name characters above the basic plane, none of which the code page has.
      if (u <= 0xDBFF && i + 3 < units.size()) {
        const char32_t lo = static_cast<uint8_t>(units[i + 2]) | (static_cast<uint8_t>(units[i + 3]) << 8);
        // A valid pair is consumed whole and gives one '?'; a surrogate without its partner also
        // gives one, but the unit after it is still read on its own.
        if (lo >= 0xDC00 && lo <= 0xDFFF) i += 2;
      }
      out.push_back('?');
      continue;
    }
    const int b = text::CodePointToCp1252(u);
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

std::string TextToUtf16(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // Every code point of this code page fits in 16 bits, so one unit per byte is enough and no
    // surrogates arise.
    const char32_t cp = text::Cp1252ToCodePoint(static_cast<unsigned char>(c));
    out.push_back(static_cast<char>(cp & 0xFF));
    out.push_back(static_cast<char>(cp >> 8));
  }
  return out;
}

// Splits the file into lines. Returns false when it exists but cannot be read or is too large; a
// missing file gives no lines.
bool Load(const std::string& path, Lines* lines) {
  struct stat st;
  // A missing file succeeds with no lines, which lets WriteString create it. Other failures, such
  // as a denied directory, return false so that nothing is written over a file that could not be
  // looked at.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  std::vector<uint8_t> bytes;
  if (!fs::ReadWholeFile(path, &bytes, nullptr, ProfileFile::kMaxFileBytes)) return false;
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  if (all.size() >= 2 && all[0] == '\xFF' && all[1] == '\xFE') {
    lines->enc = Encoding::Utf16Le;
    // Clearing the lowest bit drops an odd last byte: 7 bytes after the mark leave a body of 6,
    // three whole units.
    const std::string_view body = all.substr(2, (all.size() - 2) & ~size_t{1});
    size_t start = 0;
    for (size_t i = 0; i + 1 < body.size(); i += 2) {
      // Both bytes are compared, at even offsets only, because 0x0A can also be one half of an
      // unrelated character.
      if (body[i] != '\n' || body[i + 1] != '\0') continue;
      size_t end = i;
      // The bound keeps the look back for a carriage return inside the current line.
      if (end >= start + 2 && body[end - 2] == '\r' && body[end - 1] == '\0') {
        end -= 2;
        lines->crlf = true;
      }
      lines->raw.emplace_back(body.substr(start, end - start));
      start = i + 2;
    }
    // The last line may lack a line end; a file that does end with one gets no extra empty line.
    if (start < body.size()) lines->raw.emplace_back(body.substr(start));
    for (const std::string& r : lines->raw) lines->text.push_back(Utf16ToText(r));
    return true;
  }

  std::string_view body = all;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") {
    lines->enc = Encoding::Utf8Bom;
    body.remove_prefix(3);
  }
  size_t start = 0;
  while (start < body.size()) {
    size_t nl = body.find('\n', start);
    const bool last = nl == std::string_view::npos;
    if (last) nl = body.size();
    size_t end = nl;
    if (!last && end > start && body[end - 1] == '\r') {
      --end;
      lines->crlf = true;
    }
    lines->raw.emplace_back(body.substr(start, end - start));
    // For an unended last line nl is the body size, so start moves past it and the loop stops.
    start = nl + 1;
  }
  lines->text = lines->raw;
  return true;
}

// Where a key is, and where a new one of its section would go.
struct Place {
  long header = -1;   // the first line naming the section
  long lastKey = -1;  // the last key line of that first section
  long key = -1;      // the first line of the key in any section of that name
  // Points into the text passed to Find, so it is valid only while those strings live unchanged.
  std::string_view value;
};

Place Find(const std::vector<std::string>& text, std::string_view section, std::string_view key) {
  Place p;
  bool inSection = false, inFirst = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view t = Trim(text[i]);
    if (!t.empty() && t.front() == '[') {
      const size_t close = t.find(']');
      // A header without ']' is accepted and its name runs to the end of the line. For "[ Main ]"
      // close is 7, the six characters after '[' are taken, and trimming leaves "Main".
      const std::string_view name = Trim(t.substr(1, close == std::string_view::npos ? t.npos : close - 1));
      inSection = text::EqualsNoCaseAscii(name, section);
      // Sections may repeat. Keys are looked up in all of them, but header and lastKey describe
      // the first one only, which is where a new key goes.
      inFirst = inSection && p.header < 0;
      if (inFirst) p.header = static_cast<long>(i);
      continue;
    }
    if (!inSection) continue;
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) continue;
    if (inFirst) p.lastKey = static_cast<long>(i);
    if (p.key < 0 && text::EqualsNoCaseAscii(Trim(t.substr(0, eq)), key)) {
      p.key = static_cast<long>(i);
      // Trimming comes before unquoting, so blanks outside the quotes go and blanks inside them
      // stay.
      p.value = Unquote(Trim(t.substr(eq + 1)));
    }
  }
  return p;
}

bool HasLineBreakOrNul(std::string_view s) {
  // The explicit length is needed: built from the bare literal, the view would end before the NUL.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

bool ProfileFile::Readable() const {
  Lines lines;
  return Load(path_, &lines);
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int def) const {
  Lines lines;
  if (!Load(path_, &lines)) return def;
  const Place p = Find(lines.text, section, key);
  if (p.key < 0 || p.value.empty()) return def;
  std::string_view v = p.value;
  bool negative = false;
  if (v.front() == '-' || v.front() == '+') {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  int64_t n = 0;
  bool digits = false;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    digits = true;
    // Clamping at each digit, not after the loop, keeps n * 10 within 64 bits however long the
    // number is; 99999999999 ends as 2147483647.
    n = std::min<int64_t>(n * 10 + (c - '0'), INT_MAX);
  }
  if (!digits || negative) return 0;
  return static_cast<int>(n);
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view def,
                                   size_t maxChars) const {
  Lines lines;
  std::string_view v = def;
  if (Load(path_, &lines)) {
    const Place p = Find(lines.text, section, key);
    if (p.key >= 0) v = p.value;
  }
  // The copy is made while lines is still alive, since v may point into its text.
  return std::string(v.substr(0, maxChars));
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // These tests mirror Find: it trims names, takes a leading '[' as a header and ends the key at
  // the first '=', so a name breaking them could never be found again.
  if (key.empty() || Trim(key) != key || key.front() == '[' || key.find('=') != key.npos ||
      HasLineBreakOrNul(key) || HasLineBreakOrNul(section) || HasLineBreakOrNul(value) ||
      section.find(']') != section.npos || Trim(section) != section)
    return false;
  Lines lines;
  if (!Load(path_, &lines)) return false;

  // Blanks at either end, or quotes around it, would be lost on reading back: quote the value.
  std::string line(key);
  line += '=';
  // The value "a" with its quotes is stored as ""a"", and Find takes off only the outer pair.
  if (Trim(value) != value || Unquote(value) != value) {
    line += '"';
    line += value;
    line += '"';
  } else {
    line += value;
  }

  const Place p = Find(lines.text, section, key);
  std::vector<std::string> added;
  size_t at;
  if (p.key >= 0) {
    at = static_cast<size_t>(p.key);
    // Erasing the old line and inserting at the same index replaces it in place, in whichever
    // section of that name Find met it first.
    lines.raw.erase(lines.raw.begin() + p.key);
    added.push_back(line);
  } else if (p.header >= 0) {
    // With the header at 4 and the last key at 6 the new line goes to 7, ahead of any blank lines
    // that close the section; without keys it goes to 5.
    at = static_cast<size_t>((p.lastKey >= 0 ? p.lastKey : p.header) + 1);
    added.push_back(line);
  } else {
    at = lines.raw.size();
    added.push_back("[" + std::string(section) + "]");
    added.push_back(line);
  }
  // Only new lines are encoded. The others keep their stored bytes, so characters the code page
  // lacks survive an edit.
  for (std::string& a : added)
    if (lines.enc == Encoding::Utf16Le) a = TextToUtf16(a);
  lines.raw.insert(lines.raw.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());

  std::string out;
  std::string eol = lines.crlf ? "\r\n" : "\n";
  if (lines.enc == Encoding::Utf8Bom) out = "\xEF\xBB\xBF";
  if (lines.enc == Encoding::Utf16Le) {
    out = "\xFF\xFE";
    eol = TextToUtf16(eol);
  }
  // The last line gets a line end too, even if it had none, so lines added later start on their
  // own.
  for (const std::string& r : lines.raw) {
    out += r;
    out += eol;
  }
  if (out.size() > kMaxFileBytes) return false;
  return fs::WriteFileAtomic(path_, out);
}

}  // namespace plat
