#pragma once
// Tile-pairs tests: the mini-game fixture over an engine whose generator is seeded, and a stand-in
// hint pop-up and help screen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "minigame_fixture.h"
#include "minigames/tiles/mhj.h"
#include "minigames/tiles/mhj_layout.h"
#include "shell/screen_factory.h"
#include "support/memory_files.h"
#include "support/null_qor.h"

namespace mvtest {

class MhjEngine final : public NullQor {
 public:
  MhjEngine() : previous_(g_qor) { g_qor = this; }
  ~MhjEngine() override { g_qor = previous_; }

  std::map<std::string, std::string> files;
  std::mt19937 rng{1};
  int draws = 0;

  void* Resource_Load(const char* name, uint32_t* size) override { return LoadFromMemory(files, name, size); }
  void Resource_Free(void* p) override { std::free(p); }
  int Random_Int(int min, int max) override {
    ++draws;
    return max <= min ? min : std::uniform_int_distribution<int>(min, max)(rng);
  }
  // Every picture loads, 16 x 16.
  QorTexture Texture_Load(const char*, uint32_t, bool) override { return 0x100; }
  int Texture_GetWidth(QorTexture, bool) override { return 16; }
  int Texture_GetHeight(QorTexture, bool) override { return 16; }
  float Random_Float(float min, float max) override {
    ++draws;
    return max <= min ? min : std::uniform_real_distribution<float>(min, max)(rng);
  }

 private:
  Qor* previous_;
};

// A layout of one level from block lines, e.g. Blocks({{10, 10, 0}, {12, 10, 0}}).
struct Cell {
  int x, y, h, t = -1;
};
inline std::string LayoutOf(const std::vector<Cell>& cells, int level = 1) {
  std::string s = "<layout level=\"" + std::to_string(level) + "\">";
  for (const Cell& c : cells) {
    s += "<block x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) + "\" h=\"" +
         std::to_string(c.h) + "\"";
    if (c.t >= 0) s += " t=\"" + std::to_string(c.t) + "\"";
    s += "/>";
  }
  return s + "</layout>";
}

// Screens asked for: hint pop-ups by file, help pages.
struct MhjAsked {
  std::vector<std::string> hints;
  std::vector<std::pair<double, double>> hintPlaces;  // (0, 0) when not placed
  std::vector<int> helpPages;
};
inline MhjAsked g_asked;
inline std::unique_ptr<CGameScreen> MakeMhjHintStandIn(CMessage*, const ScreenArgs& args) {
  g_asked.hints.push_back(args.name);
  g_asked.hintPlaces.push_back(args.placed ? std::pair{args.x, args.y} : std::pair{0.0, 0.0});
  return std::make_unique<CGameScreen>();
}
inline std::unique_ptr<CGameScreen> MakeMhjHelpStandIn(CMessage*, const ScreenArgs& args) {
  g_asked.helpPages.push_back(args.overBoard ? args.number : -args.number);
  return std::make_unique<CGameScreen>();
}

class MhjTest : public MiniGameTest<MhjEngine> {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    g_asked = MhjAsked{};
    RegisterScreenMaker(ScreenKind::Hint, &MakeMhjHintStandIn);
    RegisterScreenMaker(ScreenKind::Help, &MakeMhjHelpStandIn);
    engine.files["dialogs\\mahjong.xml"] =
        "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">"
        "<Button id=\"3\" fname=\"b.png\" x=\"20\" y=\"712\"/><Button id=\"4\" fname=\"b.png\" x=\"1150\" "
        "y=\"712\"/>"
        "<Texture id=\"5\" fname=\"bar.png\" x=\"1226\" y=\"606\"/>"
        "<Button id=\"101\" fname=\"b.png\" x=\"1236\" y=\"198\"/>"
        "<Button id=\"102\" fname=\"b.png\" x=\"420\" y=\"712\"/>"
        "<Button id=\"104\" fname=\"b.png\" x=\"220\" y=\"712\"/></ElementsList>";
    engine.files["dialogs\\no_more_moves.xml"] = "<ElementsList fadein=\"0.5\" fadeout=\"0.4\"/>";
  }
  void TearDown() override {
    game.reset();
    RegisterScreenMaker(ScreenKind::Hint, nullptr);
    RegisterScreenMaker(ScreenKind::Help, nullptr);
    MiniGameTest::TearDown();
  }

  struct Owner : CMessage {
    std::vector<int> heard;
    ScreenEnd end;  // the screen's end values when it told
    CMhj* game = nullptr;
    void OnMessage(int m, CPicturesSet*) override {
      heard.push_back(m);
      if (game) end = game->End();
    }
  };

  // A game of the level over the given blocks; hints on level 1 only when asked.
  CMhj& Open(const std::vector<Cell>& cells, int level = 1, bool hints = false) {
    engine.files[kMhjLayoutFile] = LayoutOf(cells, level);
    store_->SetEnabledHints(hints);
    game = std::make_unique<CMhj>();
    owner.game = game.get();
    game->Init(&owner, level);
    return *game;
  }
  // Past the opening: frames until the drop-in is over, the pop-ups it brings closed.
  void PastOpening() {
    Run(CMhj::kOpeningSeconds + 0.2);
    CloseHint();
  }
  void CloseHint() {
    if (game->HintPopup()) game->OnMessage(kMsgHintClosed0, nullptr);
    FlushDeferredDeletes();
  }
  void Frame(double dt = 0.02) { StepFrame(*game, owner.heard, dt, {game->NoMovesDialog()}); }
  void Run(double seconds, double dt = 0.02) {
    for (double t = 0; t < seconds && owner.heard.empty(); t += dt) Frame(dt);
  }
  // A click at the middle of a block's face, two frames after the last so the input lock has passed.
  void Click(const MhjBlock* b) {
    Frame();
    Frame();
    game->OnMouseDown(b->sx + 58, b->sy + 44);
  }
  MhjBlock* At(int x, int y, int h) { return game->Board().At(x, y, h); }
  void Press(CPicturesSet* set, int id) {
    ASSERT_NE(set, nullptr);
    game->OnMessage(id, set);
  }

  Owner owner;
  std::unique_ptr<CMhj> game;
};

}  // namespace mvtest
