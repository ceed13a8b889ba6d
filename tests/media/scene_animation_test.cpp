// The scene player's clock: whole frames, looping or holding the last, standing still without a rate,
// and never spinning on a long pause.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "media/resource_manager.h"
#include "media/scene.h"
#include "media/scene_animation.h"

namespace mvtest {
namespace {

class SceneAnimationTest : public ::testing::Test {
 protected:
  SceneAnimationTest() : scene(rm) { scene.frameCount = 10; }
  CResourceManager rm;
  CScene2D scene;
};

TEST_F(SceneAnimationTest, TenFramesAtThirtyPerSecondLoopAfterAThirdOfASecondOrHoldTheLast) {
  const struct {
    double fps;
    bool loop;
    int ticks;  // of 1/60 s
    int frame;
  } cases[] = {
      {30, true, 1, 0},   {30, true, 2, 1},   {30, true, 19, 9},  {30, true, 20, 0},  {30, true, 25, 2},
      {30, false, 19, 9}, {30, false, 20, 9}, {30, false, 600, 9},
      {60, true, 23, 3},  {0, true, 600, 0},  {-30, true, 600, 0},
  };
  for (const auto& c : cases) {
    CSceneAnimation player(&scene);
    player.SetFps(c.fps);
    player.SetLoop(c.loop);
    for (int i = 0; i < c.ticks; ++i) player.Advance(1.0 / 60.0);
    EXPECT_EQ(player.frame, c.frame) << c.fps << " fps, loop " << c.loop << ", " << c.ticks << " ticks";
  }
}

TEST_F(SceneAnimationTest, APlayerStartsAtThirtyFramesPerSecondLoopingAndSetFpsRestartsIt) {
  CSceneAnimation player(&scene);
  EXPECT_DOUBLE_EQ(player.frameTime, 1.0 / 30.0);
  EXPECT_EQ(player.loop, 1);
  EXPECT_EQ(player.mirrored, 0);
  player.SetLoop(false);
  player.Advance(0.2);
  EXPECT_EQ(player.frame, 6);
  player.SetFps(10);
  EXPECT_EQ(player.frame, 0);
  EXPECT_EQ(player.time, 0);
  EXPECT_EQ(player.loop, 1);
  EXPECT_DOUBLE_EQ(player.frameTime, 0.1);
}

TEST_F(SceneAnimationTest, LongPausesTinyFrameTimesAndBadClocksEndAtOnceOnAFrameOfTheScene) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const struct {
    double fps, dt;
    bool loop;
    int frame;  // -1: any frame of the scene
  } cases[] = {{1e12, 1e6, true, -1}, {1e12, 1e6, false, 9}, {1e300, 1, true, -1}, {1e300, 1, false, 9},
               {30, inf, true, 0},    {30, -inf, true, 0},   {30, nan, false, 0},  {30, -5, true, 0}};
  for (const auto& c : cases) {
    CSceneAnimation player(&scene);
    player.SetFps(c.fps);
    player.SetLoop(c.loop);
    player.Advance(c.dt);
    player.Advance(1.0 / 60);
    EXPECT_GE(player.frame, 0);
    EXPECT_LT(player.frame, 10);
    if (c.frame >= 0) {
      EXPECT_EQ(player.frame, c.frame) << c.fps << " " << c.dt;
    }
  }
  // A clock that is not a number leaves the player running.
  CSceneAnimation running(&scene);
  running.Advance(nan);
  running.Advance(1.0 / 30);
  EXPECT_EQ(running.frame, 1);
  // A frame the owner set past the end wraps on the next step.
  CSceneAnimation player(&scene);
  player.frame = 80;
  player.Advance(1.0 / 30);
  EXPECT_EQ(player.frame, 0);
  player.frame = 80;
  player.SetLoop(false);
  player.Advance(1.0 / 30);
  EXPECT_EQ(player.frame, 9);
}

}  // namespace
}  // namespace mvtest
