// The help from the running program: the menu's more-games button opens the links page; a link with a
// web address reaches the shell sink (the run's summary names it), the "NULL" row does nothing; the
// pointer lights the link under it; previous, next and close work; the menu drops the screen. Page 9
// plays the sample video into its picture: two screenshots show two frames of it upright, it loops
// after its two seconds, and closing the help stops it with its decoder thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/help.h"
#include "app/main_menu.h"
#include "gui/pictures_set.h"
#include "media/video_texture.h"
#include "engine/video_renderer.h"
#include "platform/video/video_stream.h"
#include "shell/screen_factory.h"
#include "support/first_run.h"
#include "support/video_sample.h"

namespace {

CHelp* OpenHelp() {
  return g_mainMenu ? dynamic_cast<CHelp*>(g_mainMenu->screen(static_cast<int>(ScreenKind::Help))) : nullptr;
}

// Where page 9 draws its video, in client pixels: the page is drawn 171 to the right.
constexpr int kVideoX = 171 + 352, kVideoY = 370, kVideoElement = 900;

// The frame number a picture of the video spells, and whether it is upright; -1 when unreadable.
int ShownFrame(const plat::Image& img, bool* upright) {
  std::vector<uint32_t> texels(static_cast<size_t>(mvtest::kSampleVideoW) * mvtest::kSampleVideoH);
  for (int y = 0; y < mvtest::kSampleVideoH; ++y)
    for (int x = 0; x < mvtest::kSampleVideoW; ++x) texels[y * mvtest::kSampleVideoW + x] = img.At(kVideoX + x, kVideoY + y);
  *upright = mvtest::SampleUpright(texels.data(), mvtest::kSampleVideoW);
  return mvtest::SampleFrameNumber(texels.data(), mvtest::kSampleVideoW);
}

// The number of the frame the page's video uploaded last; -1 without one.
int UploadedFrame(CHelp* help) {
  const PictureElement* e = help && help->page() == 9 && help->pageSet() ? help->pageSet()->FindElement(kVideoElement) : nullptr;
  const CTextureRenderer* r = e && e->video ? e->video->Renderer() : nullptr;
  return r && !r->frame.bgra.empty() ? mvtest::SampleFrameNumber(r->frame.bgra.data(), r->frame.width) : -1;
}

TEST(HelpProgram, TheLinksPageFromTheMenuOpensWebLinksTurnsAndCloses) {
  HeadlessOptions o = mvtest::FirstRun(690);  // the first name confirmed at frame 110
  // The no-sound notice comes up where the program finds no audio device: its OK button is pressed
  // just above the menu's more-games button, so the click does nothing when there is no notice.
  AddClick(&o, 683, 435, 262);
  AddClick(&o, 683, 465, 300);  // more games: the links page
  const int linkX = 171 + 372 + 140;
  AddClick(&o, linkX, 220, 350);      // row 1: https://example.org/one
  AddClick(&o, linkX, 280, 356);      // row 2: NULL
  AddClick(&o, 171 + 40 + 90, 715, 370);   // previous
  AddClick(&o, 171 + 804 + 90, 715, 420);  // next
  AddClick(&o, 171 + 40 + 90, 715, 470);   // previous again: page 9 stands from about frame 510
  AddClick(&o, 171 + 422 + 90, 715, 640);  // close, from page 9
  std::vector<int> pages;
  bool litUnderPointer = false, otherLit = false, openAtEnd = true;
  std::vector<int> uploaded;  // the video's frame after each frame of the second visit
  int threadsWhilePlaying = -1, threadsAfterClose = -1;
  o.wantImage = [](uint64_t frame) { return frame == 540 || frame == 560; };
  std::vector<int> shown;
  std::vector<bool> shownUpright;
  o.onImage = [&](uint64_t, const plat::Image& img) {
    bool upright = false;
    shown.push_back(ShownFrame(img, &upright));
    shownUpright.push_back(upright);
  };
  o.afterFrame = [&](uint64_t frame) {
    CHelp* help = OpenHelp();
    if (help && (pages.empty() || pages.back() != help->page())) pages.push_back(help->page());
    if (frame > 470 && frame < 640 && UploadedFrame(help) >= 0) uploaded.push_back(UploadedFrame(help));
    if (frame == 540) threadsWhilePlaying = plat::video::LiveDecoderThreads();
    if (frame == o.frames) threadsAfterClose = plat::video::LiveDecoderThreads();
    if (help && frame == 355 && help->pageSet()) {
      litUnderPointer = help->pageSet()->GetAlpha(CHelp::kFirstGlow) > 0.2;  // fading in over 0.2 s
      otherLit = help->pageSet()->GetAlpha(CHelp::kFirstGlow + 2) > 0;
    }
    if (frame == o.frames) openAtEnd = help != nullptr;
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_EQ(r.openedLinks, std::vector<std::string>{"https://example.org/one"}) << SummaryLine(r);
  EXPECT_NE(SummaryLine(r).find("opened-links=1 [https://example.org/one]"), std::string::npos) << SummaryLine(r);
  EXPECT_EQ(pages, (std::vector<int>{10, 9, 10, 9})) << SummaryLine(r);
  EXPECT_TRUE(litUnderPointer);
  EXPECT_FALSE(otherLit);
  EXPECT_FALSE(openAtEnd);

  // Two screenshots 20 frames (0.32 s) apart show two frames of the video, 8 video frames apart.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_GE(shown[0], 0);
  EXPECT_EQ(shown[1], shown[0] + 8) << shown[0];
  EXPECT_EQ(shownUpright, (std::vector<bool>{true, true}));
  // It loops after the two seconds the page gives it: the frame number falls back once, to the start.
  int loops = 0;
  for (size_t i = 1; i < uploaded.size(); ++i) loops += uploaded[i] < uploaded[i - 1];
  ASSERT_FALSE(uploaded.empty());
  EXPECT_EQ(loops, 1);
  EXPECT_LE(*std::max_element(uploaded.begin(), uploaded.end()), 2 * mvtest::kSampleVideoFps);
  EXPECT_EQ(threadsWhilePlaying, 1);
  EXPECT_EQ(threadsAfterClose, 0) << "closing the help stops the video's thread";
  EXPECT_TRUE(r.messageBoxes.empty()) << SummaryLine(r);
}

}  // namespace
