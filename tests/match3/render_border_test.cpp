// The board's outline: side pieces where a neighbour is missing, shortened where a diagonal neighbour
// turns the outline inwards, corner pieces at outer corners, each turned with its side.
#include <algorithm>
#include <tuple>

#include "render_fixture.h"

namespace mvtest {
namespace {

class RenderBorderTest : public RenderBoardTest {
 protected:
  struct Piece {
    std::string picture;
    double x, y, w, h;
    int quarters;  // quarter turns clockwise, read from which picture corner lands top-left
    bool operator<(const Piece& o) const {
      return std::tie(picture, x, y, w, h, quarters) < std::tie(o.picture, o.x, o.y, o.w, o.h, o.quarters);
    }
    bool operator==(const Piece& o) const { return !(*this < o) && !(o < *this); }
  };
  std::vector<Piece> Pieces() const {
    std::vector<Piece> out;
    for (const std::string name : {"straight", "shortl", "shortr", "shortlr", "corner"}) {
      for (const QorQuad& q : Quads(name)) {
        // The picture's corners in texture space: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
        const bool right = q.v[0].tx > 0.5f, bottom = q.v[0].ty > 0.5f;
        const int corner = bottom ? (right ? 2 : 3) : (right ? 1 : 0);
        out.push_back({name, q.v[0].x, q.v[0].y, q.v[2].x - q.v[0].x, q.v[2].y - q.v[0].y, (4 - corner) % 4});
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(RenderBorderTest, AnLShapedBoardGetsSidesShortEndsAndOuterCorners) {
  NamePictures();
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}}) AddCell(x, y);
  board.RenderBorder(1.0);
  // Cells at (100, 50), (164, 50) and (100, 114); sides 66 x 12, corners 16 x 16.
  std::vector<Piece> expected = {
      {"straight", 89, 49, 12, 66, 3},   {"straight", 99, 39, 66, 12, 0},    // (0, 0) left, top
      {"corner", 85, 35, 16, 16, 0},                                          // (0, 0) upper left
      {"straight", 163, 39, 66, 12, 0},  {"straight", 225, 49, 12, 66, 1},  // (1, 0) top, right
      {"shortr", 163, 111, 66, 12, 2},                                       // (1, 0) bottom: (0, 1) at its end
      {"corner", 223, 35, 16, 16, 1},    {"corner", 223, 109, 16, 16, 2},   // (1, 0) upper and lower right
      {"straight", 89, 113, 12, 66, 3},  {"straight", 99, 175, 66, 12, 2},  // (0, 1) left, bottom
      {"shortl", 161, 113, 12, 66, 1},                                       // (0, 1) right: (1, 0) at its start
      {"corner", 85, 173, 16, 16, 3},    {"corner", 159, 173, 16, 16, 2},   // (0, 1) lower left and right
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Pieces(), expected);
  // One picture after the other, so the outline reaches the engine in a few runs.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"straight", "shortl", "shortr", "corner"}));
  for (const QorQuad& q : engine.quads) EXPECT_EQ(q.blend, QOR_BLEND_ALPHABLEND);
}

TEST_F(RenderBorderTest, BothFlankingCellsGiveTheDoublyShortenedPieceAndOpacityIsTheBorders) {
  NamePictures();
  // A gap in the middle of the top row: the top side of (1, 1) is flanked by (0, 0) and (2, 0).
  for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}) AddCell(x, y);
  board.RenderBorder(0.5);
  const std::vector<QorQuad> q = Quads("shortlr");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(q[0].v[0].x, CellX(1) - 1, 1e-3);
  EXPECT_NEAR(q[0].v[0].y, CellY(1) - 11, 1e-3);
  EXPECT_NEAR(Alpha(q[0]), 0.5, 0.003);
}

}  // namespace
}  // namespace mvtest
