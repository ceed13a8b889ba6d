#pragma once
// The headless engine with the picture-set services, small name-dialog files of our own (font "F",
// buttons of a plain picture), a profile store, and a way to hold Shift down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_engine_fixture.h"
#include "gui/pictures_set_fixture.h"
#include "shell/profile_manager.h"
#include "support/null_qor.h"

namespace mvtest {

// While alive, the engine answers that Shift (key 16) is held; nothing else is asked of it meanwhile.
class ScopedShift {
 public:
  ScopedShift() : real_(g_qor) { g_qor = &shift_; }
  ~ScopedShift() { g_qor = real_; }

 private:
  struct ShiftQor : NullQor {
    bool Input_GetKeyState(int key) override { return key == 16; }
  } shift_;
  Qor* real_;
};

class NameDialogTest : public PicturesSetEngineTest {
 protected:
  void SetUp() override {
    PicturesSetEngineTest::SetUp();
    Font();
    Picture("b.png", 20, 10, 0xFF00FF00);
    const std::string buttons =
        R"(<Button id="1" fname="b.png" x="10" y="400"/><Button id="2" fname="b.png" x="40" y="400"/>)";
    const std::string form = R"(<Text id="10" font="F" x="0" y="0"/>)" + buttons + "</ElementsList>";
    Write("dialogs/first_name.xml", List() + R"(<Custom key="form" value="first"/>)" + form);
    Write("dialogs/new_name.xml", List() + R"(<Custom key="form" value="new"/>)" + form);
    std::string rows;
    for (int k = 0; k < 5; ++k) {
      const std::string y = std::to_string(240 + 40 * k);
      rows += "<Text id=\"" + std::to_string(10 + k) + "\" font=\"F\" txt=\" \" x=\"433\" x2=\"933\" y=\"" +
              y + "\"/>";
      rows += "<Touch id=\"" + std::to_string(20 + k) + "\" tx1=\"433\" ty1=\"" + y +
              "\" tx2=\"933\" ty2=\"" + std::to_string(270 + 40 * k) + "\"/>";
    }
    std::string more;
    for (int id = 3; id <= 6; ++id)
      more += "<Button id=\"" + std::to_string(id) + "\" fname=\"b.png\" x=\"900\" y=\"" +
              std::to_string(100 * id) + "\"/>";
    Write("dialogs/change_name.xml", List() + rows + more + buttons + "</ElementsList>");
    Write("dialogs/confirm_delete.xml", List() +
                                            R"(<Text id="10" font="F" txt=" " x="433" x2="933" y="330"/>)" +
                                            buttons + "</ElementsList>");
    Write("dialogs/cannot_delete.xml",
          List() + R"(<Custom key="notice" value="cannot"/>)" + buttons + "</ElementsList>");
    Write("dialogs/already_name.xml",
          List() + R"(<Custom key="notice" value="already"/>)" + buttons + "</ElementsList>");
  }
  // The services and an empty store; a translation of "Player" when given.
  void Start(const std::string& player = "") {
    if (!player.empty())
      Write("strings.xml", "<strings><String en=\"Player\" tr=\"" + player + "\"/></strings>");
    StartServices();
    store = std::make_unique<CProfileManager>();
    services.Install(g_profileManager, store);
  }
  // Players named as given, one of them active.
  void Players(const std::vector<std::string>& names, int active) {
    for (const std::string& n : names) ASSERT_GE(store->AddProfile(n, 0), 0) << n;
    ASSERT_TRUE(store->SetActive(active));
  }
  static std::vector<std::string> Numbered(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("P" + std::to_string(i));
    return v;
  }
  // Frames of the widget manager (which updates the sets), each followed by the deferred deletions.
  void Frames(double seconds) {
    for (double t = 0; t < seconds; t += 0.05) {
      manager->Update(0.05f);
      FlushDeferredDeletes();
    }
  }
  static std::string Custom(const CPicturesSet* set, const char* key) {
    const std::string* v = set ? set->GetCustom(key) : nullptr;
    return v ? *v : "";
  }
  static std::string List(const char* fadeOut = "0.2") {
    return std::string("<ElementsList fadein=\"0.2\" fadeout=\"") + fadeOut + "\" x=\"170\">";
  }

  std::unique_ptr<CProfileManager> store;
  RecordingOwner owner;
};

}  // namespace mvtest
