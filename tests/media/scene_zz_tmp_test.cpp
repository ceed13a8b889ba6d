/*
 * Starts the engine on a built data tree, loads ten scenes through the manager, prints their frame
 * counts and saves one picture each for frames 0 and 10, checking that the scenes load but
 * comparing no pixels.
 */
#include "engine/qor.h"
#include "media/scene_animation.h"
#include "scene_fixture.h"
namespace mvtest {
TEST_F(SceneEngineTest, TmpGenerated) {
  config.programFolder = "/work/main/build/data/tree/";
  ASSERT_TRUE(Start(true, 1366, 768));
  rm = std::make_unique<CResourceManager>();
  const char* names[] = {"test\\test_scene.scn", "graph\\m3\\drop_idle.scn", "graph\\m3\\zhuk\\fig_spec_BUG_anim_idle_01.scn",
    "graph\\m3\\zhuk\\fig_spec_BUG_anim_idle_02.scn", "graph\\m3\\zhuk\\fig_spec_BUG_anim_go.scn", "graph\\m3\\zhuk\\fig_spec_BUG_anim_fly.scn",
    "Hints\\arrow_mouse_RIGHT_LEFT.scn", "Hints\\arrow_mouse_RIGHT_LEFT_PRESSED.scn", "Hints\\arrow_mouse_UP_DOWN.scn", "Hints\\arrow_mouse_UP_DOWN_PRESSED.scn"};
  std::vector<CScene2D*> s;
  for (auto n : names) { s.push_back(rm->GetScene(n)); ASSERT_NE(s.back(), nullptr) << n; printf("%s frames %u\n", n, s.back()->frameCount); }
  for (int f : {0, 10}) {
    plat::Image img = Frame([&] {
      // Five scenes to a row: number 7 goes to x = 390, y = 450. Numbers 2 to 5 are drawn at half
      // size.
      for (size_t i = 0; i < s.size(); ++i) s[i]->Render(f, 1, 150 + 120 * (i % 5), 200 + 250 * (i / 5), 0, false, i >= 2 && i < 6 ? 0.5 : 1);
      s[0]->Render(f, 1, 683, 600, 0, false, 1);
    });
    plat::SavePng(img, "/tmp/x/scenes_" + std::to_string(f) + ".png");
  }
}
}
