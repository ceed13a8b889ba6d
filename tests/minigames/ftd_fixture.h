#pragma once
// Find-the-difference tests: the mini-game fixture over an engine whose pictures have the sizes a test
// gives them, and a stand-in hint pop-up.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/particle_readers.h"
#include "minigame_fixture.h"
#include "minigames/ftd/ftd.h"
#include "shell/screen_factory.h"
#include "support/memory_files.h"
#include "support/null_qor.h"

namespace mvtest {

// Also the hidden-object tests' engine: a picture may carry texels that Texture_Lock hands out.
class FtdEngine : public NullQor {
 public:
  FtdEngine() : previous_(g_qor) { g_qor = this; }
  ~FtdEngine() override { g_qor = previous_; }

  std::map<std::string, std::string> files;
  std::deque<int> ints;  // Random_Int answers, clamped into the range; then the lower bound

  void* Resource_Load(const char* name, uint32_t* size) override { return LoadFromMemory(files, name, size); }
  void Resource_Free(void* p) override { std::free(p); }
  int Random_Int(int min, int max) override {
    if (ints.empty()) return min;
    const int v = ints.front();
    ints.pop_front();
    return v < min ? min : (v > max ? max : v);
  }
  // A picture that Texture_Load finds under this name.
  void AddPicture(const std::string& name, int w, int h) {
    const QorTexture t = next_++;
    names_[name] = t;
    sizes_[t] = {w, h};
  }
  QorTexture Texture_Load(const char* name, uint32_t, bool) override {
    auto it = names_.find(name ? name : "");
    return it == names_.end() ? 0 : it->second;
  }
  // The same with texels on a surface of sw x sh (row pitch sw), as the GL layer's CPU copy keeps them.
  void AddPicture(const std::string& name, int w, int h, std::vector<uint32_t> texels, int sw, int sh) {
    AddPicture(name, w, h);
    const QorTexture t = names_[name];
    surfaces_[t] = {sw, sh};
    texels_[t] = std::move(texels);
  }
  int Texture_GetWidth(QorTexture t, bool image) override { return Size(t, image).first; }
  int Texture_GetHeight(QorTexture t, bool image) override { return Size(t, image).second; }
  uint32_t* Texture_Lock(QorTexture t, bool, int, int, int, int) override {
    auto it = texels_.find(t);
    if (failLocks || it == texels_.end()) return nullptr;
    ++locks;
    return it->second.data();
  }
  void Texture_Unlock(QorTexture) override { ++unlocks; }

  bool failLocks = false;
  int locks = 0, unlocks = 0;

 private:
  std::pair<int, int> Size(QorTexture t, bool image) {
    if (!image && surfaces_.count(t)) return surfaces_[t];
    return sizes_.count(t) ? sizes_[t] : std::pair<int, int>{0, 0};
  }

  Qor* previous_;
  QorTexture next_ = 0x100;
  std::map<std::string, QorTexture> names_;
  std::map<QorTexture, std::pair<int, int>> sizes_;
  std::map<QorTexture, std::pair<int, int>> surfaces_;
  std::map<QorTexture, std::vector<uint32_t>> texels_;
};

// Hint pop-ups asked for, by file and mode.
struct AskedHint {
  std::string file;
  int mode;
};
inline std::vector<AskedHint> g_askedHints;
inline std::unique_ptr<CGameScreen> MakeHintStandIn(CMessage*, const ScreenArgs& args) {
  g_askedHints.push_back({args.name, args.number});
  return std::make_unique<CGameScreen>();
}

// Level 1: two differences and a coin; level 11: one difference.
constexpr const char* kTwoAndACoin =
    "<layout level=\"1\" back=\"back.png\">"
    "  <picture hidden=\"a.png\" x=\"1\" y=\"2\" xh=\"100\" yh=\"120\"/>"
    "  <picture hidden=\"b.png\" xh=\"400\" yh=\"300\"/>"
    "  <picture coin=\"1\" hidden=\"coin.png\" open=\"coin_open.png\" xh=\"560\" yh=\"600\"/>"
    "</layout>"
    "<layout level=\"11\" back=\"back.png\"><picture hidden=\"z.png\" xh=\"10\" yh=\"10\"/></layout>";

class FtdTest : public MiniGameTest<FtdEngine> {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    g_askedHints.clear();
    RegisterScreenMaker(ScreenKind::Hint, &MakeHintStandIn);
    engine.files["dialogs\\ftd.xml"] =
        "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">"
        "<Texture id=\"100\" z=\"10\"/><Texture id=\"101\" x=\"683\" z=\"10\"/>"
        "<Button id=\"3\" fname=\"btn.png\" x=\"20\" y=\"712\" z=\"91\"/>"
        "<Button id=\"4\" fname=\"btn.png\" x=\"1150\" y=\"712\" z=\"93\"/>"
        "<Texture id=\"5\" x=\"1142\" y=\"740\" z=\"92\"/>"
        "<Ps id=\"8\" fname=\"particles\\hint_charge.psi\" x=\"1142\" y=\"723\" z=\"94\"/></ElementsList>";
    // The charge spark needs a description that loads: a set skips an element whose description does not.
    InstallParticleReaders(Resources());
    engine.files["particles\\hint_charge.psi"] =
        "<ps Tex=\"particles\\spark.png\" BlendMode=\"1\" ParticleWidth=\"8\" ParticleHeight=\"8\" "
        "nEmission=\"10\""
        " Lifetime=\"-1\" ParticleLifeMin=\"1\" ParticleLifeMax=\"1\" Direction=\"0\" Spread=\"0\" "
        "SpeedMin=\"0\""
        " SpeedMax=\"0\" GravityMin=\"0\" GravityMax=\"0\" RadialAccelMin=\"0\" RadialAccelMax=\"0\""
        " TangentialAccelMin=\"0\" TangentialAccelMax=\"0\" SizeStart=\"1\" SizeEnd=\"1\" SizeVar=\"0\""
        " SpinStart=\"0\" SpinEnd=\"0\" SpinVar=\"0\" ColorStartR=\"1\" ColorStartG=\"1\" ColorStartB=\"1\""
        " ColorStartA=\"1\" ColorEndR=\"1\" ColorEndG=\"1\" ColorEndB=\"1\" ColorEndA=\"1\" ColorVar=\"0\""
        " AlphaVar=\"0\"/>";
    engine.AddPicture("particles\\spark.png", 8, 8);
    engine.files["ftd\\layouts.xml"] = kTwoAndACoin;
    for (int level : {1, 11}) engine.AddPicture(FtdPicturePath(level, "back.png"), 683, 700);
    engine.AddPicture("btn.png", 180, 50);
    engine.AddPicture("ftd\\1\\a.png", 64, 48);
    engine.AddPicture("ftd\\1\\b.png", 80, 80);
    engine.AddPicture("ftd\\1\\coin.png", 48, 48);
    engine.AddPicture("ftd\\1\\coin_open.png", 48, 48);
    engine.AddPicture("ftd\\11\\z.png", 30, 30);
  }
  void TearDown() override {
    game.reset();
    RegisterScreenMaker(ScreenKind::Hint, nullptr);
    MiniGameTest::TearDown();
  }

  struct Owner : CMessage {
    std::vector<int> heard;
    std::vector<bool> skipped;  // the screen's flag when each message came
    CFtd* game = nullptr;
    void OnMessage(int m, CPicturesSet*) override {
      heard.push_back(m);
      skipped.push_back(game && game->Skipped());
    }
  };

  CFtd& Open(int level = 1) {
    game = std::make_unique<CFtd>();
    owner.game = game.get();
    game->Open(&owner, level);
    return *game;
  }
  // One frame: the dialogs, then the game, then the deferred deletions.
  void Frame(double dt = 0.02) { StepFrame(*game, owner.heard, dt); }
  void Run(double seconds, double dt = 0.02) {
    for (double t = 0; t < seconds && owner.heard.empty(); t += dt) Frame(dt);
  }
  // Sends a message as the dialog would.
  void Press(CPicturesSet* set, int id) {
    ASSERT_NE(set, nullptr);
    game->OnMessage(id, set);
  }
  const PictureElement* Element(int id) const { return game->MainDialog()->FindElement(id); }

  Owner owner;
  std::unique_ptr<CFtd> game;
};

}  // namespace mvtest
