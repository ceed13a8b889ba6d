// The shipped match-3 levels and board layout, read from the built game with the game's XML reader:
// every level of the sequence can be played (limits, item types with their pictures, cells inside the
// grid, a goal that the item types can clear, no match the start position cannot re-roll away), and
// the layout names pictures that are shipped.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/shipped_files.h"
#include "media/resource_manager.h"
#include "media/resource_pack_format.h"
#include "platform/fs.h"

namespace mvtest {
namespace {

constexpr int kColumns = 21, kRows = 11, kMaxItemTypes = 10, kTileColours = 4;

using Shipped = std::function<bool(const std::string& name)>;

std::string GameFolder() {
  const char* dir = std::getenv("MV_GAME_DIR");
  std::string folder = dir && *dir ? dir : MV_BUILT_GAME_DIR;
  if (folder.back() != '/') folder += '/';
  return folder;
}

// The bytes of a shipped file: its pack entry, else the loose file of exactly that name.
std::optional<std::string> ShippedText(const std::string& game, const ShippedFiles& files,
                                       const std::string& name) {
  std::string rel = name;
  for (char& c : rel)
    if (c == '\\') c = '/';
  plat::fs::MappedFile file;
  if (const auto it = files.pack.find(name); it != files.pack.end()) {
    if (!file.Open(game + CResourcePack::kFileName)) return std::nullopt;
    std::string bytes(it->second.size, '\0');
    packfmt::Scramble(file.Data() + it->second.offset, reinterpret_cast<uint8_t*>(bytes.data()),
                      bytes.size());
    return bytes;
  }
  if (!files.loose.count(name) || !file.Open(game + rel)) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(file.Data()), file.Size());
}

int IntAttr(const TiXmlElement* el, const char* name, int absent = 0) {
  int v = absent;
  el->QueryIntAttribute(name, &v);
  return v;
}

// What keeps a level file from being played as meant, one line each; empty when it is sound. Counts
// the cells read into *cellCount when given.
std::vector<std::string> LevelProblems(const std::string& text, const Shipped& shipped,
                                       size_t* cellCount = nullptr) {
  std::vector<std::string> out;
  TiXmlDocument doc;
  if (!CResourceManager::ParseXml(text, &doc)) return {"does not parse"};
  // The board reads top-level Level elements only: a wrapper would leave it without cells.
  int levels = 0;
  for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement())
    levels += std::strcmp(el->Value(), "Level") == 0;
  const TiXmlElement* level = doc.FirstChildElement("Level");
  if (levels != 1) return {std::to_string(levels) + " top-level Level elements, not 1"};

  // The profile picks the mode, so either limit may apply; at 0 the level is over at once.
  for (const char* limit : {"TimeLimit", "MovesLimit"})
    if (IntAttr(level, limit) <= 0) out.push_back(std::string(limit) + " is not above 0");

  struct Type {
    bool picked = false, arrow = false;
    std::set<int> tiles;
  };
  std::vector<Type> types;
  int picked = 0;
  std::map<std::pair<int, int>, const TiXmlElement*> cells;
  for (const TiXmlElement* el = level->FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (std::strcmp(el->Value(), "Item") == 0) {
      const char* fname = el->Attribute("fname");
      if (!fname) {
        out.push_back("an Item without fname stops the read");
        break;
      }
      if (!shipped(std::string("graph\\m3\\") + fname + ".png"))
        out.push_back(std::string("item picture 'graph\\m3\\") + fname + ".png' is not shipped");
      if (types.size() == kMaxItemTypes) {
        out.push_back(std::string("Item '") + fname + "' is beyond the tenth and ignored");
        continue;
      }
      double chance = 1.0;
      el->QueryDoubleAttribute("chance", &chance);
      Type t{chance > 0, std::strcmp(fname, "fig_arrow") == 0, {}};
      for (int n = 1; n <= 10; ++n)
        if (const int c = IntAttr(el, ("remove_tile" + std::to_string(n)).c_str()); c > 0) t.tiles.insert(c);
      picked += t.picked;
      types.push_back(t);
    } else if (std::strcmp(el->Value(), "Line") == 0) {
      const int y = IntAttr(el, "num", -1);
      for (const TiXmlElement* c = el->FirstChildElement("Cell"); c; c = c->NextSiblingElement("Cell")) {
        const int x = IntAttr(c, "num", -1);
        const std::string at = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        if (x < 0 || x >= kColumns || y < 0 || y >= kRows)
          out.push_back(at + " is outside the grid");
        else if (!cells.emplace(std::pair(x, y), c).second)
          out.push_back(at + " is given twice");
      }
    }
  }
  if (picked < 4) out.push_back(std::to_string(picked) + " item types with a chance, fewer than 4");
  if (cells.empty()) out.push_back("no cells");
  if (cellCount) *cellCount = cells.size();

  // Fixed colours are never re-rolled, so three in a line would start the level with a match.
  auto fixed = [&](int x, int y) {
    const auto it = cells.find({x, y});
    return it == cells.end() ? 0 : IntAttr(it->second, "Item");
  };
  std::set<int> colours;
  bool goal = false;
  for (const auto& [xy, c] : cells) {
    const auto [x, y] = xy;
    const std::string at = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    const int item = IntAttr(c, "Item"), tile = IntAttr(c, "Tiles");
    if (item != 0 && (item < 1 || item > static_cast<int>(types.size())))
      out.push_back(at + ": Item " + std::to_string(item) + " names no item type");
    if (tile < 0 || tile > kTileColours)
      out.push_back(at + ": Tiles " + std::to_string(tile) + " is no colour");
    const bool tiled = tile >= 1 && tile <= kTileColours;
    if (tiled) colours.insert(tile);
    goal = goal || tiled || IntAttr(c, "Coin") != 0 || IntAttr(c, "Trunk") != 0;
    if (item >= 1 && item <= static_cast<int>(types.size())) {
      if (fixed(x + 1, y) == item && fixed(x + 2, y) == item)
        out.push_back(at + ": three fixed Items in a row");
      if (!types[item - 1].arrow && fixed(x, y + 1) == item && fixed(x, y + 2) == item)
        out.push_back(at + ": three fixed Items in a column");
    }
  }
  if (!goal) out.push_back("no tile, coin or trunk: the level is won at once");
  if (colours.size() > 2)
    out.push_back(std::to_string(colours.size()) + " tile colours; only two get counters");
  for (const int colour : colours) {
    bool cleared = false;
    for (const Type& t : types) cleared = cleared || (t.picked && t.tiles.count(colour));
    if (!cleared) out.push_back("no item type with a chance clears tile colour " + std::to_string(colour));
  }
  return out;
}

std::string Lines(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += "  " + p + "\n";
  return out;
}

class ShippedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> problems;
    files = ListShippedFiles(game, &problems);
    ASSERT_TRUE(files.hasPack) << game << " holds no built game";
  }
  std::optional<std::string> Text(const std::string& name) const { return ShippedText(game, files, name); }
  Shipped Has() const {
    return [this](const std::string& name) { return files.Has(name); };
  }

  std::string game = GameFolder();
  ShippedFiles files;
};

TEST_F(ShippedGame, EveryLevelOfTheSequenceIsPlayable) {
  const std::optional<std::string> sequence = Text("level\\levels.xml");
  ASSERT_TRUE(sequence);
  TiXmlDocument doc;
  ASSERT_TRUE(CResourceManager::ParseXml(*sequence, &doc));
  std::string problems;
  int entries = 0;
  size_t largest = 0;
  for (const TiXmlElement* levels = doc.FirstChildElement("Levels"); levels;
       levels = levels->NextSiblingElement("Levels")) {
    for (const TiXmlElement* el = levels->FirstChildElement("Level"); el;
         el = el->NextSiblingElement("Level")) {
      ++entries;
      char name[32];
      std::snprintf(name, sizeof name, "level\\%03d.xml", IntAttr(el, "number"));
      const std::optional<std::string> text = Text(name);
      if (!text) {
        problems += std::string(name) + ": not shipped\n";
        continue;
      }
      size_t cells = 0;
      for (const std::string& p : LevelProblems(*text, Has(), &cells))
        problems += std::string(name) + ": " + p + "\n";
      largest = std::max(largest, cells);
    }
  }
  EXPECT_EQ(problems, "");
  EXPECT_GE(entries, 6) << "the replay draw after the last level needs six Level entries";
  // An eleventh row would put the board's outline under the game bar (the board is centred on y 404).
  EXPECT_EQ(largest, size_t{kColumns * (kRows - 1)})
      << "the set-up benchmark runs on the largest board the game bar leaves room for";
}

// A sound little level, and one fault put into it at a time.
constexpr const char* kSound = R"(<Level TimeLimit="60" MovesLimit="9">
  <Item fname="a" remove_tile1="1"/><Item fname="b"/><Item fname="c"/><Item fname="fig_arrow"/>
  <Line num="0"><Cell num="0" Item="4"/><Cell num="1" AnyItem="1" Tiles="1"/></Line>
  <Line num="1"><Cell num="0" Item="4"/><Cell num="1" AnyItem="1"/></Line>
  <Line num="2"><Cell num="0" Item="4"/><Cell num="1" Item="2"/></Line>
</Level>)";

std::string Spoil(const std::string& from, const std::string& to) {
  std::string text = kSound;
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(LevelProblems, NameEachFaultOfALevelFile) {
  const Shipped shipped = [](const std::string& name) { return name != "graph\\m3\\c.png"; };
  std::vector<std::string> sound = LevelProblems(kSound, [](const std::string&) { return true; });
  EXPECT_EQ(Lines(sound), "") << "three arrows in a column are no match";

  const struct {
    std::string text;
    const char* problem;
  } kCases[] = {
      {"<Levels>" + std::string(kSound) + "</Levels>", "0 top-level Level elements, not 1"},
      {Spoil(R"(TimeLimit="60")", R"(TimeLimit="0")"), "TimeLimit is not above 0"},
      {Spoil(R"( MovesLimit="9")", ""), "MovesLimit is not above 0"},
      {kSound, "item picture 'graph\\m3\\c.png' is not shipped"},
      {Spoil(R"(<Item fname="b"/>)", R"(<Item fname="b" chance="0"/>)"),
       "3 item types with a chance, fewer than 4"},
      {Spoil(R"(<Item fname="b"/>)", "<Item/>"), "an Item without fname stops the read"},
      {Spoil(R"(<Cell num="1" AnyItem="1"/>)", R"(<Cell num="21" AnyItem="1"/>)"),
       "cell (21, 1) is outside the grid"},
      {Spoil(R"(<Line num="2">)", R"(<Line num="11">)"), "cell (0, 11) is outside the grid"},
      {Spoil(R"(<Line num="2">)", R"(<Line num="1">)"), "cell (0, 1) is given twice"},
      {Spoil(R"(Item="2")", R"(Item="5")"), "cell (1, 2): Item 5 names no item type"},
      {Spoil(R"(Tiles="1")", R"(Tiles="7")"), "cell (1, 0): Tiles 7 is no colour"},
      {Spoil(R"(Tiles="1")", R"(Tiles="2")"), "no item type with a chance clears tile colour 2"},
      {Spoil(R"( Tiles="1")", ""), "no tile, coin or trunk: the level is won at once"},
      {Spoil(R"(fname="fig_arrow")", R"(fname="d")"), "cell (0, 0): three fixed Items in a column"},
      {Spoil(R"(<Cell num="1" AnyItem="1"/></Line>)",
             R"(<Cell num="1" AnyItem="1" Tiles="2"/><Cell num="2" Tiles="3"/></Line>)"),
       "3 tile colours; only two get counters"},
  };
  for (const auto& c : kCases) {
    const std::string found = Lines(LevelProblems(c.text, shipped));
    EXPECT_NE(found.find(c.problem), std::string::npos) << "want: " << c.problem << "\ngot:\n" << found;
  }
}

// A board of fixed colours, as the set-up leaves it, with its walls: the lines and swaps of the rules
// (no piece is special, and no type of the level matches only in rows).
struct FixedBoard {
  struct Cell {
    int colour = -1;  // -1: no cell
    bool rightWall = false, bottomWall = false;
  };
  Cell cells[kColumns][kRows];

  bool Has(int x, int y) const {
    return x >= 0 && x < kColumns && y >= 0 && y < kRows && cells[x][y].colour >= 0;
  }
  int Triples() const {
    int n = 0;
    for (int x = 0; x < kColumns; ++x)
      for (int y = 0; y < kRows; ++y) {
        if (!Has(x, y)) continue;
        const int c = cells[x][y].colour;
        if (x + 2 < kColumns && Has(x + 1, y) && Has(x + 2, y) && cells[x + 1][y].colour == c &&
            cells[x + 2][y].colour == c && !cells[x][y].rightWall && !cells[x + 1][y].rightWall)
          ++n;
        if (y + 2 < kRows && Has(x, y + 1) && Has(x, y + 2) && cells[x][y + 1].colour == c &&
            cells[x][y + 2].colour == c && !cells[x][y].bottomWall && !cells[x][y + 1].bottomWall)
          ++n;
      }
    return n;
  }
  // The swaps that make a line, each as its first cell and the direction (0 right, 1 down).
  std::vector<std::array<int, 3>> Moves() {
    std::vector<std::array<int, 3>> out;
    for (int x = 0; x < kColumns; ++x)
      for (int y = 0; y < kRows; ++y)
        for (int down = 0; down < 2; ++down) {
          const int x2 = x + 1 - down, y2 = y + down;
          if (!Has(x, y) || !Has(x2, y2) || (down ? cells[x][y].bottomWall : cells[x][y].rightWall)) continue;
          std::swap(cells[x][y].colour, cells[x2][y2].colour);
          if (Triples() > 0) out.push_back({x, y, down});
          std::swap(cells[x][y].colour, cells[x2][y2].colour);
        }
    return out;
  }
};

// Level 11 is made to reshuffle at once: its fixed colours leave one move, and whatever new pieces
// refill the line that move makes, the board is left without a move. The line must lie where only new
// pieces come (nothing above it to fall in), and the piece the move takes out of it must be of a type
// that is never drawn, so that it cannot be swapped back into a line.
TEST_F(ShippedGame, TheReshuffleLevelIsLeftWithoutAMoveByItsOneMove) {
  const std::optional<std::string> text = Text("level\\011.xml");
  ASSERT_TRUE(text);
  TiXmlDocument doc;
  ASSERT_TRUE(CResourceManager::ParseXml(*text, &doc));
  const TiXmlElement* level = doc.FirstChildElement("Level");
  ASSERT_NE(level, nullptr);
  FixedBoard board;
  std::vector<int> drawn;  // the colours refills can take
  int types = 0;
  for (const TiXmlElement* el = level->FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (std::strcmp(el->Value(), "Item") == 0) {
      double chance = 1.0;
      el->QueryDoubleAttribute("chance", &chance);
      ASSERT_STRNE(el->Attribute("fname"), "fig_arrow");
      if (chance > 0) drawn.push_back(types);
      ++types;
    } else if (std::strcmp(el->Value(), "Line") == 0) {
      const int y = IntAttr(el, "num", -1);
      for (const TiXmlElement* c = el->FirstChildElement("Cell"); c; c = c->NextSiblingElement("Cell")) {
        const int x = IntAttr(c, "num", -1);
        ASSERT_TRUE(x >= 0 && x < kColumns && y >= 0 && y < kRows);
        ASSERT_EQ(IntAttr(c, "AnyItem"), 0) << "a random colour could make a move";
        const int item = IntAttr(c, "Item");
        ASSERT_TRUE(item >= 1 && item <= types) << x << ", " << y;
        board.cells[x][y] = {item - 1, IntAttr(c, "RightWall") != 0, IntAttr(c, "BottomWall") != 0};
      }
    }
  }
  ASSERT_EQ(board.Triples(), 0);
  const std::vector<std::array<int, 3>> moves = board.Moves();
  ASSERT_EQ(moves.size(), size_t{1}) << "the start position has exactly one move";

  const auto [x, y, down] = moves[0];
  std::swap(board.cells[x][y].colour, board.cells[x + 1 - down][y + down].colour);
  std::vector<std::pair<int, int>> line;
  for (int cx = 0; cx < kColumns; ++cx)
    for (int cy = 0; cy < kRows; ++cy) {
      FixedBoard without = board;
      without.cells[cx][cy].colour = types;  // a colour of its own breaks every line through the cell
      if (board.Has(cx, cy) && without.Triples() < board.Triples()) line.emplace_back(cx, cy);
    }
  ASSERT_FALSE(line.empty());
  for (const auto& [cx, cy] : line)
    EXPECT_TRUE(!board.Has(cx, cy - 1) || board.cells[cx][cy - 1].bottomWall)
        << "a piece above (" << cx << ", " << cy << ") would fall into the line";

  // Every refill without a line of its own (one with a line is matched and refilled again).
  std::vector<size_t> pick(line.size(), 0);
  int stillMovable = 0, refills = 0;
  for (bool more = true; more;) {
    for (size_t i = 0; i < line.size(); ++i)
      board.cells[line[i].first][line[i].second].colour = drawn[pick[i]];
    if (board.Triples() == 0) {
      ++refills;
      stillMovable += !board.Moves().empty();
    }
    size_t i = 0;
    for (; i < pick.size(); ++i) {
      if (++pick[i] < drawn.size()) break;
      pick[i] = 0;
    }
    more = i < pick.size();
  }
  EXPECT_GT(refills, 0);
  EXPECT_EQ(stillMovable, 0) << "refills that leave a move";
}

TEST_F(ShippedGame, TheBoardLayoutGivesItsCellSizeAndShippedPictures) {
  const std::optional<std::string> text = Text("graph\\m3\\border\\board_def.xml");
  ASSERT_TRUE(text);
  TiXmlDocument doc;
  ASSERT_TRUE(CResourceManager::ParseXml(*text, &doc));
  const TiXmlElement* layout = doc.FirstChildElement("Layout");
  ASSERT_NE(layout, nullptr) << "Layout must be a top-level element";
  // The border, wall and piece offsets are fixed pixels made for 64-pixel cells.
  EXPECT_EQ(IntAttr(layout, "CellW"), 64);
  EXPECT_EQ(IntAttr(layout, "CellH"), 64);

  std::vector<std::string> pictures = {"tiles_back.png",
                                       "straight_border.png",
                                       "straight_shortl.png",
                                       "straight_shortlr.png",
                                       "straight_shortr.png",
                                       "border_corner.png",
                                       "board_intercell_wall.png",
                                       "board_intercell_wall_shadow.png",
                                       "board_intercell_boards.png",
                                       "board_intercell_boards_shadow.png",
                                       "board_intercell_stones.png",
                                       "board_intercell_stones_shadow.png",
                                       "tile_yellow.png",
                                       "tile_green.png",
                                       "tile_red.png",
                                       "tile_blue.png"};
  std::set<int> sets;
  for (const TiXmlElement* s = doc.FirstChildElement("set"); s; s = s->NextSiblingElement("set")) {
    const int n = IntAttr(s, "n");
    for (const char* key : {"tile", "glow", "selected", "mouse_highlight"}) {
      const char* name = s->Attribute(key);
      EXPECT_NE(name, nullptr) << "set " << n << " lacks " << key << " and would be ignored";
      if (name) pictures.push_back(name);
    }
    sets.insert(n);
  }
  EXPECT_EQ(sets, (std::set<int>{1, 2})) << "the checkerboard draws sets 1 and 2";
  for (const std::string& p : pictures)
    EXPECT_TRUE(files.Has("graph\\m3\\border\\" + p)) << p << " is not shipped";
}

}  // namespace
}  // namespace mvtest
