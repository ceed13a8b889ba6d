// Texture elements with a video: every element of the id plays its own copy into its picture, the
// set's update shows the frame due, and removing an element or clearing the set stops its video (the
// decoder thread joined) before the picture goes. A video that cannot play leaves the picture.
#include <gtest/gtest.h>

#include <string>

#include "gui/pictures_set.h"
#include "media/video_texture.h"
#include "pictures_set_engine_fixture.h"
#include "platform/video/video_stream.h"
#include "support/video_sample.h"

namespace mvtest {
namespace {

constexpr uint32_t kGrey = 0xFF808080, kGreen = 0xFF00FF00;

const char* kSet = R"(<ElementsList>
  <Texture id="5" fname="v1.png" x="0" y="0" video="video\pattern.avi"/>
  <Texture id="5" fname="v2.png" x="400" y="0" video="video\pattern.avi" duration="1"/>
  <Texture id="6" fname="v3.png" x="0" y="300" video="video\pattern.avi" autoremove="1"/>
  <Texture id="7" fname="still.png" x="800" y="300" video="video\missing.avi"/>
</ElementsList>
)";

class PicturesSetVideo : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    const std::string video = SampleVideoBytes();
    ASSERT_FALSE(video.empty()) << "the sample video is generated with the game data";
    Write("video/pattern.avi", video);
    for (const char* f : {"v1.png", "v2.png", "v3.png"}) Picture(f, 320, 240, kGrey);
    Picture("still.png", 40, 40, kGreen);
    Write("sets/video.xml", kSet);
    StartServices();
  }
  void TearDown() override {
    EXPECT_EQ(plat::video::LiveDecoderThreads(), 0);
    PicturesSetEngineTest::TearDown();
  }
};

TEST_F(PicturesSetVideo, ElementsPlayTheirOwnVideoUprightAndStopWhenReleased) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("sets\\video.xml"));
  EXPECT_EQ(plat::video::LiveDecoderThreads(), 3);
  for (int id : {5, 6}) {
    ASSERT_TRUE(set.FindElement(id)->video);
    EXPECT_NE(set.FindElement(id)->video->Renderer(), nullptr);
  }
  ASSERT_TRUE(set.FindElement(7)->video);
  EXPECT_EQ(set.FindElement(7)->video->Renderer(), nullptr);
  ASSERT_EQ(sink.boxes.size(), 1u);
  EXPECT_EQ(sink.boxes[0].caption, "DirectShow Texture3D problem");

  set.FadeIn(0);
  set.Update(0.016f, true);
  const plat::Image img = Draw(0xFF000000);
  for (int x : {0, 400}) {
    EXPECT_TRUE(Reddish(img.At(x + 20, 220))) << x << ": the red band at the bottom";
    EXPECT_LT(Luma(img.At(x + 20, 20)), 64) << x << ": frame 0's cells at the top";
  }
  EXPECT_TRUE(Reddish(img.At(20, 300 + 220)));
  EXPECT_EQ(img.At(800 + 20, 300 + 20) & 0xFFFFFF, kGreen & 0xFFFFFF) << "the picture of the failed video";

  set.RemoveElement(6);
  EXPECT_EQ(plat::video::LiveDecoderThreads(), 2);
  set.Update(0.016f, true);
  set.Clear(false);
  EXPECT_EQ(plat::video::LiveDecoderThreads(), 0);
}

}  // namespace
}  // namespace mvtest
