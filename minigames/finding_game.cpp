/*
 * Runs the hints of a finding game: a charge that refills, a trail that flies to a spot, a stuck
 * hint on a timer, and the sounds that go with them. BindHint fetches the particle descriptions
 * and makes this game the one whose trail is drawn. UseHint then spends the full charge and starts
 * a trail; UpdateCharge refills the one and UpdateTrail moves the other until it ends. A negative
 * stuck or start timer means that it is off.
 */
#include "minigames/finding_game.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "effects/bezier_trail.h"
#include "effects/particle_description.h"
#include "effects/particle_system.h"
#include "engine/qor.h"
#include "gui/picture_effects.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "shell/profile_manager.h"

namespace {

// DrawHook is static and gets no object, so it finds the game to draw through this pointer, which
// does not own it.
CFindingGame* g_current = nullptr;

// Indexed by the value of FindingSound, so the order must match the enum. The assertion below
// checks only the number of names.
constexpr const char* kSoundNames[] = {"hog_open.ogg",
                                       "hog_false.ogg",
                                       "hog_trail.ogg",
                                       "hog_trail_finish.ogg",
                                       "LevelCompleteFanfares.ogg",
                                       "can_use_hint.ogg",
                                       "blocks_coin_taked.ogg",
                                       "mouse_click.ogg"};
static_assert(std::size(kSoundNames) == static_cast<size_t>(FindingSound::Count));

constexpr const char* kHintFinishBeams = "graph\\hog\\hint_finish.psb";
constexpr const char* kTrailHead = "particles\\to_sunduk_green.psi";
constexpr uint32_t kTrailColour = 0x98E742;
constexpr double kShowAfter = 0.5;
// The charge spark's vertical spread, ramped up and down over the first and last tenth of the charge.
constexpr double kSparkSpread = 25, kSparkRamp = 0.1;

}  // namespace

CFindingGame::CFindingGame(int finishMessage, const FindingGameLook& look)
    : CMiniGame(finishMessage), look_(look) {}

CFindingGame::~CFindingGame() {
  // Another game may have bound itself in the meantime, and its pointer must survive this
  // destructor.
  if (g_current == this) g_current = nullptr;
}

CFindingGame* CFindingGame::CurrentGame() { return g_current; }

void CFindingGame::DrawHook() {
  if (g_current && g_current->trail_) g_current->trail_->Render(1.0);
}

// Samples are requested in the order given but stored by enum value. Sounds not listed keep what
// their slot held.
void CFindingGame::LoadSounds(std::initializer_list<FindingSound> order) {
  for (FindingSound s : order)
    sounds_[static_cast<size_t>(s)] =
        g_soundManager ? g_soundManager->GetSample(kSoundNames[static_cast<size_t>(s)]) : nullptr;
}

void CFindingGame::Play(FindingSound s) {
  // Counted even when the slot holds no sample.
  ++played_[static_cast<size_t>(s)];
  PlaySample(sounds_[static_cast<size_t>(s)]);
}

bool CFindingGame::IsPlaying(FindingSound s) const {
  return SampleIsPlaying(sounds_[static_cast<size_t>(s)]);
}

void CFindingGame::ResetHintState() {
  elapsed_ = 0;
  trail_.reset();
  hintTarget_ = 0;
  charge_ = 1.0;
}

void CFindingGame::AddHintFinish(int layer) {
  if (main_)
    main_->AddPsb(picture_effects::MakeBeams(kHintFinishBeams, 0, 0, false), kHintFinish, 0, 0, layer);
}

void CFindingGame::BindHint() {
  if (main_) {
    main_->FireParticles(kReadyGlow);
    main_->SetPostRenderCallback(&CFindingGame::DrawHook);
  }
  g_current = this;
  if (!g_resourceManager) return;
  // A description already held is kept, so binding again does not request it again.
  if (!trailHead_) trailHead_ = g_resourceManager->GetParticleDescription(kTrailHead);
  const PictureElement* spark = main_ ? main_->FindElement(kChargeSpark) : nullptr;
  if (!chargeSpark_ && spark && spark->kind == PictureElementKind::Ps && !spark->sourceName.empty())
    chargeSpark_ = g_resourceManager->GetParticleDescription(spark->sourceName.c_str());
}

void CFindingGame::UseHint() {
  // Only a full charge: the button hides a frame after its use, and two presses may come in one frame.
  if (charge_ != 1.0) return;
  const std::vector<HintSpot> spots = HintCandidates();
  const int n = static_cast<int>(spots.size());
  if (n == 0) return;  // nothing left to point at: the charge stays full
  int r = g_qor ? g_qor->Random_Int(0, n - 1) : 0;
  // Keeps the index valid whatever the engine returned; without an engine the first spot is taken.
  r = std::clamp(r, 0, n - 1);
  const HintSpot& t = spots[static_cast<size_t>(r)];
  // A spot at 0, 0 counts as no target. Returning here leaves the charge unspent.
  if (t.cx == 0 && t.cy == 0) return;
  hintTarget_ = t.index;
  auto head = std::make_unique<CParticleSystem>();
  head->Init(trailHead_);
  trail_ = std::make_unique<CBezierTrail>();
  trail_->SetHead(std::move(head));
  trail_->StartArcFast(look_.trailFromX, look_.trailFromY, t.cx, t.cy, kTrailColour);
  // Lets UpdateTrail play the arrival effects once for this new trail.
  trailArrivalHeard_ = false;
  if (g_qor) g_qor->System_Log("target: %d,%d", t.cx, t.cy);
  if (main_) {
    main_->SetPosition(kHintFinish, t.cx, t.cy);
    main_->StopParticles(kReadyGlow);
    main_->FireParticles(kChargeSpark);
  }
  // From here on UpdateCharge hides the button and refills the charge.
  charge_ = 0;
  Play(FindingSound::Trail);
  stuckTimer_ = -1;  // after a hint the stuck hint is off for good
}

void CFindingGame::UpdateCharge(double dt) {
  if (!main_) return;
  // The exact comparison works because the charge is set to exactly 1.0 when it fills up. The
  // button therefore returns one call after the charge completes, as the completing call still
  // hides it.
  if (charge_ == 1.0) {
    main_->SetVisible(kHintButton, true);
    return;
  }
  charge_ = static_cast<float>(charge_) + static_cast<float>(dt) / static_cast<float>(kChargeSeconds);
  // The spread is full in the middle and falls off linearly at both ends: a charge of 0.05 or 0.95
  // gives 12.5, and 0.5 gives 25.
  double glow = kSparkSpread;
  if (charge_ < kSparkRamp)
    glow = charge_ * kSparkSpread / kSparkRamp;
  else if (charge_ > 1 - kSparkRamp)
    glow = (1 - charge_) * kSparkSpread / kSparkRamp;
  // The last step can overshoot: a charge of 1.02 would give a spread of -5, which is cut to 0.
  if (chargeSpark_) chargeSpark_->OriginYAmplitude = static_cast<float>(std::max(glow, 0.0));
  main_->SetPosition(kChargeSpark, charge_ * kSparkTravel + look_.sparkX, look_.sparkY);
  if (charge_ >= 1.0) {
    // Removes the overshoot; UseHint accepts nothing but exactly 1.0.
    charge_ = 1.0;
    main_->FireParticles(kReadyBurst);
    main_->FireParticles(kReadyGlow);
    main_->StopParticles(kChargeSpark);
    Play(FindingSound::HintReady);
  }
  main_->SetSubRect(kChargeBar, 0, std::clamp(charge_, 0.0, 1.0), 0, 1);
  main_->SetVisible(kHintButton, false);
}

void CFindingGame::UpdateTrail(double dt) {
  if (!trail_) return;
  trail_->Update(dt);
  // The trail goes on after arriving until it reports its end, so the flag keeps the sound and the
  // particles from firing on each update in between.
  if (trail_->Arrived() && !trailArrivalHeard_) {
    trailArrivalHeard_ = true;
    Play(FindingSound::TrailArrived);
    if (main_) main_->FireParticles(kHintFinish);
  }
  if (trail_->IsFinished()) trail_.reset();
}

void CFindingGame::UpdateStuckHint(double dt) {
  if (stuckTimer_ < 0 || StuckHintOff()) return;
  stuckTimer_ += dt;
  // The wait starts over while a hint is set, so kStuckSeconds counts from the time it is gone.
  if (hint_) stuckTimer_ = 0;
  const bool wanted = level_ == 1 && (!look_.stuckHintNeedsHintsOn ||
                                      (g_profileManager && !g_profileManager->HintsDisabled()));
  // When the hint is not wanted the timer runs on, so it can appear as soon as that changes. Once
  // shown, the timer is switched off.
  if (stuckTimer_ > kStuckSeconds && !hint_ && wanted) {
    ShowHint(kStuckHint, 0);
    stuckTimer_ = -1;
  }
}

void CFindingGame::UpdateStartTimer(double dt) {
  if (startTimer_ < 0) return;
  // True only in the call that crosses the threshold: 0.48 with a dt of 0.03 shows the pictures,
  // and the next call starts at 0.51 and does not. If the game is closing at that moment, the show
  // is skipped for this run of the timer.
  if (startTimer_ < kShowAfter && startTimer_ + dt >= kShowAfter && main_ && !closing_) main_->Show(-1);
  startTimer_ += dt;
}

void CFindingGame::ShowCoins() {
  if (!main_) return;
  // A 32-bit int needs at most 11 characters and the terminator, so 16 bytes are enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", g_profileManager ? g_profileManager->GetCoins() : 0);
  main_->SetText(kCoinsText, text);
}
