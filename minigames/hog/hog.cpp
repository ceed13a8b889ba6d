// Hidden object: opening, the layout's pictures and elements, the reveal, the messages and the end.
#include "minigames/hog/hog.h"

#include <cstdint>

#include "engine/logical_screen.h"
#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/picture_effects.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"
#include "shell/screen_factory.h"

namespace {

constexpr const char* kFoundBeams = "hog\\open.psb";
constexpr unsigned kMusicFadeMs = 1500;
constexpr int kMiniGameMusic = 3;
constexpr int kLastLayer = 0;  // code-made elements repeat the layer of the element before them
constexpr double kRevealSeconds = 0.3;

// The charge spark rides the bar from (1147, 724); the trail leaves from the hint button; the stuck
// hint of the first level comes whatever the profile's hint switch says.
constexpr FindingGameLook kLook{1147, 724, 1235, 750, false};

CTextureInfo* LoadPicture(int level, const std::string& name) {
  if (name.empty() || !g_resourceManager) return nullptr;
  return g_resourceManager->GetTexture(HogPicturePath(level, name).c_str(), false);
}

void Unload(CTextureInfo*& t) {
  if (t && g_resourceManager) g_resourceManager->UnloadTexture(t);
  t = nullptr;
}

// The object can be clicked at all: its picture has a size and some of it lies on the screen.
bool Findable(const HogItem& it) {
  if (it.w <= 0 || it.h <= 0) return false;
  const int64_t left = it.xh, top = it.yh;
  return left < kLogicalScreenW && left + it.w > 0 && top < kLogicalScreenH && top + it.h > 0;
}

}  // namespace

CHog::CHog() : CFindingGame(kMsgHogEnded, kLook) {}

CHog::~CHog() {
  // The dialogs only reference the pictures: they go first.
  main_.reset();
  complete_.reset();
  skip_.reset();
  Unload(back_);
  RemoveItems();
  hint_.reset();
}

std::unique_ptr<CGameScreen> CHog::Make(CMessage* owner, const ScreenArgs& args) {
  auto screen = std::make_unique<CHog>();
  screen->Open(owner, args.number);
  return screen;
}

CHog* CHog::Current() { return dynamic_cast<CHog*>(CurrentGame()); }

void CHog::Open(CMessage* owner, int level) {
  level = ClampHogLevel(level);
  OpenMainDialog(owner, level, kDialogFile, kDialogLayer);
  if (!LoadLayout(level) && g_qor) g_qor->System_Log("hog: the layout file cannot be read");
  LoadSounds({FindingSound::Miss, FindingSound::Find, FindingSound::Trail, FindingSound::TrailArrived,
              FindingSound::Fanfare, FindingSound::HintReady, FindingSound::CoinTaken,
              FindingSound::Arrived});
  SetMusic(kMiniGameMusic, kMusicFadeMs);
}

void CHog::RemoveItems() {
  for (int i = 0; i < count_; ++i) {
    if (main_) {
      for (int block : {kIcon, kHidden, kOpenPicture, kLitIcon, kBeams}) main_->RemoveElement(block + i);
    }
    HogItem& it = items_[static_cast<size_t>(i)];
    // A picture without `open` shows its hidden picture again: it was fetched twice, given back twice.
    Unload(it.hidden);
    Unload(it.open);
    Unload(it.hintOn);
    slots_[static_cast<size_t>(i)] = HogSlot{};
  }
  count_ = 0;
}

bool CHog::LoadLayout(int level) {
  introHintDone_ = won_ = false;
  startTimer_ = stuckTimer_ = completionTimer_ = 0;
  level_ = level;
  HogLayoutData layout;
  const HogLayoutRead read = LoadHogLayout(level, &layout);
  if (read == HogLayoutRead::NoFile) return false;
  transparency_ = layout.transparency;
  if (read == HogLayoutRead::Read) {
    // A second load replaces the first one's pictures and elements.
    RemoveItems();
    if (main_) main_->RemoveElement(kHintFinish);
    Unload(back_);
    back_ = LoadPicture(level, layout.back);
    if (main_) main_->SetObject(kScene, back_);
    if (layout.skippedPictures > 0 && g_qor)
      g_qor->System_Log("hog: %d pictures of the layout left out", layout.skippedPictures);
    for (const HogPictureEntry& p : layout.pictures) AddItem(p);
  }
  found_ = 0;
  for (int i = 0; i < count_; ++i) {
    HogSlot& s = slots_[static_cast<size_t>(i)];
    const bool findable = Findable(items_[static_cast<size_t>(i)]);
    // An object that cannot be clicked is home before it starts, so the level stays winnable.
    s.state = findable ? 1 : 5;
    s.timer = 0;
    s.flight.reset();
    if (!findable && g_qor) g_qor->System_Log("hog: object %d cannot be found; counted as home", i);
  }
  ResetHintState();
  AddHintFinish(kLastLayer);
  BindHint();
  return true;
}

void CHog::AddItem(const HogPictureEntry& p) {
  if (count_ >= kHogMaxPictures) return;
  const int i = count_;
  HogItem& it = items_[static_cast<size_t>(i)];
  it.hidden = LoadPicture(level_, p.hidden);
  it.open = LoadPicture(level_, p.open);
  it.hintOn = LoadPicture(level_, p.hintOn);
  it.x = p.x;
  it.y = p.y;
  it.xh = p.xh;
  it.yh = p.yh;
  it.hx = p.hx;
  it.hy = p.hy;
  double w = 0, h = 0;
  if (it.hidden) it.hidden->GetSize(&w, &h);
  it.w = static_cast<int>(w);
  it.h = static_cast<int>(h);
  if (main_) {
    main_->AddTexture(it.hintOn, kIcon + i, it.hx, it.hy, kLastLayer);
    main_->SetAlpha(kIcon + i, transparency_);
    main_->SetShift(kIcon + i, 0, kIconShiftY, kIconShiftFrom, kIconShiftTo);
    const double cx = it.xh + w / 2, cy = it.yh + h / 2;
    main_->AddPsb(picture_effects::MakeBeams(kFoundBeams, cx, cy, false), kBeams + i, cx, cy, kLastLayer);
    main_->AddTexture(it.hidden, kHidden + i, it.xh, it.yh, kLastLayer);
  }
  ++count_;
}

void CHog::RevealItem(int i) {
  if (i < 0 || i >= count_) return;
  const HogItem& it = items_[static_cast<size_t>(i)];
  if (main_) {
    main_->AddTexture(it.open, kOpenPicture + i, it.x, it.y, kLastLayer);
    main_->SetCenteredScale(kOpenPicture + i, true);
    main_->SetAlpha(kOpenPicture + i, 0);
    main_->FadeInElement(kOpenPicture + i, kRevealSeconds);
    main_->AddTexture(it.hintOn, kLitIcon + i, it.hx, it.hy, kLastLayer);
    main_->SetAlpha(kLitIcon + i, 0);
  }
  slots_[static_cast<size_t>(i)].state = 2;
  Play(FindingSound::Find);
}

std::vector<CFindingGame::HintSpot> CHog::HintCandidates() const {
  std::vector<HintSpot> spots;
  for (int i = 0; i < count_; ++i) {
    const HogItem& it = items_[static_cast<size_t>(i)];
    if (slots_[static_cast<size_t>(i)].state == 1) spots.push_back({i, it.xh + it.w / 2, it.yh + it.h / 2});
  }
  return spots;
}

void CHog::OnGameMessage(int message, CPicturesSet* sender) {
  if (!sender && message == kMsgHintClosed1) {
    tutorialHint_ = tutorialOpen_ = false;
    DeleteLater(std::move(hint_));
    return;
  }
  // No finished flag here: the hint button works until the screen closes.
  if (sender && sender == main_.get() && message == kHintButton && !closing_) UseHint();
}
