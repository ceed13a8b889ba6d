// The start position: random colours are drawn until no line of three stands and a move exists; fixed
// colours are never changed; the minimal match finder and move counter behind it.
#include <chrono>

#include "board_fixture.h"

namespace mvtest {
namespace {

using StartPositionTest = BoardTest;

// Colour at (x, y) or -1, read from the board without its own rules.
int ColourOn(const CM3& b, int x, int y) {
  const CM3Cell* c = b.Cell(x, y);
  if (!c || c->GetItemKind() != kM3ItemStandart) return -1;
  return static_cast<const CM3StandartItem*>(c->item.get())->colour;
}

bool LineAt(const int (&g)[kM3Columns][kM3Rows], int x, int y, int dx, int dy) {
  const int c = g[x][y];
  return c >= 0 && x + 2 * dx < kM3Columns && y + 2 * dy < kM3Rows && g[x + dx][y + dy] == c &&
         g[x + 2 * dx][y + 2 * dy] == c;
}
bool AnyLine(const int (&g)[kM3Columns][kM3Rows]) {
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y)
      if (LineAt(g, x, y, 1, 0) || LineAt(g, x, y, 0, 1)) return true;
  return false;
}
// Plain boards (no walls, hazards or arrows): some neighbour swap makes a line.
bool AnyMove(const CM3& b) {
  int g[kM3Columns][kM3Rows];
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y) g[x][y] = ColourOn(b, x, y);
  for (int x = 0; x < kM3Columns; ++x) {
    for (int y = 0; y < kM3Rows; ++y) {
      for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
        const int x2 = x + dx, y2 = y + dy;
        if (x2 >= kM3Columns || y2 >= kM3Rows || g[x][y] < 0 || g[x2][y2] < 0) continue;
        std::swap(g[x][y], g[x2][y2]);
        const bool line = AnyLine(g);
        std::swap(g[x][y], g[x2][y2]);
        if (line) return true;
      }
    }
  }
  return false;
}

TEST_F(StartPositionTest, RandomBoardsStartWithoutALineAndWithAMove) {
  std::vector<LevelCell> holes = Rect(0, 0, 8, 7, "AnyItem=\"1\"");
  std::erase_if(holes, [](const LevelCell& c) { return (c.y == 6 && (c.x == 0 || c.x == 7)) || (c.x == 3 && c.y == 3); });
  const std::vector<std::vector<LevelCell>> shapes = {Rect(0, 0, 21, 11, "AnyItem=\"1\""), holes,
                                                     Rect(5, 5, 4, 3, "AnyItem=\"1\"")};
  for (size_t s = 0; s < shapes.size(); ++s) {
    for (int types : {3, 5}) {
      for (unsigned seed = 1; seed <= 25; ++seed) {
        engine.rng.seed(seed);
        CM3& b = StartLevel(LevelXml(Items(types), shapes[s]));
        int g[kM3Columns][kM3Rows];
        for (int x = 0; x < kM3Columns; ++x)
          for (int y = 0; y < kM3Rows; ++y) g[x][y] = ColourOn(b, x, y);
        for (const LevelCell& c : shapes[s]) ASSERT_GE(g[c.x][c.y], 0);
        EXPECT_FALSE(AnyLine(g)) << "shape " << s << " types " << types << " seed " << seed;
        EXPECT_TRUE(AnyMove(b)) << "shape " << s << " types " << types << " seed " << seed;
        EXPECT_GT(b.CountPossibleMoves(), 0);
      }
    }
  }
}

TEST_F(StartPositionTest, FixedColoursAreKeptEvenInALine) {
  // A fixed line of colour 0 and fixed colours around it; the random cell can never undo the line.
  CM3& b = StartLevel(LevelXml(Items(4), {{0, 0, "Item=\"1\""}, {1, 0, "Item=\"1\""}, {2, 0, "Item=\"1\""},
                                          {0, 1, "Item=\"2\""}, {1, 1, "Item=\"3\""}, {2, 1, "AnyItem=\"1\""},
                                          {3, 0, "Item=\"2\" AnyItem=\"1\""}}));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(ColourOn(b, x, 0), 0);
  EXPECT_EQ(ColourOn(b, 0, 1), 1);
  EXPECT_EQ(ColourOn(b, 1, 1), 2);
  CM3Item* grid[kM3CellCount];
  b.CopyItemGrid(grid);
  unsigned char mask[kM3CellCount] = {};
  EXPECT_GE(b.FindMatches(grid, mask), 1);
  EXPECT_EQ(mask[M3Index(0, 0)] + mask[M3Index(1, 0)] + mask[M3Index(2, 0)], 3);
  EXPECT_EQ(mask[M3Index(0, 1)], 0);
}

TEST_F(StartPositionTest, BoardsThatCannotBeSolvedStillEndQuickly) {
  // One colour only (and one with no chance): every pass has a line, all 10,000 passes run.
  const auto start = std::chrono::steady_clock::now();
  CM3& b = StartLevel(LevelXml({"<Item fname=\"a\"/>", "<Item fname=\"b\" chance=\"0\"/>"},
                               Rect(0, 0, 5, 5, "AnyItem=\"1\"")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(ColourOn(b, 4, 4), 0);
  // No chance anywhere: the first type.
  CM3& c = StartLevel(LevelXml({"<Item fname=\"a\" chance=\"0\"/>", "<Item fname=\"b\" chance=\"0\"/>"},
                               Rect(0, 0, 3, 1, "AnyItem=\"1\"")));
  EXPECT_EQ(ColourOn(c, 2, 0), 0);
}

// The rules on a fixed board: row 0 holds the given colours (numbers, '.' no piece, ' ' no cell).
class MatchRulesTest : public BoardTest {
 protected:
  CM3& Fixed(const std::vector<std::string>& rows, const std::vector<std::string>& items,
             const std::map<std::pair<int, int>, std::string>& extra = {}) {
    std::vector<LevelCell> cells;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
      for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
        const char ch = rows[y][x];
        if (ch == ' ') continue;
        std::string a = ch == '.' ? "" : "Item=\"" + std::string(1, ch) + "\"";
        auto it = extra.find({x, y});
        if (it != extra.end()) a += " " + it->second;
        cells.push_back({x, y, a});
      }
    }
    return StartLevel(LevelXml(items, cells));
  }
  int Matches(CM3& b) {
    CM3Item* grid[kM3CellCount];
    b.CopyItemGrid(grid);
    return b.FindMatches(grid, nullptr);
  }
};

TEST_F(MatchRulesTest, LinesCountTriplesAndStopAtWalls) {
  EXPECT_EQ(Matches(Fixed({"11112"}, Items(3))), 2);  // four in a row: two triples
  EXPECT_EQ(Matches(Fixed({"111", "1..", "1.."}, Items(3))), 2);  // an L: one per arm
  EXPECT_EQ(Matches(Fixed({"11.1"}, Items(3))), 0);
  EXPECT_EQ(Matches(Fixed({"111"}, Items(3), {{{1, 0}, "RightWall=\"1\""}})), 0);
  EXPECT_EQ(Matches(Fixed({"111"}, Items(3), {{{2, 0}, "RightWall=\"1\""}})), 1);  // a wall after the line
  EXPECT_EQ(Matches(Fixed({"1", "1", "1"}, Items(3), {{{0, 0}, "BottomBoards=\"1\""}})), 0);
  CM3& b = Fixed({"111"}, Items(3));
  b.matchingSuspended = true;
  EXPECT_EQ(Matches(b), 0);
}

TEST_F(MatchRulesTest, ArrowPiecesLineUpOnlyAcross) {
  const std::vector<std::string> items = {"<Item fname=\"fig_red\"/>", "<Item fname=\"fig_arrow\"/>",
                                          "<Item fname=\"fig_blue\"/>"};
  EXPECT_EQ(Matches(Fixed({"2", "2", "2"}, items)), 0);
  EXPECT_EQ(Matches(Fixed({"222"}, items)), 1);
  EXPECT_EQ(Matches(Fixed({"1", "1", "1"}, items)), 1);
  // A move that would stack three arrows is no move; one that lines them up across is.
  EXPECT_EQ(Fixed({"23", "2.", "32"}, items).CountPossibleMoves(), 0);
  EXPECT_EQ(Fixed({"223", "..2"}, items).CountPossibleMoves(), 1);
}

TEST_F(MatchRulesTest, MovesAreNeighbourSwapsThatMakeALine) {
  EXPECT_EQ(Fixed({"1121"}, Items(3)).CountPossibleMoves(), 1);
  EXPECT_EQ(Fixed({"1211"}, Items(3)).CountPossibleMoves(), 1);
  EXPECT_EQ(Fixed({"123"}, Items(3)).CountPossibleMoves(), 0);
  // Across a wall, onto a hole or with a chained piece there is no swap.
  EXPECT_EQ(Fixed({"1121"}, Items(3), {{{2, 0}, "RightWall=\"1\""}}).CountPossibleMoves(), 0);
  EXPECT_EQ(Fixed({"1121"}, Items(3), {{{3, 0}, "Chain=\"1\""}}).CountPossibleMoves(), 0);
  EXPECT_EQ(Fixed({"11.1"}, Items(3)).CountPossibleMoves(), 0);
  EXPECT_EQ(Fixed({"112", "..1"}, Items(3)).CountPossibleMoves(), 1);
  EXPECT_EQ(Fixed({"112", "..1"}, Items(3), {{{2, 0}, "BottomWall=\"1\""}}).CountPossibleMoves(), 0);
}

}  // namespace
}  // namespace mvtest
