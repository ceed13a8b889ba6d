#pragma once
// Hidden-object tests: find the difference's engine and services, with pictures that carry texels
// (discs with transparent corners, opaque bars), a small "hog\layouts.xml" and main dialog, a
// stand-in hint pop-up that remembers being hidden, and a frame that updates the dialogs before the game.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ftd_fixture.h"
#include "minigames/hog/hog.h"

namespace mvtest {

// A disc of diameter d (opaque inside, transparent corners) at the top-left of an sw x sh surface.
inline std::vector<uint32_t> Disc(int d, int sw, int sh) {
  std::vector<uint32_t> t(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0);
  const double r = d / 2.0;
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x)
      if (std::hypot(x + 0.5 - r, y + 0.5 - r) <= r) t[static_cast<size_t>(y) * sw + x] = 0xFF8040C0u;
  return t;
}
// A d x d picture whose right quarter is an opaque bar, on an sw x sh surface.
inline std::vector<uint32_t> Bar(int d, int sw, int sh) {
  std::vector<uint32_t> t(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0);
  for (int y = 0; y < d; ++y)
    for (int x = d * 3 / 4; x < d; ++x) t[static_cast<size_t>(y) * sw + x] = 0x80FFFFFFu;
  return t;
}

// A hint pop-up that remembers the player's move closing it (a mode-1 pop-up hides then).
struct HintStandIn : CGameScreen {
  bool hidden = false;
  void CloseOnMove() override { hidden = true; }
};
inline HintStandIn* g_lastHint = nullptr;
inline std::unique_ptr<CGameScreen> MakeHogHintStandIn(CMessage*, const ScreenArgs& args) {
  g_askedHints.push_back({args.name, args.number});
  auto h = std::make_unique<HintStandIn>();
  g_lastHint = h.get();
  return h;
}

// Level 1 has twelve discs of 64 px in a row 100 px apart (record 10 the tutorial's), icons below;
// records 3 and 4 overlap. Level 2 has two 40-px pictures with an opaque bar on their right.
inline std::string HogLevels() {
  std::string s = "<hint trasparency=\"0.4\"/><layout level=\"1\" back=\"scene.png\">";
  for (int i = 0; i < 12; ++i) {
    const int xh = i == 4 ? 340 : 20 + 100 * i;
    s += "<picture hidden=\"o" + std::to_string(i) + ".png\" hint_on=\"i.png\" xh=\"" + std::to_string(xh) +
         "\" yh=\"100\" x=\"" + std::to_string(xh) + "\" y=\"100\" hx=\"" + std::to_string(40 + 90 * i) +
         "\" hy=\"668\"" + (i == 1 ? " open=\"o1_open.png\"" : "") + "/>";
  }
  s += "</layout><layout level=\"2\" back=\"scene.png\">"
       "<picture hidden=\"s.png\" hint_on=\"i.png\" xh=\"200\" yh=\"200\" hx=\"40\" hy=\"668\"/>"
       "<picture hidden=\"s.png\" hint_on=\"i.png\" xh=\"600\" yh=\"300\" hx=\"130\" hy=\"668\"/></layout>";
  return s;
}

class HogTest : public FtdTest {
 protected:
  void SetUp() override {
    FtdTest::SetUp();
    g_lastHint = nullptr;
    RegisterScreenMaker(ScreenKind::Hint, &MakeHogHintStandIn);
    engine.files["dialogs\\hog.xml"] =
        "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">"
        "<Texture id=\"100\" z=\"10\"/>"
        "<Button id=\"3\" fname=\"btn.png\" x=\"1160\" y=\"652\" z=\"91\"/>"
        "<Button id=\"4\" fname=\"btn.png\" x=\"1160\" y=\"716\" z=\"93\"/>"
        "<Texture id=\"5\" x=\"1147\" y=\"741\" z=\"92\"/>"
        "<Ps id=\"8\" fname=\"particles\\hint_charge.psi\" x=\"1147\" y=\"724\" z=\"94\"/>"
        "<Text id=\"38\" x=\"40\" y=\"642\" x2=\"200\" y2=\"664\" txt=\"0\" z=\"91\"/></ElementsList>";
    engine.files["hog\\layouts.xml"] = HogLevels();
    for (int level : {1, 2, 10}) engine.AddPicture(HogPicturePath(level, "scene.png"), 1366, 640);
    for (int i = 0; i < 12; ++i)
      engine.AddPicture("hog\\1\\o" + std::to_string(i) + ".png", 64, 64, Disc(64, 64, 64), 64, 64);
    engine.AddPicture("hog\\1\\o1_open.png", 64, 64);
    engine.AddPicture("hog\\1\\i.png", 64, 64);
    // On a wider surface, as a power-of-two surface pads a picture.
    engine.AddPicture("hog\\2\\s.png", 40, 40, Bar(40, 64, 64), 64, 64);
    engine.AddPicture("hog\\2\\i.png", 64, 64);
  }
  void TearDown() override {
    hog.reset();
    FlushDeferredDeletes();
    FtdTest::TearDown();
  }

  struct HogOwner : CMessage {
    std::vector<int> heard;
    std::vector<bool> skipped;
    CHog* game = nullptr;
    void OnMessage(int m, CPicturesSet*) override {
      heard.push_back(m);
      skipped.push_back(game && game->Skipped());
    }
  };

  CHog& Open(int level = 1) {
    hog = std::make_unique<CHog>();
    hogOwner.game = hog.get();
    hog->Open(&hogOwner, level);
    return *hog;
  }
  void Frame(double dt = 0.02) { StepFrame(*hog, hogOwner.heard, dt); }
  void Run(double seconds, double dt = 0.02) {
    for (double t = 0; t < seconds && hogOwner.heard.empty(); t += dt) Frame(dt);
  }
  void Press(CPicturesSet* set, int id) {
    ASSERT_NE(set, nullptr);
    hog->OnMessage(id, set);
  }
  const PictureElement* Element(int id) const { return hog->MainDialog()->FindElement(id); }
  // The centre of record i's hidden picture.
  double Cx(int i) const { return hog->Item(i).xh + hog->Item(i).w / 2.0; }
  double Cy(int i) const { return hog->Item(i).yh + hog->Item(i).h / 2.0; }
  // Closes the first level's tutorial as finding its object does.
  void PassTutorial() {
    hog->OnMouseDown(Cx(CHog::kTutorialItem), Cy(CHog::kTutorialItem));
    hog->OnMessage(kMsgHintClosed1, nullptr);
    FlushDeferredDeletes();
  }

  HogOwner hogOwner;
  std::unique_ptr<CHog> hog;
};

}  // namespace mvtest
