// Find the difference: opening, the layout's pictures and elements, the hint button and the end.
#include "minigames/ftd/ftd.h"

#include <algorithm>
#include <iterator>

#include "effects/bezier_trail.h"
#include "effects/particle_system.h"
#include "engine/qor.h"
#include "gui/picture_effects.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "media/texture_info.h"

namespace {

CFtd* g_currentFtd = nullptr;

constexpr const char* kFoundBeams = "hog\\open.psb";
constexpr const char* kHintFinishBeams = "graph\\hog\\hint_finish.psb";
constexpr const char* kTrailHead = "particles\\to_sunduk_green.psi";
constexpr const char* kSoundNames[] = {
    "hog_open.ogg",    "hog_false.ogg", "hog_trail.ogg", "hog_trail_finish.ogg", "LevelCompleteFanfares.ogg",
    "can_use_hint.ogg"};
static_assert(std::size(kSoundNames) == static_cast<size_t>(FtdSound::Count));
constexpr int kPatchLayer = 50, kBeamLayer = 70, kHintFinishLayer = 80;
constexpr unsigned kMusicFadeMs = 1500;
constexpr int kMiniGameMusic = 3;
// The trail leaves from the hint button towards the target.
constexpr double kTrailFromX = 1297, kTrailFromY = 720;
constexpr uint32_t kTrailColour = 0x98E742;

CTextureInfo* LoadPicture(const std::string& name) {
  return g_resourceManager ? g_resourceManager->GetTexture(name.c_str(), false) : nullptr;
}

void Unload(CTextureInfo*& t) {
  if (t && g_resourceManager) g_resourceManager->UnloadTexture(t);
  t = nullptr;
}

void Log(const char* text) {
  if (g_qor) g_qor->System_Log("%s", text);
}

}  // namespace

CFtd::CFtd() : CMiniGame(kMsgFtdEnded) {}

CFtd::~CFtd() {
  if (g_currentFtd == this) g_currentFtd = nullptr;
  // The dialogs only reference the pictures: they go first.
  main_.reset();
  complete_.reset();
  skip_.reset();
  ReleasePictures();
  trail_.reset();
  hint_.reset();
}

CFtd* CFtd::Current() { return g_currentFtd; }

void CFtd::DrawHook() {
  if (g_currentFtd && g_currentFtd->trail_) g_currentFtd->trail_->Render(1.0);
}

void CFtd::Open(CMessage* owner, int level) {
  level = ClampFtdLevel(level);
  OpenMainDialog(owner, level, kDialogFile, kDialogLayer);
  const bool read = LoadLayout(level);
  for (size_t i = 0; i < sounds_.size(); ++i)
    sounds_[i] = g_soundManager ? g_soundManager->GetSample(kSoundNames[i]) : nullptr;
  SetMusic(kMiniGameMusic, kMusicFadeMs);
  if (!read || !layoutFound_) {
    // Nothing to play: the entry is stepped over and the player is back at the menu.
    Log(read ? "ftd: no layout for the level" : "ftd: the layout file cannot be read");
    end.skipped = true;
    finished_ = true;
    BeginClosing();
  }
}

void CFtd::ReleasePictures() {
  Unload(back_);
  for (int i = 0; i < count_; ++i) {
    Unload(records_[static_cast<size_t>(i)].hidden);
    Unload(records_[static_cast<size_t>(i)].open);
  }
  count_ = 0;
}

bool CFtd::LoadLayout(int level) {
  end.skipped = false;
  finished_ = false;
  startTimer_ = stuckTimer_ = completionTimer_ = 0;
  level_ = level;
  FtdLayoutData layout;
  const FtdLayoutRead read = LoadFtdLayout(level, &layout);
  if (read == FtdLayoutRead::NoFile) return false;
  layoutFound_ = read == FtdLayoutRead::Read;
  if (layoutFound_) {
    // A second load replaces the first one's pictures and elements.
    if (main_) {
      for (int i = 0; i < count_; ++i) {
        main_->RemoveElement(kLeftPatch + i);
        main_->RemoveElement(kRightPatch + i);
        main_->RemoveElement(kLeftBeams + i);
        main_->RemoveElement(kRightBeams + i);
      }
      main_->RemoveElement(kHintFinish);
    }
    ReleasePictures();
    records_ = {};
    if (!layout.back.empty()) back_ = LoadPicture(FtdPicturePath(level, layout.back));
    if (main_) {
      main_->SetObject(kLeftBack, back_);
      main_->SetObject(kRightBack, back_);
    }
    if (layout.skippedPictures > 0 && g_qor)
      g_qor->System_Log("ftd: %d pictures of the layout left out", layout.skippedPictures);
    for (const FtdPictureEntry& p : layout.pictures) AddRecord(p);
  }
  found_ = 0;
  slots_ = {};
  for (int i = 0; i < count_; ++i) {
    const FtdDifference& d = records_[static_cast<size_t>(i)];
    // A record that cannot be clicked is over before it starts.
    slots_[static_cast<size_t>(i)].state = FtdFindable(d) ? 1 : 5;
    if (!FtdFindable(d) && g_qor) g_qor->System_Log("ftd: picture %d cannot be found; not counted", i);
  }
  elapsed_ = 0;
  trail_.reset();
  hintTarget_ = 0;
  charge_ = 1.0;
  if (main_) {
    if (layoutFound_) {
      main_->AddPsb(picture_effects::MakeBeams(kHintFinishBeams, 0, 0, false), kHintFinish, 0, 0,
                    kHintFinishLayer);
    }
    main_->FireParticles(kReadyGlow);
    main_->SetPostRenderCallback(&CFtd::DrawHook);
  }
  g_currentFtd = this;
  if (g_resourceManager) {
    if (!trailHead_) trailHead_ = g_resourceManager->GetParticleDescription(kTrailHead);
    const PictureElement* spark = main_ ? main_->FindElement(kChargeSpark) : nullptr;
    if (!chargeSpark_ && spark && spark->kind == PictureElementKind::Ps && !spark->sourceName.empty())
      chargeSpark_ = g_resourceManager->GetParticleDescription(spark->sourceName.c_str());
  }
  if (main_) main_->SortByLayer();
  return true;
}

void CFtd::AddRecord(const FtdPictureEntry& p) {
  if (count_ >= kFtdMaxPictures) return;
  const int i = count_;
  FtdDifference& d = records_[static_cast<size_t>(i)];
  d.coin = p.coin;
  d.hidden = LoadPicture(FtdPicturePath(level_, p.hidden));
  if (d.coin && !p.open.empty()) d.open = LoadPicture(FtdPicturePath(level_, p.open));
  d.x = p.x;
  d.y = p.y;
  d.xh = p.xh;
  d.yh = p.yh;
  double w = 0, h = 0;
  if (d.hidden) d.hidden->GetSize(&w, &h);
  d.w = static_cast<int>(w);
  d.h = static_cast<int>(h);
  if (main_) {
    main_->AddTexture(d.hidden, kLeftPatch + i, d.xh, d.yh, kPatchLayer);
    main_->AddTexture(d.hidden, kRightPatch + i, static_cast<double>(d.xh) + kFtdHalfWidth, d.yh,
                      kPatchLayer);
    if (!d.coin) main_->SetAlpha(kRightPatch + i, 0);
    const double cx = d.xh + d.w / 2.0, cy = d.yh + d.h / 2.0;
    main_->AddPsb(picture_effects::MakeBeams(kFoundBeams, cx, cy, false), kLeftBeams + i, cx, cy, kBeamLayer);
    main_->AddPsb(picture_effects::MakeBeams(kFoundBeams, cx + kFtdHalfWidth, cy, false), kRightBeams + i,
                  cx + kFtdHalfWidth, cy, kBeamLayer);
  }
  ++count_;
}

void CFtd::OnGameMessage(int message, CPicturesSet* sender) {
  if (sender && sender == main_.get() && message == kHintButton && !finished_) UseHint();
}

void CFtd::UseHint() {
  // Only a full charge: the button hides a frame after its use, and two presses may come in one frame.
  if (charge_ != 1.0) return;
  int n = 0;
  for (int i = 0; i < count_; ++i)
    if (slots_[static_cast<size_t>(i)].state == 1 && !records_[static_cast<size_t>(i)].coin) ++n;
  if (n == 0) return;  // nothing left to point at: the charge stays full
  int r = g_qor ? g_qor->Random_Int(0, n - 1) : 0;
  r = std::clamp(r, 0, n - 1);
  int target = -1;
  for (int i = 0, k = 0; i < count_; ++i) {
    if (slots_[static_cast<size_t>(i)].state != 1 || records_[static_cast<size_t>(i)].coin) continue;
    if (k++ == r) {
      target = i;
      break;
    }
  }
  if (target < 0) return;
  const FtdDifference& d = records_[static_cast<size_t>(target)];
  const int cx = d.xh + d.w / 2, cy = d.yh + d.h / 2;
  if (cx == 0 && cy == 0) return;
  hintTarget_ = target;
  auto head = std::make_unique<CParticleSystem>();
  head->Init(trailHead_);
  trail_ = std::make_unique<CBezierTrail>();
  trail_->SetHead(std::move(head));
  trail_->StartArcFast(kTrailFromX, kTrailFromY, cx, cy, kTrailColour);
  trailArrivalHeard_ = false;
  if (g_qor) g_qor->System_Log("target: %d,%d", cx, cy);
  if (main_) {
    main_->SetPosition(kHintFinish, cx, cy);
    main_->StopParticles(kReadyGlow);
    main_->FireParticles(kChargeSpark);
  }
  charge_ = 0;
  Play(FtdSound::Trail);
  stuckTimer_ = -1;  // after a hint the stuck hint is off for good
}

void CFtd::Play(FtdSound s) {
  ++played_[static_cast<size_t>(s)];
  PlaySample(sounds_[static_cast<size_t>(s)]);
}
