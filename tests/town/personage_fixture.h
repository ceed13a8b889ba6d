#pragma once
// The story-teller's test world: the town's engine double and profile store, plus a font of 10 x 20
// letters as "FONT_text_italic", a string table, the story dialog with its pictures and finite particle
// descriptions, and a story-teller that reports to a recording owner. Frames advance the story-teller and
// its set the way the controller and the widget manager do.
#include <cstring>
#include <memory>
#include <string>

#include "gui/pictures_set_fixture.h"
#include "media/font.h"
#include "media/string_table.h"
#include "town/personage.h"
#include "town_fixture.h"

namespace mvtest {

constexpr double kStoryDt = 1.0 / 60;

class StoryTest : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    // Letters A-z are white 10 x 20 cells; everything else is a blank.
    std::string table(CFont::kFileSize, '\0');
    for (int c = 'A'; c <= 'z'; ++c) {
      const size_t at = static_cast<size_t>(c - CFont::kFirstCode) * 8;
      const uint16_t v[4] = {1, 1, 10, 20};
      for (int i = 0; i < 4; ++i) {
        table[at + 2 * i] = static_cast<char>(v[i] & 0xFF);
        table[at + 2 * i + 1] = static_cast<char>(v[i] >> 8);
      }
    }
    qor.files["fonts\\italic.fnt"] = table;
    qor.pictures["fonts\\italic.png"] = {16, 32};
    qor.files["fonts\\fonts.xml"] =
        "<font name=\"FONT_text_italic\" tex=\"italic.png\" fnt=\"italic.fnt\" marginw=\"0\"/>";
    ASSERT_TRUE(resources->LoadFonts());
    for (const char* p : {"story_a.png", "story_b.png", "story_c.png"})
      qor.pictures[std::string("graph\\city\\") + p] = {240, 240};
    qor.pictures["graph\\city\\story_frame.png"] = {590, 235};
    Attributes sparks = SpriteAttributes();
    sparks["Lifetime"] = "0.5";
    sparks["ParticleLifeMin"] = sparks["ParticleLifeMax"] = "0.3";
    qor.files["particles\\story_sparks.psi"] = PsXml(sparks);
    Attributes flash = SpriteAttributes();
    flash["Lifetime"] = "0.2";
    flash["ParticleLifeMin"] = flash["ParticleLifeMax"] = "0.2";
    qor.files["particles\\story_flash.psi"] = PsXml(flash);
    Dialog(std::string(kDialogElements) + kDialogTouch);
    Strings("");
  }
  void TearDown() override {
    story.reset();
    stringService_.Restore();
    TownTest::TearDown();
  }

  void Dialog(const std::string& elements) {
    qor.files[CPersonage::kDialogFile] =
        "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">" + elements + "</ElementsList>";
  }
  // String-table entries, read at once.
  void Strings(const std::string& entries) {
    qor.files["strings.xml"] = "<strings>" + entries + "</strings>";
    stringService_.Restore();
    strings = std::make_unique<CStringTable>();
    stringService_.Install(g_stringTable, strings);
    strings->Load();
  }
  void Stories(const std::string& xml) { qor.files[CPersonage::kStoriesFile] = xml; }
  // A Personage element with plain pages.
  static std::string Story(const std::string& name, const std::string& pause,
                           std::initializer_list<const char*> pages) {
    std::string s = "<Personage name=\"" + name + "\" pause=\"" + pause + "\">";
    for (const char* p : pages) s += std::string("<Text txt=\"") + p + "\"/>";
    return s + "</Personage>";
  }
  CPersonage& Tell(const std::string& name) {
    story.reset();
    story = std::make_unique<CPersonage>();
    story->Init(&owner, name);
    return *story;
  }
  void Frame(double dt = kStoryDt) {
    g_gameClock += dt;
    story->Update(dt);
    story->set()->Update(static_cast<float>(dt), true);
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStoryDt) Frame();
  }
  // Runs until the dialog takes clicks; false when it does not within `seconds`.
  bool RunUntilShown(double seconds = 3) {
    for (double t = 0; t < seconds && !story->set()->TakesClicks(); t += kStoryDt) Frame();
    return story->set()->TakesClicks();
  }
  // A click in the middle of the screen, through the set as the player gives it.
  void Click() {
    story->set()->OnLButtonDown(683, 384);
    story->set()->OnLButtonUp(683, 384);
  }
  double Alpha(int id) const { return story->set()->GetAlpha(id); }
  int Ended() const {
    int n = 0;
    for (int m : owner.got) n += m == kMsgStoryEnded;
    return n;
  }

  static constexpr const char* kDialogElements =
      R"(<Texture id="4" fname="graph\city\story_a.png" x="80" y="236"/>)"
      R"(<Texture id="5" fname="graph\city\story_b.png" x="80" y="236" alpha="0"/>)"
      R"(<Texture id="6" fname="graph\city\story_c.png" x="80" y="236" alpha="0"/>)"
      R"(<Texture id="2" fname="graph\city\story_frame.png" x="332" y="236"/>)"
      R"(<Ps id="7" fname="particles\story_sparks.psi" x="683" y="200"/>)"
      R"(<Ps id="9" fname="particles\story_flash.psi" x="683" y="120"/>)";
  static constexpr const char* kDialogTouch = R"(<Touch id="1000" tx1="0" ty1="0" tx2="1366" ty2="768"/>)";

  std::unique_ptr<CStringTable> strings;
  std::unique_ptr<CPersonage> story;
  RecordingOwner owner;

 private:
  // Puts back the table a program run earlier in this process keeps for the rest of the process.
  ServiceGuard stringService_;
};

}  // namespace mvtest
