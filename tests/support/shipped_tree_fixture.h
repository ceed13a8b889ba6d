#pragma once
// The headless engine and the picture-set services started over the generated data tree, for tests
// that read the shipped files. A fixture names a file the tree must hold; without it (data not built)
// the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "gui/pictures_set.h"
#include "gui/pictures_set_engine_fixture.h"
#include "support/shipped_tree.h"

namespace mvtest {

// "dialogs\\logomenu.xml" -> "logomenu": a test name, and the name of its picture.
inline std::string FileStem(const std::string& file) {
  const size_t slash = file.find_last_of("\\/");
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  return base.substr(0, base.find('.'));
}

class ShippedTreeTest : public PicturesSetEngineTest {
 protected:
  // A file of the tree the test reads ("dialogs/logomenu.xml").
  virtual const char* Probe() const = 0;

  // Points the program folder at the tree and starts the services, or skips the test. A fixture that
  // does more first asks IsSkipped().
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    const std::string tree = ShippedTree();
    if (tree.empty() || !std::filesystem::exists(tree + Probe())) GTEST_SKIP() << "no generated data tree";
    config.programFolder = tree;
    StartServices();
  }

  // With MV_DIALOG_SHOTS set, a picture of the set as shown (faded and slid in, the `lifted` elements
  // hidden) into that folder, for a look by eye.
  void ShotIfAsked(CPicturesSet& set, const char* file, std::initializer_list<int> lifted = {}) {
    const char* dir = std::getenv("MV_DIALOG_SHOTS");
    if (!dir) return;
    set.FadeIn(0);
    set.SetShown(true, 1.0);  // the set slides in over one second
    for (int id : lifted) set.SetAlpha(id, 0);
    manager->Update(1 / 60.0f);
    plat::SavePng(Draw(0xFF406080), std::string(dir) + "/" + FileStem(file) + ".png");
  }
};

}  // namespace mvtest
