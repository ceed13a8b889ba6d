#pragma once
// Board tests: an engine whose files live in memory (written by each test), whose random numbers come
// from a seeded generator and whose every ".png" loads as a 64 x 64 picture unless named missing; a
// resource manager over it; and helpers that write level files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "match3/m3.h"
#include "match3/pieces/m3_standart_item.h"
#include "media/resource_manager.h"
#include "support/memory_files.h"
#include "support/null_qor.h"
#include "support/service_guard.h"

namespace mvtest {

class BoardEngine final : public NullQor {
 public:
  BoardEngine() : previous_(g_qor) { g_qor = this; }
  ~BoardEngine() override { g_qor = previous_; }

  std::map<std::string, std::string> files;
  std::set<std::string> missingPictures;
  std::mt19937 rng{1};
  std::vector<QorQuad> quads;

  void* Resource_Load(const char* name, uint32_t* size) override { return LoadFromMemory(files, name, size); }
  void Resource_Free(void* p) override { std::free(p); }
  int Random_Int(int min, int max) override {
    if (max < min) return min;
    return std::uniform_int_distribution<int>(min, max)(rng);
  }
  float Random_Float(float min, float max) override {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(rng);
  }
  QorTexture Texture_Load(const char* name, uint32_t, bool) override {
    const std::string n = name ? name : "";
    if (n.size() < 4 || n.compare(n.size() - 4, 4, ".png") != 0 || missingPictures.count(n)) return 0;
    auto [it, added] = handles_.emplace(n, next_);
    if (added) ++next_;
    return it->second;
  }
  int Texture_GetWidth(QorTexture, bool) override { return 64; }
  int Texture_GetHeight(QorTexture, bool) override { return 64; }
  void Gfx_RenderQuad(const QorQuad* q) override { quads.push_back(*q); }
  QorTexture Handle(const std::string& name) const {
    auto it = handles_.find(name);
    return it == handles_.end() ? 0 : it->second;
  }

 private:
  Qor* previous_;
  std::map<std::string, QorTexture> handles_;
  QorTexture next_ = 0x100;
};

// One cell of a level file: column and the attribute text ("Item=\"1\" Tiles=\"2\"").
struct LevelCell {
  int x, y;
  std::string attrs;
};

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = std::make_unique<CResourceManager>();
    services.Install(g_resourceManager, manager_);
  }
  void TearDown() override {
    board.reset();
    services.Restore();
  }

  // Items: "<Item .../>" lines; cells grouped into Lines by row.
  static std::string LevelXml(const std::vector<std::string>& items, const std::vector<LevelCell>& cells,
                              const std::string& levelAttrs = "TimeLimit=\"60\" MovesLimit=\"20\"") {
    std::ostringstream s;
    s << "<Level " << levelAttrs << ">\n";
    for (const std::string& i : items) s << "  " << i << "\n";
    std::map<int, std::vector<const LevelCell*>> rows;
    for (const LevelCell& c : cells) rows[c.y].push_back(&c);
    for (const auto& [y, row] : rows) {
      s << "  <Line num=\"" << y << "\">";
      for (const LevelCell* c : row) s << "<Cell num=\"" << c->x << "\" " << c->attrs << "/>";
      s << "</Line>\n";
    }
    s << "</Level>\n";
    return s.str();
  }
  // n item types fig_0 .. fig_n-1 with chance 1.
  static std::vector<std::string> Items(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("<Item fname=\"fig_" + std::to_string(i) + "\"/>");
    return v;
  }
  // Every cell of the rectangle with the same attributes.
  static std::vector<LevelCell> Rect(int x0, int y0, int w, int h, const std::string& attrs) {
    std::vector<LevelCell> v;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) v.push_back({x, y, attrs});
    return v;
  }

  void WriteLevel(int number, const std::string& xml) {
    char name[32];
    std::snprintf(name, sizeof name, "level\\%03d.xml", number);
    engine.files[name] = xml;
  }
  // "level\levels.xml" listing the given file numbers as Level entries.
  void WriteLevels(const std::vector<int>& numbers) {
    std::string s = "<Levels>";
    for (int n : numbers) s += "<Level number=\"" + std::to_string(n) + "\"/>";
    engine.files["level\\levels.xml"] = s + "</Levels>";
  }
  // A started board with level file 1 as level 1.
  CM3& StartLevel(const std::string& xml) {
    WriteLevels({1});
    WriteLevel(1, xml);
    board = std::make_unique<CM3>();
    board->Start(nullptr);
    board->InitLevel(1);
    return *board;
  }

  static const CM3StandartItem* Standard(const CM3Cell* cell) {
    if (!cell || cell->GetItemKind() != kM3ItemStandart) return nullptr;
    return static_cast<const CM3StandartItem*>(cell->item.get());
  }
  // The colour of the standard piece at (x, y), -2 for none.
  int ColourAt(int x, int y) const {
    const CM3StandartItem* p = Standard(board->Cell(x, y));
    return p ? p->colour : -2;
  }

  BoardEngine engine;
  std::unique_ptr<CM3> board;

 private:
  std::unique_ptr<CResourceManager> manager_;

 protected:
  ServiceGuard services;  // after the services it deletes
};

}  // namespace mvtest
