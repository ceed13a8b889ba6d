#pragma once
// Card solitaire tests: the find-the-difference test engine with a working generator (its queue of
// answers first, then a seeded sequence of its own), the card pictures at their sizes, the dialogs
// and a layout file in memory, a profile store with one player, stand-ins for the hint pop-up and the
// help screen, and a frame that updates the game's dialogs before the game, as the program does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ftd_fixture.h"
#include "minigames/solitaire/solitaire.h"

namespace mvtest {

class SolitaireEngine final : public FtdEngine {
 public:
  int Random_Int(int min, int max) override {
    if (!ints.empty()) return FtdEngine::Random_Int(min, max);
    ++draws;
    seed_ = seed_ * 214013u + 2531011u;
    return min + static_cast<int>((seed_ >> 16) % static_cast<uint32_t>(max - min + 1));
  }
  void Random_Seed(int seed) override {
    seed_ = static_cast<uint32_t>(seed ? seed : 99);
    seeds.push_back(seed);
  }
  int draws = 0;
  std::vector<int> seeds;

 private:
  uint32_t seed_ = 1;
};

// The shipped sample's level 2: five face-down cards under a row of six, one fixed and one turned.
inline std::string SampleLayout(int level = 2, int seed = 12345) {
  return "<layout level=\"" + std::to_string(level) + "\" seed=\"" + std::to_string(seed) +
         "\">"
         "<card num=\"1\" x=\"0\" y=\"0\" hidden=\"1\"><blocked_with num=\"6\"/><blocked_with num=\"7\"/></card>"
         "<card num=\"2\" x=\"110\" y=\"0\" hidden=\"1\" coin=\"1\"><blocked_with num=\"7\"/><blocked_with num=\"8\"/></card>"
         "<card num=\"3\" x=\"220\" y=\"0\" hidden=\"1\"><blocked_with num=\"8\"/><blocked_with num=\"9\"/></card>"
         "<card num=\"4\" x=\"330\" y=\"0\" hidden=\"1\"><blocked_with num=\"9\"/><blocked_with num=\"10\"/></card>"
         "<card num=\"5\" x=\"440\" y=\"0\" hidden=\"1\"><blocked_with num=\"10\"/><blocked_with num=\"11\"/></card>"
         "<card num=\"6\" x=\"-55\" y=\"75\" val=\"H5\"/><card num=\"7\" x=\"55\" y=\"75\"/>"
         "<card num=\"8\" x=\"165\" y=\"75\"/><card num=\"9\" x=\"275\" y=\"75\"/>"
         "<card num=\"10\" x=\"385\" y=\"75\"/><card num=\"11\" x=\"495\" y=\"75\" angle=\"8\"/></layout>";
}

// A layout whose tableau values are all fixed, with a deck of every other value: the open card and
// the first draws as given, the others after them in a fixed order; the last may end the stock, which
// then keeps its order.
inline std::string FixedLayout(int level, const std::vector<std::string>& tableau, const std::vector<std::string>& deck,
                               bool finishLast = false) {
  std::string xml = "<layout level=\"" + std::to_string(level) + "\">";
  for (size_t i = 0; i < tableau.size(); ++i)
    xml += "<card num=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string(i * 110) + "\" val=\"" + tableau[i] + "\"/>";
  std::vector<std::string> all = deck;
  for (const char* s : {"C", "D", "H", "S"})
    for (const char* r : {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"}) {
      const std::string v = std::string(s) + r;
      if (std::find(tableau.begin(), tableau.end(), v) == tableau.end() && std::find(deck.begin(), deck.end(), v) == deck.end())
        all.push_back(v);
    }
  xml += "<deck>";
  for (size_t i = 0; i < all.size(); ++i)
    xml += "<card val=\"" + all[i] + (finishLast && i + 1 == all.size() ? "\" finish=\"1" : "") + "\"/>";
  return xml + "</deck></layout>";
}

struct AskedHelp {
  int page;
  bool overBoard;
};
inline std::vector<AskedHelp> g_askedHelps;
inline std::unique_ptr<CGameScreen> MakeHelpStandIn(CMessage*, const ScreenArgs& args) {
  g_askedHelps.push_back({args.number, args.overBoard});
  return std::make_unique<CGameScreen>();
}

class SolitaireTest : public MiniGameTest<SolitaireEngine> {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    store_->Active()->EnabledHints = 0;
    g_askedHints.clear();
    g_askedHelps.clear();
    RegisterScreenMaker(ScreenKind::Hint, &MakeHintStandIn);
    RegisterScreenMaker(ScreenKind::Help, &MakeHelpStandIn);
    engine.files["dialogs\\solitaire.xml"] =
        "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">"
        "<Button id=\"3\" fname=\"btn.png\" x=\"20\" y=\"712\" z=\"5001\"/>"
        "<Touch id=\"4\" tx1=\"1000\" ty1=\"715\" tx2=\"1140\" ty2=\"759\"/>"
        "<Button id=\"5\" fname=\"btn.png\" x=\"388\" y=\"715\" z=\"5001\"/>"
        "<Button id=\"6\" fname=\"btn.png\" x=\"1166\" y=\"712\" z=\"5001\"/>"
        "<Texture id=\"10\" fname=\"btn.png\" x=\"1000\" y=\"715\"/><Texture id=\"11\" fname=\"btn.png\" x=\"1000\" y=\"715\"/>"
        "<Texture id=\"13\" fname=\"btn.png\" x=\"408\" y=\"525\"/><Texture id=\"14\" fname=\"btn.png\" x=\"408\" y=\"525\"/>"
        "<Texture id=\"16\" fname=\"btn.png\" x=\"1000\" y=\"715\"/>"
        "<Text id=\"37\" x=\"560\" y=\"722\" x2=\"760\" y2=\"750\" txt=\" \"/>"
        "<Text id=\"38\" x=\"885\" y=\"720\" x2=\"980\" y2=\"752\" txt=\"0\"/></ElementsList>";
    engine.files["dialogs\\no_more_cards.xml"] = "<ElementsList fadein=\"0.3\" fadeout=\"0.3\"/>";
    engine.files[kSolitaireLayoutFile] = SampleLayout();
    engine.AddPicture("btn.png", 140, 44);
    for (int s = 0; s < kCardSuits; ++s)
      for (int r = 0; r <= kJokerRank; ++r) engine.AddPicture(CardPictureName({s, r}), 100, 150);
    for (const char* name : {"cards_back", "cards_shadow", "cards_face", "cards_face_blocked", "cards_glow"})
      engine.AddPicture(std::string("graph\\Cards\\") + name + ".png", 100, 150);
  }
  void TearDown() override {
    game.reset();
    RegisterScreenMaker(ScreenKind::Hint, nullptr);
    RegisterScreenMaker(ScreenKind::Help, nullptr);
    MiniGameTest::TearDown();
  }

  struct Owner : CMessage {
    std::vector<int> heard;
    CSolitaire* game = nullptr;
    bool failed = false, skipped = false;
    void OnMessage(int m, CPicturesSet*) override {
      heard.push_back(m);
      if (game) failed = game->End().failed, skipped = game->Skipped();
    }
  };

  CSolitaire& Open(int level = 2) {
    game = std::make_unique<CSolitaire>();
    owner.game = game.get();
    game->Init(&owner, level);
    return *game;
  }
  // One frame: the dialogs, then the game, then the deferred deletions.
  void Frame(double dt = 0.02) { StepFrame(*game, owner.heard, dt, {game->NoMoreCardsDialog()}); }
  void Run(double seconds, double dt = 0.02) {
    for (double t = 0; t < seconds && owner.heard.empty(); t += dt) Frame(dt);
  }
  // Runs until no card flies.
  void Settle() {
    for (int i = 0; i < 200 && game->AnyFlying(); ++i) Frame();
  }
  // A click on the middle of a dealt card.
  void ClickCard(int index) {
    const SolitaireDealtCard& c = game->Cards()[static_cast<size_t>(index)];
    const double cx = 50, cy = 75;
    game->OnMouseDown(c.x + cx * std::cos(c.angle) - cy * std::sin(c.angle),
                      c.y + cx * std::sin(c.angle) + cy * std::cos(c.angle));
  }
  void ClickStock() { game->OnMouseDown(game->StockX() + 10, CSolitaire::kPileY + 50); }
  // A free tableau card that fits the open card, or -1.
  int FittingCard() const {
    const SolitaireDealtCard* open = game->OpenCard();
    for (size_t i = 0; i < game->Cards().size(); ++i) {
      const SolitaireDealtCard& c = game->Cards()[i];
      if ((c.state == SolitaireDealtCard::kTableau || c.state == SolitaireDealtCard::kInSlot) && game->IsFree(c) &&
          open && CardFits(c.value.rank, open->value.rank))
        return static_cast<int>(i);
    }
    return -1;
  }
  const PictureElement* Element(int id) const { return game->MainDialog()->FindElement(id); }

  Owner owner;
  std::unique_ptr<CSolitaire> game;
};

}  // namespace mvtest
