#pragma once
// The town behind the logo menu: one picture set ("graph\city\city.xml") whose elements show each town
// element before and after it is built, the build steps of "graph\city\changes.xml", and the build show
// after a won level (trails fly in, pictures swap with a burst and a short shake, a story may follow).
#include <memory>
#include <string>
#include <vector>

#include "gui/message.h"
#include "shell/town_progress.h"
#include "town/house_step.h"

class CPicturesSet;
class CSky;
class CSoundSample;
struct CHouseAnimation;
struct ParticleDescription;
struct BeamParticleInfo;

// The built count a completed profile shows.
constexpr int kCompletedBuiltCount = 27;

class CHouse : public CMessage, public CTownProgress {
 public:
  CHouse();
  ~CHouse() override;

  // Loads the town set (layer 5, owned), hosts the sky, reads the steps and the effect descriptions.
  void Load(CMessage* owner);
  // Every frame, from the root screen.
  void Update(double dt);
  // Starts the build show of step k (1-based); a k with no slot starts nothing.
  void StartBuilding(int k);
  bool IsBuilding() const;
  // The 1-based step tied to this sequence position; 0 when none or the profile is completed.
  int ElementForLevel(int position) const override;
  int LevelsToNextElement() const override;
  // Shows the built state of every step for the active profile.
  void ApplyProgress();
  // The town set's post-render callback: the flying trails and their bursts, above the town.
  void RenderEffects();
  void OnMessage(int message, CPicturesSet* sender) override;

  // State, for the root screen and tests.
  CPicturesSet* town() const { return town_.get(); }
  CSky* sky() const { return sky_; }
  bool skyHosted() const { return sky_ && !ownSky_; }
  int builtCount() const { return builtCount_; }
  int building() const { return building_; }
  double buildTimer() const { return buildTimer_; }
  double shakeAmplitude() const { return shake_; }
  // Slot k, 1-based (1..kHouseSteps).
  const CHouseStep& step(int k) const { return steps_[k - 1]; }
  const std::vector<std::unique_ptr<CHouseAnimation>>& animations() const { return animations_; }
  // The story of the last finished build; the owner hears kMsgStoryReady when there is one.
  const std::string& lastStory() const { return lastStory_; }

  static constexpr int kLayer = 5;
  static constexpr const char* kTownFile = "graph\\city\\city.xml";
  static constexpr const char* kChangesFile = "graph\\city\\changes.xml";
  static constexpr const char* kTownPack = "graph\\city\\city_pack.xml";
  static constexpr const char* kTrailParticles = "particles\\house_morph_trail.psi";
  static constexpr const char* kHitParticles = "particles\\house_morph_area_hit.psi";
  static constexpr const char* kStarBeams = "particles\\star_appears.psb";
  // The ids the town's pictures may use for steps; decor uses id 0 or 30000 and above.
  static constexpr int kFirstStepId = 100, kLastStepId = 29999;
  // The sky's hosts.
  static constexpr int kSkyHostA = 1400, kSkyHostB = 2351;
  // Arrival bursts that have not ended after this many seconds are dropped.
  static constexpr double kBurstLimit = 10.0;

 private:
  void HostSky();
  void ReadSteps();
  double ProgressAlpha(int id) const;
  // Build show.
  void LaunchDueTrails();
  void Launch(int trailIndex);
  void UpdateAnimations(double dt);
  void Arrive(CHouseAnimation& a);
  void Burst(CHouseAnimation& a);
  void FinishIfDone();
  void Shake(double dt);
  // The town picture's own rules, every frame.
  void ExclusivePictures();
  void Flight(double dt);
  void ReplacedPictures();

  std::unique_ptr<CPicturesSet> town_;
  CMessage* owner_ = nullptr;
  int builtCount_ = 0;
  HouseSteps steps_{};
  double buildTimer_ = 0;
  std::vector<std::unique_ptr<CHouseAnimation>> animations_;
  int building_ = 0;
  ParticleDescription* trailDesc_ = nullptr;
  ParticleDescription* hitDesc_ = nullptr;
  BeamParticleInfo* starInfo_ = nullptr;
  double shake_ = 0;
  CSoundSample* hitSample_ = nullptr;
  CSoundSample* shootSample_ = nullptr;
  bool flightStarted_ = false;
  double flightProgress_ = 0;
  // The sky: owned by the town set once a Special element hosts it, else by the house.
  CSky* sky_ = nullptr;
  std::unique_ptr<CSky> ownSky_;
  std::string lastStory_;
};

// The house of the current root screen; null when none.
extern CHouse* g_house;
