// The shipped test screen ("test\test_set.xml") read from the generated data tree, shown, clicked and
// closed the way mirrowvale-headless does it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "effects/particle_readers.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_message.h"
#include "gui/pictures_set_test_screen.h"
#include "support/shipped_tree_fixture.h"

namespace mvtest {
namespace {

class PicturesSetSample : public ShippedTreeTest {
 protected:
  const char* Probe() const override { return "test/test_set.xml"; }
  void SetUp() override {
    ShippedTreeTest::SetUp();
    if (!IsSkipped()) InstallParticleReaders(*resources);  // as the program does
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      manager->Update(1 / 60.0f);
      FlushDeferredDeletes();
    }
  }
  void Click(float x, float y) {
    InputEvent e{};
    e.type = QOR_INPUT_MBUTTONDOWN;
    e.key = QOR_BUTTON_LEFT;
    e.x = x;
    e.y = y;
    manager->OnInput(e);
    e.type = QOR_INPUT_MBUTTONUP;
    manager->OnInput(e);
  }
};

TEST_F(PicturesSetSample, TheTestScreenHoldsEveryKindAnswersClicksAndCloses) {
  CPicturesSetTestScreen screen;
  ASSERT_TRUE(screen.Loaded());
  std::set<PictureElementKind> kinds;
  for (const PictureElement& e : screen.Set()->Elements()) kinds.insert(e.kind);
  EXPECT_EQ(kinds.size(), 13u);
  for (int id : {1, 2, 3, 4, 6, 7, 8, 20, 21, 35, 40})
    EXPECT_NE(screen.Set()->FindElement(id), nullptr) << "id " << id;
  EXPECT_EQ(static_cast<FrameSequence*>(screen.Set()->GetObject(20))->count, 4);
  EXPECT_EQ(static_cast<FrameSequence*>(screen.Set()->GetObject(21))->count, 3);

  Click(150, 200);  // still fading in and sliding: ignored
  Frames(45);
  EXPECT_FALSE(screen.Set()->Sliding());
  Click(150, 200);  // Play
  Click(440, 200);  // the check box
  Click(520, 310);  // the slider, half way along its bar
  Click(150, 390);  // the disabled button: nothing
  const plat::Image img = Draw(0xFF000000);
  if (const char* out = std::getenv("MV_PICTURES_SET_SHOT")) plat::SavePng(img, out);
  EXPECT_STREQ(screen.Set()->GetText(CPicturesSetTestScreen::kStatusText), "Slider (id 8): 0.32.");  // (520 - 432) / 276
  EXPECT_TRUE(screen.Set()->IsChecked(7));

  Click(150, 300);  // Quit: fades out, then the set is deleted
  Frames(30);
  EXPECT_EQ(screen.Set(), nullptr);
  EXPECT_EQ(screen.Messages(), (std::vector<int>{kPicturesSetFadedIn, 1, 7, 8, 2, kPicturesSetFadedOut}));
  EXPECT_EQ(screen.Summary(), "picture set: loaded, messages 10001 1 7 8 2 10000");
  EXPECT_EQ(manager->MainWindow()->WidgetCount(), 0u);
}

}  // namespace
}  // namespace mvtest
