// The shipped name-dialog files, read from the generated data tree: every id the dialogs drive is there,
// as the kind they need, with its picture or font.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gui/pictures_set.h"
#include "support/dialog_checks.h"
#include "support/shipped_tree_fixture.h"

namespace mvtest {
namespace {

using K = PictureElementKind;

struct DialogFile {
  const char* name;
  std::vector<std::pair<int, K>> ids;
  bool textsWritten;  // the dialog copies names into its texts (the name forms point theirs instead)
};

class NameDialogFiles : public ShippedTreeTest {
 protected:
  const char* Probe() const override { return "dialogs/change_name.xml"; }
};

TEST_F(NameDialogFiles, CarryEveryElementTheDialogsDrive) {
  const std::vector<std::pair<int, K>> form = {{1, K::Button}, {2, K::Button}, {10, K::Text}};
  std::vector<std::pair<int, K>> list = {{1, K::Button}, {2, K::Button}, {3, K::Button},
                                         {4, K::Button}, {5, K::Button}, {6, K::Button}};
  for (int k = 0; k < 5; ++k) {
    list.push_back({10 + k, K::Text});
    list.push_back({20 + k, K::Button});
  }
  const std::vector<DialogFile> files = {
      {"dialogs\\first_name.xml", form, false},
      {"dialogs\\new_name.xml", form, false},
      {"dialogs\\change_name.xml", list, true},
      {"dialogs\\confirm_delete.xml", {{1, K::Button}, {2, K::Button}, {10, K::Text}}, true},
      {"dialogs\\cannot_delete.xml", {{2, K::Button}}, false},
      {"dialogs\\already_name.xml", {{2, K::Button}}, false},
  };
  for (const DialogFile& f : files) {
    SCOPED_TRACE(f.name);
    CPicturesSet set;
    ASSERT_TRUE(set.Load(f.name));
    EXPECT_GT(set.FadeOutTime(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectIdKinds(set, f.ids));
    for (const auto& [id, kind] : f.ids) {
      const PictureElement* e = set.FindElement(id);
      if (kind != K::Touch) {
        EXPECT_NE(e->Object(), nullptr) << id;  // the picture or the font
      }
      // Texts the dialogs write into own their text (one without "txt" would ignore SetText).
      if (kind == K::Text && f.textsWritten) {
        EXPECT_TRUE(e->ownsText) << id;
      }
    }
  }
  // The typed name is placed by the game around x 513 of a list moved to the screen's centre.
  CPicturesSet first;
  ASSERT_TRUE(first.Load("dialogs\\first_name.xml"));
  EXPECT_DOUBLE_EQ(first.OffsetX() + 513, 683);
}

}  // namespace
}  // namespace mvtest
