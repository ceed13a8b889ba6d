// The end-of-level scatter: every ordinary piece flies outwards, away from the middle of the screen, to a
// point drawn beyond its own position on both axes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "effects/spline_flyer.h"
#include "match_fixture.h"

namespace mvtest {
namespace {

struct ScatterCase {
  const char* name;
  double x, y;        // the piece's position on the screen
  double minX, maxX;  // the range its target is drawn from, across
  double minY, maxY;  // and down (y grows downwards)
};
void PrintTo(const ScatterCase& c, std::ostream* os) { *os << c.name; }

class ScatterTargets : public RulesTest, public ::testing::WithParamInterface<ScatterCase> {
 public:
  // Where the piece is sent when every draw gives the fraction f of its range.
  void Target(double f, double* tx, double* ty) {
    const ScatterCase& c = GetParam();
    for (auto& cell : board.cells) cell.reset();
    CM3StandartItem* piece = Put(0, 0, 1);
    piece->x = c.x;
    piece->y = c.y;
    engine.floats.clear();
    engine.fraction = f;
    board.ScatterItems(false);
    ASSERT_TRUE(piece->flight2.active);
    ASSERT_TRUE(piece->flight2.flyer);
    const auto& end = piece->flight2.flyer->path.controlPoints.back();
    *tx = end.x;
    *ty = end.y;
  }
};

TEST_P(ScatterTargets, PiecesFlyAwayFromTheMiddle) {
  const ScatterCase& c = GetParam();
  double tx = 0, ty = 0;
  Target(0.0, &tx, &ty);
  EXPECT_FLOAT_EQ(tx, c.minX);
  EXPECT_FLOAT_EQ(ty, c.minY);
  Target(1.0, &tx, &ty);
  EXPECT_FLOAT_EQ(tx, c.maxX);
  EXPECT_FLOAT_EQ(ty, c.maxY);
  EXPECT_TRUE(board.scatter.active);
}

INSTANTIATE_TEST_SUITE_P(
    Quarters, ScatterTargets,
    ::testing::Values(ScatterCase{"upper_left_goes_up_and_left", 300, 200, -50, 250, -50, 150},
                      ScatterCase{"lower_left_goes_down_and_left", 300, 500, -50, 250, 550, 780},
                      ScatterCase{"upper_right_goes_up_and_right", 900, 200, 950, 1372, -50, 150},
                      ScatterCase{"lower_right_goes_down_and_right", 900, 500, 950, 1372, 550, 780},
                      ScatterCase{"the_middle_row_goes_up_the_middle_column_right", 683, 380, 733, 1372, -50, 330},
                      ScatterCase{"just_below_the_middle_goes_down", 682, 381, -50, 632, 431, 780}),
    [](const ::testing::TestParamInfo<ScatterCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mvtest
