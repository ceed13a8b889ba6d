// The town: loading, the steps' progress and the questions the screens ask.
#include "town/house.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "engine/qor.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "media/texture_info.h"
#include "shell/profile_manager.h"
#include "town/house_animation.h"
#include "town/sky.h"

CHouse* g_house = nullptr;

namespace {

// The set's callback is a plain function: it draws the effects of the current house.
void RenderCurrentEffects() {
  if (g_house) g_house->RenderEffects();
}

// The town's pictures sit in one texture pack. Registering a pack twice would load its atlas twice, so
// it is registered only when its first region is not known yet (the loading list may have done it).
void RegisterTownPack() {
  if (!g_resourceManager) return;
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(CHouse::kTownPack, &doc)) return;
  const TiXmlElement* root = doc.RootElement();
  const TiXmlElement* first = root ? root->FirstChildElement("texture") : nullptr;
  const char* name = first ? first->Attribute("name") : nullptr;
  if (!name) return;
  if (CTextureInfo* known = g_resourceManager->GetTexture(name)) {
    g_resourceManager->UnloadTexture(known);
    return;
  }
  g_resourceManager->LoadTexPack(CHouse::kTownPack);
}

CSoundSample* Sample(const char* name) { return g_soundManager ? g_soundManager->GetSample(name) : nullptr; }

}  // namespace

CHouse::CHouse() = default;

CHouse::~CHouse() {
  animations_.clear();
  town_.reset();  // with the sky it hosts
  ownSky_.reset();
  if (g_house == this) g_house = nullptr;
  if (g_townProgress == this) g_townProgress = nullptr;
}

void CHouse::Load(CMessage* owner) {
  owner_ = owner;
  animations_.clear();
  town_.reset();
  ownSky_.reset();
  sky_ = nullptr;

  RegisterTownPack();
  town_ = std::make_unique<CPicturesSet>(this, kLayer);
  town_->Load(kTownFile);  // a missing file leaves an empty town
  town_->SetPostRenderCallback(&RenderCurrentEffects);
  town_->FadeIn(-1);
  HostSky();

  hitSample_ = Sample("hit_in_house.ogg");
  shootSample_ = Sample("pyramid_shoot.ogg");
  builtCount_ = 0;
  steps_.fill(CHouseStep{});
  flightStarted_ = false;
  flightProgress_ = 0;
  ReadSteps();

  building_ = 0;
  buildTimer_ = 0;
  shake_ = 0;
  trailDesc_ = g_resourceManager ? g_resourceManager->GetParticleDescription(kTrailParticles) : nullptr;
  hitDesc_ = g_resourceManager ? g_resourceManager->GetParticleDescription(kHitParticles) : nullptr;
  starInfo_ = g_resourceManager ? g_resourceManager->GetBeamParticleInfo(kStarBeams) : nullptr;
}

void CHouse::HostSky() {
  auto sky = std::make_unique<CSky>();
  sky->Load();
  sky_ = sky.get();
  bool hosted = false;
  for (int id : {kSkyHostA, kSkyHostB}) {
    // Only Special elements can host it: any other element with the id would take it for a picture.
    bool special = false, other = false;
    for (const PictureElement& e : town_->Elements()) {
      if (e.id != id) continue;
      (e.kind == PictureElementKind::Special && !e.Hosted() ? special : other) = true;
    }
    if (!special || other) continue;
    town_->SetOwnedObject(id, sky_);
    hosted = true;
  }
  if (hosted)
    sky.release();  // the set deletes it, once, with its hosts
  else
    ownSky_ = std::move(sky);
}

void CHouse::ReadSteps() {
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(kChangesFile, &doc)) return;  // no steps
  ReadHouseSteps(
      doc, [](int ordinal) { return g_profileManager ? g_profileManager->SequenceIndexOfLevel(ordinal) : 0; },
      &steps_);
}

void CHouse::StartBuilding(int k) {
  if (k < 1 || k > kHouseSteps) return;
  buildTimer_ = 0;
  building_ = k;
}

bool CHouse::IsBuilding() const { return building_ != 0; }

int CHouse::ElementForLevel(int position) const {
  if (g_profileManager && g_profileManager->IsCompleted()) return 0;
  for (int k = 0; k < kHouseSteps; ++k)
    if (steps_[k].levelPosition != 0 && steps_[k].levelPosition == position) return k + 1;
  return 0;
}

int CHouse::LevelsToNextElement() const {
  if (!g_profileManager || g_profileManager->IsCompleted()) return 0;
  const int p = g_profileManager->GetLevel();
  int q = 0;
  for (const CHouseStep& s : steps_) {
    if (s.levelPosition != 0 && s.levelPosition >= p) {
      q = s.levelPosition;
      break;
    }
  }
  const CLevelSequence& seq = g_profileManager->Sequence();
  int n = 0;
  for (int pos = std::max(p, 1); pos <= q && pos <= seq.Count(); ++pos)
    if (seq.At(pos).kind == LevelKind::Level) ++n;
  return n;
}

void CHouse::ApplyProgress() {
  const int p = g_profileManager ? g_profileManager->GetLevel() : 1;
  builtCount_ = 0;
  for (int k = kHouseSteps; k >= 1; --k) {
    const int position = steps_[k - 1].levelPosition;
    if (position != 0 && position < p) {
      builtCount_ = k;
      break;
    }
  }
  // A completed game shows the town as its last step left it.
  if (g_profileManager && g_profileManager->IsCompleted()) builtCount_ = kCompletedBuiltCount;
  if (!town_) return;
  std::vector<int> ids;
  for (const PictureElement& e : town_->Elements())
    if (e.id >= kFirstStepId && e.id <= kLastStepId) ids.push_back(e.id);
  for (int id : ids) town_->SetAlpha(id, ProgressAlpha(id));
}

double CHouse::ProgressAlpha(int id) const {
  for (int k = 0; k < kHouseSteps; ++k) {
    const CHouseStep& s = steps_[k];
    if (s.startId == 0) break;
    if (!s.Owns(id)) continue;
    const bool afterPicture = id - s.startId >= 50;
    const bool built = builtCount_ >= k + 1;
    return afterPicture == built ? 1.0 : 0.0;
  }
  return 0.0;  // a step id no step owns
}

void CHouse::RenderEffects() {
  for (const auto& a : animations_) {
    if (a->trail && !a->trail->IsFinished()) a->trail->Render(1.0);
    if (a->beam) a->beam->Render(1.0);
    if (a->sprite) a->sprite->Render(1.0);
  }
}

void CHouse::OnMessage(int, CPicturesSet*) {}
