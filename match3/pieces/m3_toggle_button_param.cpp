// The ToggleParam text of a toggle button: its two cell lists and whether it is invisible. The whole
// text is read, however long; a list without a closing ">" runs to the end of the text, and holds at
// most kM3MaxToggleListCells cells.
#include <cstddef>

#include "match3/pieces/m3_toggle_button_item.h"

namespace {

// A decimal number at `at` (an optional sign, then digits; none reads as 0), as atoi reads one. Digits
// beyond what any grid position needs only keep the number out of range.
int ReadNumber(std::string_view s, size_t* at) {
  size_t i = *at;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (v < 1000000) v = v * 10 + (s[i] - '0');
  *at = i;
  return static_cast<int>(negative ? -v : v);
}

// "A" or "A-B" at `at`; B is A when no "-" follows.
void ReadRange(std::string_view s, size_t* at, int* lo, int* hi) {
  *lo = *hi = ReadNumber(s, at);
  if (*at < s.size() && s[*at] == '-') {
    ++*at;
    *hi = ReadNumber(s, at);
  }
}

bool InRange(int v, int count) { return v >= 0 && v < count; }

M3CellList ReadList(std::string_view list) {
  M3CellList cells;
  size_t at = 0;
  for (;;) {
    const size_t x = list.find("x=", at);
    if (x == std::string_view::npos) break;
    at = x + 2;
    int x1, x2;
    ReadRange(list, &at, &x1, &x2);
    const size_t y = list.find("y=", at);
    if (y == std::string_view::npos) break;
    at = y + 2;
    int y1, y2;
    ReadRange(list, &at, &y1, &y2);
    if (!InRange(x1, kM3Columns) || !InRange(x2, kM3Columns) || !InRange(y1, kM3Rows) ||
        !InRange(y2, kM3Rows))
      break;
    const size_t added = x1 <= x2 && y1 <= y2 ? static_cast<size_t>(x2 - x1 + 1) * (y2 - y1 + 1) : 0;
    if (cells.size() + added > kM3MaxToggleListCells) break;
    for (int cx = x1; cx <= x2; ++cx)
      for (int cy = y1; cy <= y2; ++cy) cells.emplace_back(cx, cy);
  }
  return cells;
}

// The list after `word`: from two characters after it up to the next ">", or to the end of the text.
M3CellList ListAfter(std::string_view text, std::string_view word) {
  const size_t w = text.find(word);
  if (w == std::string_view::npos) return {};
  const size_t start = w + word.size() + 2;
  if (start >= text.size()) return {};
  const size_t end = text.find('>', start);
  return ReadList(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace

M3ToggleLists M3ParseToggleParam(std::string_view text) {
  M3ToggleLists lists;
  lists.blocked = ListAfter(text, "Blocked");
  lists.unblocked = ListAfter(text, "Unblocked");
  lists.invisible = text.find("Invisible") != std::string_view::npos;
  return lists;
}
