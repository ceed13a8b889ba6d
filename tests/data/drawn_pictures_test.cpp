// The story-teller, the start-up screens and find the difference are drawn pictures: each comes from a
// drawing under data/art, words stay only where the game shows them, and the narrator is one
// character whose face changes with the mood.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/png_file.h"
#include "support/shipped_tree.h"

namespace {

struct Line {
  std::string source;  // "" without source=
  bool label = false;
};

// The picture lines of the manifest by name.
std::map<std::string, Line> PictureLines() {
  std::ifstream in(std::string(MV_SOURCE_DIR) + "data/manifest/pictures.txt");
  std::map<std::string, Line> out;
  for (std::string text; std::getline(in, text);) {
    std::istringstream words(text);
    std::string kind, name;
    if (!(words >> kind >> name) || kind != "picture") continue;
    Line& l = out[name];
    for (std::string w; words >> w;) {
      if (w.rfind("source=", 0) == 0) l.source = w.substr(7);
      if (w.rfind("label=", 0) == 0) l.label = true;
    }
  }
  return out;
}

struct Drawn {
  const char* name;
  bool words;  // the game shows the picture's words to the player
};

TEST(DrawnPictures, TheStoryTellerScreensAndFindTheDifferenceComeFromDrawingsWithWordsOnlyWhereShown) {
  const Drawn drawn[] = {
      {"graph\\city\\story_a.png", false}, {"graph\\city\\story_b.png", false},
      {"graph\\city\\story_c.png", false}, {"graph\\city\\story_frame.png", false},
      {"particles\\bolt.png", false},      {"logo\\01_studio.png", true},
      {"logo\\02_engine.png", true},       {"graph\\logo\\QEL_Logo.jpg", false},
      {"graph\\loading\\back.png", true},  {"ftd\\1\\back.png", false},
      {"ftd\\1\\d1.png", false},           {"ftd\\1\\d2.png", false},
      {"ftd\\1\\d3.png", false},           {"ftd\\1\\d4.png", false},
      {"ftd\\1\\d5.png", false},           {"ftd\\1\\coin_patch.png", false},
      {"ftd\\1\\coin_open.png", false},    {"ftd\\2\\back.png", false},
      {"ftd\\2\\a.png", false},            {"ftd\\2\\b.png", false},
      {"ftd\\2\\c.png", false},            {"ftd\\2\\d.png", false},
      {"ftd\\2\\coin_patch.png", false},   {"ftd\\2\\coin_open.png", false},
  };
  const std::map<std::string, Line> lines = PictureLines();
  ASSERT_FALSE(lines.empty());
  for (const Drawn& d : drawn) {
    SCOPED_TRACE(d.name);
    const auto it = lines.find(d.name);
    ASSERT_NE(it, lines.end());
    ASSERT_EQ(it->second.source.rfind("art/", 0), 0u) << "not drawn: " << it->second.source;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(MV_SOURCE_DIR) + "data/" + it->second.source));
    EXPECT_EQ(it->second.label, d.words);
  }
  // The thunder page's flash throws the drawn bolts.
  std::ifstream psi(std::string(MV_SOURCE_DIR) + "data/particles/story_flash.psi");
  const std::string text((std::istreambuf_iterator<char>(psi)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Tex=\"particles\\bolt.png\""), std::string::npos);
}

// Mean difference per channel between two pictures over a box.
double BoxDifference(const plat::image::DecodedImage& a, const plat::image::DecodedImage& b, int x1, int y1,
                     int x2, int y2) {
  double sum = 0;
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      for (int c = 0; c < 4; ++c, ++n) {
        const size_t i = (static_cast<size_t>(y) * a.w + x) * 4 + c;
        sum += std::abs(a.bytes[i] - b.bytes[i]);
      }
  return n ? sum / n : -1;
}

TEST(DrawnPictures, TheNarratorIsOneCharacterWhoseFaceChangesWithTheMood) {
  const std::string tree = mvtest::ShippedTree();
  if (tree.empty()) GTEST_SKIP() << "no generated data tree";
  plat::image::DecodedImage mood[3];
  const char* files[3] = {"story_a.png", "story_b.png", "story_c.png"};  // calm, surprised, smiling
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(mvtest::ReadPng(tree + "graph/city/" + files[i], &mood[i])) << files[i];
    ASSERT_EQ(mood[i].w, 240);
    ASSERT_EQ(mood[i].h, 240);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      SCOPED_TRACE(std::string(files[i]) + " / " + files[j]);
      // The same hood on the left of the face and the same beard below it...
      EXPECT_LT(BoxDifference(mood[i], mood[j], 56, 110, 72, 150), 2.0);
      EXPECT_LT(BoxDifference(mood[i], mood[j], 100, 160, 140, 190), 2.0);
      // ...and another look in the eyes.
      EXPECT_GT(BoxDifference(mood[i], mood[j], 86, 78, 154, 112), 12.0);
    }
}

}  // namespace
