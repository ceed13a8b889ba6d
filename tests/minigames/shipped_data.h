#pragma once
// The generated data tree of the built game, read as files, for the tests of the shipped mini-game
// data: its XML documents, the elements of a picture-set file by id, and the pictures' sizes and texels.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/png_file.h"

namespace mvtest {

namespace fs = std::filesystem;

inline std::filesystem::path DataTree() {
  if (const char* game = std::getenv("MV_GAME_DIR")) {
    const std::filesystem::path p = std::filesystem::path(game) / ".." / "data" / "tree";
    if (std::filesystem::is_directory(p)) return p.lexically_normal();
  }
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "data" / "tree";
}

// A resource name ("ftd\1\back.png") as a path below the tree.
inline std::filesystem::path InTree(const std::string& name) {
  std::string rel = name;
  for (char& c : rel)
    if (c == '\\') c = '/';
  return DataTree() / rel;
}

inline bool LoadDoc(const std::string& name, TiXmlDocument* doc) {
  std::ifstream in(InTree(name), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  doc->Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  return !text.empty() && !doc->Error();
}

struct Listed {
  std::string kind;
  int z = 0;
  int count = 0;
};

// Every element of the list by positive id, and the smallest z of the others.
inline std::map<int, Listed> Elements(const TiXmlDocument& doc, int* decorMinZ) {
  std::map<int, Listed> ids;
  *decorMinZ = 1 << 30;
  const TiXmlElement* list = doc.FirstChildElement("ElementsList");
  for (const TiXmlElement* el = list ? list->FirstChildElement() : nullptr; el;
       el = el->NextSiblingElement()) {
    int id = 0, z = 0;
    el->QueryIntAttribute("id", &id);
    el->QueryIntAttribute("z", &z);
    if (id > 0) {
      Listed& l = ids[id];
      l.kind = el->Value();
      l.z = z;
      ++l.count;
    } else if (std::string(el->Value()) != "Mask") {
      *decorMinZ = std::min(*decorMinZ, z);
    }
  }
  return ids;
}

// The picture decoded (B, G, R, A per pixel), or false.
inline bool ReadShippedPicture(const std::string& name, plat::image::DecodedImage* img) {
  return mvtest::ReadPng(InTree(name).string(), img);
}

inline bool PictureSize(const std::string& name, int* w, int* h) {
  plat::image::DecodedImage img;
  if (!ReadShippedPicture(name, &img)) return false;
  *w = img.w;
  *h = img.h;
  return true;
}

// Each wanted id is there once as its kind, and the file carries no other id.
inline void ExpectExactIds(const std::map<int, Listed>& ids, const std::map<int, std::string>& want) {
  for (const auto& [id, kind] : want) {
    ASSERT_TRUE(ids.count(id)) << id;
    EXPECT_EQ(ids.at(id).kind, kind) << id;
    EXPECT_EQ(ids.at(id).count, 1) << id;
  }
  for (const auto& [id, l] : ids) EXPECT_TRUE(want.count(id)) << "id " << id << " is not the game's";
}

}  // namespace mvtest
