// A trunk's content description: "Coin=1 x=3 y=4 Item=2 x=5-7 y=2 Need=x=1 y=1 ..." read into records.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "match3/m3.h"
#include "match3/m3_grid.h"
#include "match3/pieces/m3_coin_item.h"
#include "match3/pieces/m3_trunk_item.h"

namespace {

constexpr std::string_view kKeys[kM3TrunkKeys] = {"Coin=", "Key=",  "Drop=",   "Fire=", "Need=", "Bonus=",
                                                  "Item=", "Stone=", "Button=", "Bomb=", "Box=",  "Zhuk="};

// Keys whose value character is read as the piece's number; the others take any character, or none.
bool TakesDigit(int key) {
  return key != kM3TrunkKey && key != kM3TrunkDrop && key != kM3TrunkFire && key != kM3TrunkNeed &&
         key != kM3TrunkBonus;
}

// The decimal number at `pos` (an optional sign, then digits; 0 without digits), and the position after
// it. Long numbers stop growing once they are far outside the board.
int ReadNumber(std::string_view s, size_t* pos) {
  size_t i = *pos;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = std::min(n * 10 + (s[i] - '0'), 1000000LL);
  *pos = i;
  return static_cast<int>(negative ? -n : n);
}

// "name=" a number, then "-" and a second number or the first again, searched from `pos`; false when
// "name=" is missing. `pos` moves past the part.
bool ReadRange(std::string_view s, std::string_view name, size_t* pos, int* lo, int* hi) {
  const size_t at = s.find(name, *pos);
  if (at == std::string_view::npos) return false;
  size_t i = at + name.size();
  *lo = *hi = ReadNumber(s, &i);
  if (i < s.size() && s[i] == '-') {
    ++i;
    *hi = ReadNumber(s, &i);
  }
  *pos = i;
  return true;
}

bool InBoard(int lo, int hi, int last) { return lo >= 0 && hi >= 0 && lo <= last && hi <= last; }

}  // namespace

void CM3TrunkItem::ParseDescription(std::string text) {
  if (text.empty()) {
    hasContent = false;
    return;
  }
  hasContent = true;
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  const std::string_view s = text;
  size_t cursor = 0;
  // Where each key next occurs at or after the cursor (npos: nowhere). A key is searched again only
  // once the cursor has passed it, so a long text is read in one sweep per key, not one per entry.
  size_t next[kM3TrunkKeys];
  for (int k = 0; k < kM3TrunkKeys; ++k) next[k] = s.find(kKeys[k]);
  while (cursor < s.size()) {
    // The key nearest to the cursor.
    int key = -1;
    size_t keyAt = std::string_view::npos;
    for (int k = 0; k < kM3TrunkKeys; ++k) {
      if (next[k] < cursor) next[k] = s.find(kKeys[k], cursor);
      if (next[k] < keyAt) {
        keyAt = next[k];
        key = k;
      }
    }
    if (key < 0) return;
    size_t pos = keyAt + kKeys[key].size();
    const char value = pos < s.size() ? s[pos] : '\0';
    int x1, x2, y1, y2;
    if (!ReadRange(s, "x=", &pos, &x1, &x2) || !ReadRange(s, "y=", &pos, &y1, &y2)) return;
    cursor = pos;
    // Only the ten digits are a piece's number; an entry with another character there is left out.
    if (TakesDigit(key) && (value < '0' || value > '9')) continue;
    if (!InBoard(x1, x2, kM3Columns - 1) || !InBoard(y1, y2, kM3Rows - 1)) continue;
    if (key == kM3TrunkNeed) {
      // A range names only its first cell; a cell named again adds nothing, so the list stays within
      // one board's worth however long the text.
      const std::pair<int32_t, int32_t> cell{x1, y1};
      if (std::find(neededCells.begin(), neededCells.end(), cell) == neededCells.end())
        neededCells.push_back(cell);
      continue;
    }
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (!AddContent(key, value - '0', x, y)) return;
  }
}

bool CM3TrunkItem::AddContent(int key, int digit, int x, int y) {
  if (content.size() >= kMaxContent) return false;
  TrunkContent c;
  c.targetX = x;
  c.targetY = y;
  switch (key) {
    case kM3TrunkCoin:
      c.coinVariant = digit;
      // Only coins that will land count: value 0 names none, and a right half joins a left one.
      if (digit >= kM3CoinPlain && digit <= kM3CoinWithBug && digit != kM3CoinRight)
        if (CM3* board = CM3::Current()) ++board->levelCoinTotal;
      break;
    case kM3TrunkKey: c.key = 1; break;
    case kM3TrunkDrop: c.drop = 1; break;
    case kM3TrunkFire: c.fire = 1; break;
    case kM3TrunkBonus: c.bonus = 1; break;
    case kM3TrunkItem: c.itemColour = digit; break;
    case kM3TrunkStone: c.stoneValue = digit; break;
    case kM3TrunkButton: c.bombButtonGroup = digit; break;
    case kM3TrunkBomb: c.bombGroup = digit; break;
    case kM3TrunkBox: c.boxValue = digit == 0 ? 5 : digit; break;
    case kM3TrunkZhuk: c.beetleKind = digit; break;
    default: return true;  // no piece to hold
  }
  content.push_back(std::move(c));
  return true;
}
