#include "app/help_links.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "engine/qor.h"

namespace {
constexpr size_t kRowChars = 511;
constexpr size_t kMaxLinkLength = 2000;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

HelpLinks& GetHelpLinks() {
  static HelpLinks links;
  return links;
}

bool IsWebLink(std::string_view row) {
  // A row is handed to the system's URL opener: anything but a plain web address could start a
  // program or open a local file.
  if (row.empty() || row.size() > kMaxLinkLength) return false;
  for (char c : row) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 32 || u == 127) return false;
  }
  const size_t start = StartsWithNoCase(row, "https://") ? 8 : StartsWithNoCase(row, "http://") ? 7 : 0;
  return start != 0 && row.size() > start;
}

void ParseHelpLinks(std::string_view text, HelpLinks* links) {
  *links = HelpLinks{};
  links->loaded = true;
  size_t pos = 0;
  for (size_t row = 0; row < links->rows.size() && pos < text.size(); ++row) {
    // A line is read as a 512-byte buffer would take it: up to 511 characters or through its line
    // feed, whichever comes first.
    const size_t end = std::min(text.size(), pos + kRowChars);
    size_t lf = text.find('\n', pos);
    std::string_view line;
    if (lf != std::string_view::npos && lf < end) {
      line = text.substr(pos, lf - pos);
      pos = lf + 1;
    } else {
      line = text.substr(pos, end - pos);
      pos = end;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "NULL" || !IsWebLink(line)) continue;
    links->rows[row] = std::string(line);
    ++links->count;
  }
}

void LoadHelpLinks() {
  HelpLinks& links = GetHelpLinks();
  if (links.loaded) return;
  std::string text;
  if (g_qor) {
    const std::string path = g_qor->Resource_MakePath("links.txt");
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "r"), &std::fclose);
    if (f) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0 && text.size() < (1u << 20)) text.append(buf, n);
    }
  }
  ParseHelpLinks(text, &links);
}
