// Text and XML files: every XML reader of the program comes through here.
#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <new>

#include "engine/qor.h"
#include "media/resource_manager.h"

namespace {

// Whether the elements nest at most `limit` deep. TinyXML parses nested elements recursively, so a
// deeply nested file would exhaust the stack; this scan follows its tokens (comments, CDATA, other "<!"
// and "<?" nodes, quoted attribute values) and never counts less depth than it would recurse through.
bool NestingWithin(const std::string& s, int limit) {
  const size_t n = s.size();
  auto startsWith = [&](size_t at, const char* p) { return s.compare(at, std::strlen(p), p) == 0; };
  auto skipPast = [&](size_t from, const char* end) {
    const size_t k = s.find(end, from);
    return k == std::string::npos ? n : k + std::strlen(end);
  };
  int depth = 0;
  size_t i = 0;
  while (i < n) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    if (startsWith(i, "<!--")) {
      i = skipPast(i + 4, "-->");
      continue;
    }
    if (startsWith(i, "<![CDATA[")) {
      i = skipPast(i + 9, "]]>");
      continue;
    }
    if (startsWith(i, "</")) {
      if (depth > 0) --depth;
      i = skipPast(i + 2, ">");
      continue;
    }
    const unsigned char next = i + 1 < n ? static_cast<unsigned char>(s[i + 1]) : 0;
    const bool element = next >= 127 || std::isalpha(next) || next == '_';
    if (!element) {  // declarations, DOCTYPE and unknown nodes end at the first '>'
      i = skipPast(i + 1, ">");
      continue;
    }
    // A start tag, up to its '>' outside quoted values.
    ++i;
    bool afterEquals = false, ended = false, selfClosing = false;
    char prev = 0;
    while (i < n) {
      const char c = s[i];
      if (c == '>') {
        selfClosing = prev == '/';
        ended = true;
        ++i;
        break;
      }
      if (afterEquals && (c == '"' || c == '\'')) {
        const size_t k = s.find(c, i + 1);
        i = k == std::string::npos ? n : k + 1;
        afterEquals = false;
        prev = c;
        continue;
      }
      if (c == '=')
        afterEquals = true;
      else if (!std::isspace(static_cast<unsigned char>(c)))
        afterEquals = false;
      prev = c;
      ++i;
    }
    if (!ended) break;
    if (!selfClosing && ++depth > limit) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> CResourceManager::LoadTextFile(const char* name) {
  if (!name || !g_qor) return std::nullopt;
  uint32_t size = 0;
  void* data = g_qor->Resource_Load(name, &size);
  if (!data) return std::nullopt;
  std::optional<std::string> text;
  try {
    text.emplace(static_cast<const char*>(data), size);
  } catch (const std::bad_alloc&) {
    text.reset();
  }
  g_qor->Resource_Free(data);
  return text;
}

bool CResourceManager::ParseXml(const std::string& text, TiXmlDocument* doc) {
  if (!doc || !NestingWithin(text, kMaxXmlDepth)) return false;
  doc->Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  return !doc->Error();
}

bool CResourceManager::LoadXml(const char* name, TiXmlDocument* doc) {
  const std::optional<std::string> text = LoadTextFile(name);
  return text && ParseXml(*text, doc);
}
