#pragma once
// Board drawing tests: the hand-made board of item_fixture.h with named pictures for everything the
// layers draw, probe pieces that record the layers they are asked for, and readers of what the engine
// was given (picture names in order, runs of one texture and blend).
#include <map>
#include <string>
#include <vector>

#include "item_fixture.h"

namespace mvtest {

// A piece of any kind that draws one marker quad per layer it is asked for (and per underlay).
class ProbePiece final : public CM3Item {
 public:
  ProbePiece(int pieceKind, QorTexture marker) : marker_(marker) { kind = pieceKind; }
  void Render(int layer) override { Mark(marker_ + layer); }
  void RenderUnderlay(int layer) override { Mark(marker_ + 0x100 + layer); }
  void Destroy() override { CM3Item::Destroy(); }

 private:
  static void Mark(QorTexture t) {
    QorQuad q{};
    q.tex = t;
    q.blend = QOR_BLEND_DEFAULT;
    g_qor->Gfx_RenderQuad(&q);
  }
  QorTexture marker_;
};

class RenderBoardTest : public ItemBoardTest {
 protected:
  void SetUp() override {
    ItemBoardTest::SetUp();
    board.levelLoaded = true;
  }

  // A picture of w x h called `name` in what Drawn() reports.
  CTextureInfo* Picture(const std::string& name, int w = 128, int h = 128) {
    pictures.push_back(engine.MakePicture(w, h));
    names_[pictures.back()->texture] = name;
    return pictures.back().get();
  }
  // A probe piece whose layer markers read "<name>@<layer>" (underlays "<name>_under@<layer>").
  std::unique_ptr<ProbePiece> Probe(const std::string& name, int kind) {
    const QorTexture marker = 0x100000 + 0x1000 * static_cast<QorTexture>(probes_++);
    for (int l = 0; l < 38; ++l) {
      names_[marker + l] = name + "@" + std::to_string(l);
      names_[marker + 0x100 + l] = name + "_under@" + std::to_string(l);
    }
    return std::make_unique<ProbePiece>(kind, marker);
  }
  // Item types whose pictures are called fig0, fig1, ...
  void NamedTypes(int n) {
    board.itemTypeCount = n;
    for (int i = 0; i < n; ++i) board.itemTypes[i].picture = Picture("fig" + std::to_string(i));
  }
  // Every picture of the board layout, the goal tiles and the cells' own pictures.
  void NamePictures() {
    M3BoardPictures& p = board.boardPictures;
    p.tilesBack = Picture("back", 132, 132);
    p.sets[0].tile = Picture("set1", 124, 124);
    p.sets[1].tile = Picture("set2", 124, 124);
    p.sets[0].selected = Picture("selected1", 68, 68);
    p.sets[1].selected = Picture("selected2", 68, 68);
    p.straightBorder = Picture("straight", 132, 24);
    p.straightShortL = Picture("shortl", 132, 24);
    p.straightShortR = Picture("shortr", 132, 24);
    p.straightShortLR = Picture("shortlr", 132, 24);
    p.borderCorner = Picture("corner", 32, 32);
    p.wall = Picture("wall", 104, 216);
    p.wallShadow = Picture("wallShadow", 104, 216);
    p.stones = Picture("stones", 96, 224);
    p.stonesShadow = Picture("stonesShadow", 96, 224);
    p.boards = Picture("boards", 96, 224);
    p.boardsShadow = Picture("boardsShadow", 96, 224);
    M3Graphics& g = board.graphics;
    for (int c = 1; c <= kM3TileColours; ++c) g.tiles.tile[c - 1] = Picture("tile" + std::to_string(c), 132, 132);
    g.bombs.floorButton[0] = Picture("button1", 64, 64);
    g.bombs.floorButton[1] = Picture("button2", 64, 64);
    g.chainFireIce.disableFire = Picture("nofire", 86, 84);
    g.chainFireIce.ice = Picture("ice", 136, 136);
    g.chainFireIce.chain = Picture("chain", 120, 120);
    for (int b = 1; b <= 3; ++b) g.trunkToggle.toggleBlocker[b - 1] = Picture("blocker" + std::to_string(b));
  }

  // Names of the drawn quads in order, "+" marking additive ones, runs of one name kept once.
  std::vector<std::string> Drawn() const {
    std::vector<std::string> out;
    for (const QorQuad& q : engine.quads) {
      auto it = names_.find(q.tex);
      std::string n = q.tex == 0 ? "overlay" : it == names_.end() ? "?" : it->second;
      if (q.blend != QOR_BLEND_DEFAULT) n += "+";
      if (out.empty() || out.back() != n) out.push_back(n);
    }
    return out;
  }
  // The quads drawn with the picture called `name`.
  std::vector<QorQuad> Quads(const std::string& name) const {
    std::vector<QorQuad> out;
    for (const QorQuad& q : engine.quads) {
      auto it = names_.find(q.tex);
      if (it != names_.end() && it->second == name) out.push_back(q);
    }
    return out;
  }
  // Runs of quads with one texture and blend mode: the draw calls the engine makes of them.
  int Batches() const {
    int runs = 0;
    for (size_t i = 0; i < engine.quads.size(); ++i)
      if (i == 0 || engine.quads[i].tex != engine.quads[i - 1].tex ||
          engine.quads[i].blend != engine.quads[i - 1].blend)
        ++runs;
    return runs;
  }
  static double Alpha(const QorQuad& q) { return (q.v[0].col >> 24) / 255.0; }

 private:
  std::map<QorTexture, std::string> names_;
  int probes_ = 0;
};

}  // namespace mvtest
