// What a picture set draws through the render list, read back from the headless device.
#include <gtest/gtest.h>

#include "gui/picture_frame_sequence.h"
#include "gui/pictures_set.h"
#include "media/font.h"
#include "pictures_set_engine_fixture.h"

namespace mvtest {
namespace {

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                   kRed = 0xFFFF0000;

// The pictures are single flat colours, so one pixel read back tells which of them was drawn
// there.
class PicturesSetRender : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    Picture("green.png", 40, 40, kGreen);
    Picture("blue.png", 40, 40, kBlue);
    Picture("red.png", 40, 40, kRed);
    Picture("bar.png", 200, 20, kBlue);
    Font();
    StartServices();
  }
  // The picture belongs to the resource manager, and the tests only lend it to their sets.
  CTextureInfo* Tex(const char* name) { return g_resourceManager->GetTexture(name); }
};

TEST_F(PicturesSetRender, EachKindDrawsWhereAndHowItShould) {
  CPicturesSet set;
  set.AddButton(100, 100, Tex("green.png"), 1, Tex("red.png"), nullptr, 0, 0, Tex("blue.png"), -1, -1, -1, -1, 0);
  set.SetVisible(1, false);  // drawn with its disabled picture
  set.AddButton(200, 100, Tex("green.png"), 2, Tex("red.png"), nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);
  set.SetVisible(2, false);  // no disabled picture: the normal one, without glow
  // Full glow, so the red picture would show at the probe if an invisible button still drew it.
  set.FindElement(2)->glow = 1;
  // The four numbers are the left, top, right and bottom of a box. Its centre is (100 + 300) / 2 =
  // 200 and (300 + 400) / 2 = 350, where the glyph is probed.
  set.AddText(g_resourceManager->GetFont("F"), "A", 3, 100, 300, 300, 400, 0);
  set.AddText(g_resourceManager->GetFont("F"), "A\nA", 4, 500, 300, -20000, -20000, 0);
  set.SetLineSpace(4, 10);
  set.AddSlider(400, 500, Tex("bar.png"), 0, 0, nullptr, 0, 5, 0);
  // For a slider the angle carries its value. Half of the 200 pixel bar is filled, from 400 to
  // 500, so 450 is blue and 550 stays black.
  set.SetAngle(5, 0.5);
  set.AddTexture(Tex("green.png"), 6, 800, 100, 0);
  // The bounds are fractions of the picture, left and right before top and bottom. The half keeps
  // its size and is not stretched, so it covers 800 to 820.
  set.SetSubRect(6, 0, 0.5, 0, 1);
  // A new set has fade value 0 and draws nothing, so without this call every coloured probe would
  // fail.
  set.FadeIn(0);

  const plat::Image img = Draw(kBlack);
  struct Probe {
    int x, y;
    uint32_t want;
    const char* what;
  };
  for (const Probe& p : {Probe{120, 120, kBlue, "invisible button: disabled picture"},
                         Probe{220, 120, kGreen, "invisible button: normal picture, no glow"},
                         Probe{200, 350, kWhite, "text centred in its box"},
                         Probe{190, 350, kBlack, "left of the centred glyph"},
                         Probe{505, 310, kWhite, "first of two lines"},
                         Probe{505, 325, kBlack, "the line space between them"},
                         Probe{505, 335, kWhite, "second line, a line and the space lower"},
                         Probe{505, 352, kBlack, "below both lines"},
                         Probe{450, 510, kBlue, "slider: the filled part"},
                         Probe{550, 510, kBlack, "slider: beyond the value"},
                         Probe{810, 120, kGreen, "left half of a sub-rectangle"},
                         Probe{830, 120, kBlack, "right half left out"}})
    EXPECT_TRUE(NearRgb(img.At(p.x, p.y), p.want)) << p.what;
}

// The mask's own alpha is multiplied by the set's fade value. At 0 the white background is
// untouched; at 1 the alpha byte of 128 leaves 255 - 128 = 127, which is 0x7F in each channel.
TEST_F(PicturesSetRender, AMaskIsBlackWithTheSetsAlphaAndNothingShowsBeforeTheFade) {
  CPicturesSet set;
  set.AddMask(0.5, 1, 0);
  EXPECT_TRUE(NearRgb(Draw(kWhite).At(10, 10), kWhite));  // fade value 0
  set.FadeIn(0);
  EXPECT_TRUE(NearRgb(Draw(kWhite).At(10, 10), 0xFF7F7F7F));  // alpha byte 128 over white
}

TEST_F(PicturesSetRender, ShiftedElementsSlideInDeceleratingAndArriveWithTheSlide) {
  CPicturesSet set;
  set.AddTexture(Tex("green.png"), 1, 400, 100, 0);
  // The element starts 300 pixels to the left and moves between second 0 and second 0.5 of the
  // slide.
  set.SetShift(1, -300, 0, 0, 0.5);
  set.FadeIn(0);
  set.Show(0.5);
  EXPECT_TRUE(NearRgb(Draw(kBlack).At(110, 110), kGreen));  // starts 300 pixels left
  // The distance left is the square of the time left: (1 - 0.5) squared is 0.25, so 75 pixels
  // remain and the picture covers 325 to 365. A steady movement would have it at 250, and the
  // probe at 330 would miss it.
  set.Update(0.25f, true);                                   // half way: -300 * 0.25
  EXPECT_TRUE(NearRgb(Draw(kBlack).At(330, 110), kGreen));
  EXPECT_TRUE(NearRgb(Draw(kBlack).At(320, 110), kBlack));
  set.Update(0.25f, true);
  EXPECT_FALSE(set.Sliding());
  EXPECT_TRUE(NearRgb(Draw(kBlack).At(410, 110), kGreen));

  // Equal shift times make a step instead of dividing by zero.
  set.SetShift(1, -300, 0, 0.3, 0.3);
  // SetShown jumps to either end of the slide without any update. The set is still faded in, so
  // the element can be seen at its shifted place even when not shown.
  set.SetShown(false);
  EXPECT_TRUE(NearRgb(Draw(kBlack).At(110, 110), kGreen));
  set.SetShown(true);
  EXPECT_TRUE(NearRgb(Draw(kBlack).At(410, 110), kGreen));
}

// A sequence shows one frame after another: one step in an update whose timer passes the frame time,
// never more, and back to the first frame after the last. A frame time of 0 stands still.
TEST_F(PicturesSetRender, ASequenceStepsOneFrameAtATimeAndWrapsToTheFirst) {
  CPicturesSet set;
  auto frames = std::make_unique<FrameSequence>();
  frames->frames = {Tex("red.png"), Tex("green.png"), Tex("blue.png")};
  frames->count = 3;
  frames->frameTime = 0.1;
  // The set takes the sequence over below, so this pointer is good only while the set keeps the
  // element.
  FrameSequence* seq = frames.get();
  set.AddSequence(std::move(frames), 1, 100, 100, 0);
  set.FadeIn(0);
  struct Step {
    float dt;
    int frame;
    uint32_t colour;
    const char* what;
  };
  // A step takes 0.1 off the timer and keeps the rest. The timer reads 0.06, then 0.12, which
  // steps and leaves 0.02; adding 0.35 gives 0.37, which steps and leaves 0.27. Two updates of no
  // length use up 0.2 of that, and the remaining 0.07 is too little for the last one.
  for (const Step& s : {Step{0, 0, kRed, "the first frame"}, Step{0.06f, 0, kRed, "before the frame time"},
                        Step{0.06f, 1, kGreen, "past it: the next frame"},
                        Step{0.35f, 2, kBlue, "a long update: still one step"},
                        Step{0, 0, kRed, "the timer left over: back to the first"},
                        Step{0, 1, kGreen, "and on from there"}, Step{0, 1, kGreen, "the timer used up"}}) {
    set.Update(s.dt, true);
    EXPECT_EQ(seq->current, s.frame) << s.what;
    EXPECT_TRUE(NearRgb(Draw(kBlack).At(120, 120), s.colour)) << s.what;
  }
  seq->frameTime = 0;
  set.Update(1, true);
  EXPECT_EQ(seq->current, 1);
}

}  // namespace
}  // namespace mvtest
