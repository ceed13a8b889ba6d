// What a set gives back when it lets go of its elements: the pictures of elements read with "autoremove"
// (every picture of a Texture, Button, Checkbox, Slider and every frame of a Sequence) are unloaded,
// pictures it was only lent stay, and a region of a texture pack is never unloaded with its atlas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/picture_frame_sequence.h"
#include "gui/pictures_set.h"
#include "media/texture_info.h"
#include "pictures_set_engine_fixture.h"

namespace mvtest {
namespace {

const char* kSet = R"(<ElementsList>
  <Texture id="1" fname="r\tex.png" autoremove="1"/>
  <Texture id="2" fname="r\lent.png"/>
  <Button id="3" fname="r\btn.png" fname_d="r\btn_d.png" glow="r\btn_g.png" title="r\btn_t.png" autoremove="1"/>
  <Checkbox id="4" fname="r\on.png" fname_off="r\off.png" autoremove="1"/>
  <Slider id="5" bar="r\bar.png" slider="r\knob.png" autoremove="1"/>
  <Sequence id="6" fname="r\f%d.png" autoremove="1"/>
  <Sequence id="7" fname="r\g%d.png"/>
  <Texture id="8" fname="packed.png" autoremove="1"/>
</ElementsList>
)";

class PicturesSetRelease : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    for (const char* f : {"r/tex.png", "r/lent.png", "r/btn.png", "r/btn_d.png", "r/btn_g.png", "r/btn_t.png",
                          "r/on.png", "r/off.png", "r/bar.png", "r/knob.png", "r/f0.png", "r/f1.png", "r/f2.png",
                          "r/g1.png", "r/g2.png"})
      Picture(f, 8, 8, 0xFFFF0000);
    Picture("atlas.png", 32, 32, 0xFF00FF00);
    Write("pack.xml", R"(<texpack file="atlas.png"><texture name="packed.png" x="0" y="0" w="16" h="16"/></texpack>)");
    Write("sets/release.xml", kSet);
    StartServices();
    ASSERT_TRUE(resources->LoadTexPack("pack.xml"));
  }
  // A texture of the engine is alive while it still has its size.
  static bool Alive(QorTexture t) { return g_qor->Texture_GetWidth(t, true) > 0; }
};

TEST_F(PicturesSetRelease, OwnedPicturesAreUnloadedLentOnesAndPackRegionsStay) {
  CPicturesSet set;
  ASSERT_TRUE(set.Load("sets\\release.xml"));
  // The engine's textures, as the records go with their last reference.
  std::vector<QorTexture> owned, lent;
  auto take = [](std::vector<QorTexture>& into, std::initializer_list<const CTextureInfo*> pictures) {
    for (const CTextureInfo* t : pictures) {
      ASSERT_NE(t, nullptr);
      into.push_back(t->texture);
    }
  };
  take(owned, {set.FindElement(1)->Picture()});
  take(lent, {set.FindElement(2)->Picture()});
  const PictureElement* button = set.FindElement(3);
  take(owned, {button->Picture(), button->disabled, button->glowPicture, button->title});
  take(owned, {set.FindElement(4)->Picture(), set.FindElement(4)->unchecked});
  take(owned, {set.FindElement(5)->Picture(), set.FindElement(5)->knob});
  for (const CTextureInfo* frame : static_cast<FrameSequence*>(set.GetObject(6))->frames) take(owned, {frame});
  for (const CTextureInfo* frame : static_cast<FrameSequence*>(set.GetObject(7))->frames) take(lent, {frame});
  ASSERT_EQ(owned.size(), 12u);
  ASSERT_EQ(lent.size(), 3u);
  const CTextureInfo* region = set.FindElement(8)->Picture();
  ASSERT_NE(region, nullptr);
  ASSERT_TRUE(region->isRegion);
  for (QorTexture t : owned) ASSERT_TRUE(Alive(t));

  set.RemoveElement(1);  // one on its own, the rest with the list
  EXPECT_FALSE(Alive(owned[0]));
  set.Clear();
  for (size_t i = 0; i < owned.size(); ++i) EXPECT_FALSE(Alive(owned[i])) << "owned picture " << i;
  for (size_t i = 0; i < lent.size(); ++i) EXPECT_TRUE(Alive(lent[i])) << "lent picture " << i;
  // The region is still the pack's, and its atlas still draws.
  EXPECT_EQ(resources->GetTexture("packed.png"), region);
  EXPECT_TRUE(Alive(region->texture));
}

}  // namespace
}  // namespace mvtest
