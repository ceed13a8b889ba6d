/*
 * Walks the text once from the front, taking one line per round and moving p past what it took.
 */
#include "gui/pictures_set_text_lines.h"

std::vector<std::string> CutTextLines(const std::string& text, int line) {
  if (line <= 0 || text.empty()) return {text};
  std::vector<std::string> lines;
  const size_t len = text.size(), limit = static_cast<size_t>(line);
  size_t p = 0;
  while (p < len) {
    // The rest fits, so it is taken whole, blanks included; past this test text[p + limit] is a
    // valid index.
    if (p + limit >= len) {
      lines.push_back(text.substr(p));
      break;
    }
    // The search starts one past the limit, as a blank there still leaves a full line: "abc de"
    // with limit 3 gives "abc" and "de".
    size_t n = limit;
    while (n > 0 && text[p + n] != ' ') --n;
    if (n == 0) {
      // No blank within reach: cut hard and keep every character.
      lines.push_back(text.substr(p, limit));
      p += limit;
    } else {
      lines.push_back(text.substr(p, n));
      p += n + 1;
    }
  }
  return lines;
}
