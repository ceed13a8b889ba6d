// The shipped stories inside the real program: every story the game names has pages, the dialog has the
// elements the story-teller drives, and its thunder particles are finite.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>

#include "app/headless_runner.h"
#include "effects/particle_system.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "town/house.h"
#include "town/personage.h"

namespace {

// What one story showed right after Init. The -1 default can't pass the page check, so an entry
// that was never filled fails the test.
struct Told {
  int pages = -1;
  bool blocks = false, closing = false;
  std::string first;
};

// The checks need the program's services, so the stories are opened inside afterServices of a
// one-frame run. The callback only records into locals, and the expectations follow once
// RunHeadless has returned and a failed run has been ruled out.
TEST(ShippedStories, EveryNamedStoryHasPagesAndTheDialogItsElements) {
  HeadlessOptions o;
  o.frames = 1;
  std::map<std::string, Told> told;
  std::map<int, PictureElementKind> kinds;
  bool particlesEnd = false, frameHasPicture = false, soundReady = false, clapped = false;
  o.afterServices = [&] {
    std::vector<std::string> names = {"Intro", "Outro"};
    TiXmlDocument changes;
    if (CResourceManager::LoadXml(CHouse::kChangesFile, &changes))
      for (const TiXmlElement* list = changes.FirstChildElement("ElementsList"); list;
           list = list->NextSiblingElement("ElementsList"))
        for (const TiXmlElement* c = list->FirstChildElement("Change"); c;
             c = c->NextSiblingElement("Change"))
          if (const char* w = c->Attribute("when_ready")) names.push_back(w);
    // A name listed by several changes is simply told again and overwrites its own entry, so
    // duplicates do no harm.
    for (const std::string& name : names) {
      CPersonage s;
      s.Init(nullptr, name);
      // A missing text becomes an empty string, which the loop over the results rejects.
      const char* first = s.set()->GetText(CPersonage::kFirstPageId);
      told[name] = {s.pageCount(), s.thunderBlocksClicks(), s.closing(), first ? first : ""};
    }
    CPersonage s;
    s.Init(nullptr, "Story1");
    // An element that is not found leaves no entry in kinds, so the single map comparison at the
    // end catches a missing element as well as one of the wrong kind.
    for (int id : {CPersonage::kTurnPage, CPersonage::kFrame, CPersonage::kPictureA, CPersonage::kPictureB,
                   CPersonage::kPictureC, CPersonage::kSparks, CPersonage::kFlash})
      if (const PictureElement* e = s.set()->FindElement(id)) kinds[id] = e->kind;
    const PictureElement* frame = s.set()->FindElement(CPersonage::kFrame);
    frameHasPicture = frame && frame->Picture();
    s.set()->FireParticles(CPersonage::kSparks);
    s.set()->FireParticles(CPersonage::kFlash);
    // 300 steps of 1/60 s give both systems five seconds to run out; one that emits without end
    // would still be unfinished.
    for (int i = 0; i < 60 * 5; ++i) s.set()->Update(1.0f / 60, true);
    const auto* sparks = static_cast<const CParticleSystem*>(s.set()->GetObject(CPersonage::kSparks));
    const auto* flash = static_cast<const CParticleSystem*>(s.set()->GetObject(CPersonage::kFlash));
    particlesEnd = sparks && flash && sparks->Description() && flash->Description() && sparks->IsFinished() &&
                   flash->IsFinished();

    // The clap of Story1's thunder page, when the game has sound.
    soundReady = g_soundManager && g_soundManager->Initialised();
    // Turning the page brings up the thunder page; the 12 updates after it are 0.2 s of story
    // time, by which the clap must have started and still be sounding.
    s.OnMessage(CPersonage::kTurnPage, nullptr);
    for (int i = 0; i < 12; ++i) s.Update(1.0 / 60);
    clapped = SampleIsPlaying(g_soundManager ? g_soundManager->GetSample(CPersonage::kThunderSample) : nullptr);
  };
  const HeadlessResult r = RunHeadless(o);
  ASSERT_FALSE(r.failed) << SummaryLine(r);
  EXPECT_TRUE(r.messageBoxes.empty()) << SummaryLine(r);

  // Story1 can only come from the changes file, as the list starts with just Intro and Outro, so
  // this also shows that the file was read. It has to stop the test here: indexing the map below
  // would quietly insert a default entry for a missing name.
  ASSERT_TRUE(told.count("Story1")) << "no town step tells Story1";
  for (const auto& [name, t] : told) {
    SCOPED_TRACE(name);
    EXPECT_GE(t.pages, 2);
    EXPECT_FALSE(t.first.empty());
    EXPECT_EQ(t.closing, name == "Outro");
  }
  EXPECT_EQ(told["Intro"].first, "Welcome to the town!");  // through the string table
  EXPECT_TRUE(told["Story1"].blocks);
  EXPECT_FALSE(told["Outro"].blocks);

  const std::map<int, PictureElementKind> want = {{CPersonage::kTurnPage, PictureElementKind::Touch},
                                                  {CPersonage::kFrame, PictureElementKind::Texture},
                                                  {CPersonage::kPictureA, PictureElementKind::Texture},
                                                  {CPersonage::kPictureB, PictureElementKind::Texture},
                                                  {CPersonage::kPictureC, PictureElementKind::Texture},
                                                  {CPersonage::kSparks, PictureElementKind::Ps},
                                                  {CPersonage::kFlash, PictureElementKind::Ps}};
  EXPECT_EQ(kinds, want);
  EXPECT_TRUE(frameHasPicture);
  EXPECT_TRUE(particlesEnd);
  // Without an initialised sound manager no clap can be expected, so the check is left out.
  if (soundReady) {
    EXPECT_TRUE(clapped);
  }
}

}  // namespace
