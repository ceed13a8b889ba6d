#include "app/options.h"

#include <algorithm>
#include <cstdint>

#include "engine/process_flags.h"
#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/settings.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "media/sound_volume.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"

namespace {
constexpr int kScreenW = CSettings::kLogicalWidth, kScreenH = CSettings::kLogicalHeight;

// A set that fades in over its file's time. A file that cannot be read still gives a set that closes:
// a click anywhere answers with closeId, so the player is never left behind an empty, modal set.
std::unique_ptr<CPicturesSet> OpenSet(CMessage* owner, const char* file, int closeId, int layer) {
  auto set = std::make_unique<CPicturesSet>(owner, layer);
  if (!set->Load(file)) {
    if (g_qor) g_qor->System_Log("Dialog '%s' could not be read\n", file);
    set->AddTouch(closeId, 0, 0, kScreenW, kScreenH);
  }
  set->FadeIn(-1);
  return set;
}

int StoredPercent(int value) { return std::clamp(value, 0, 100); }
}  // namespace

COptions::COptions() = default;

COptions::~COptions() {
  noWindowed_.reset();
  set_.reset();
}

int COptions::Percent(double sliderValue) {
  if (!(sliderValue > 0)) return 0;  // NaN too
  if (sliderValue >= 1) return 100;
  return static_cast<int>(sliderValue * 100 + 0.5);
}

int COptions::ModeBox(int mode) {
  switch (mode) {
    case kModeTimed: return kTimedBox;
    case kModeMovesLimit: return kMovesLimitBox;
    default: return kNoModeBox;
  }
}

void COptions::Init(CMessage* owner, int layer) {
  layer_ = layer;
  set_ = OpenSet(this, kFile, kCancel, layer_);
  owner_ = owner;

  fullScreen_ = g_settings ? g_settings->Fullscreen() : true;
  customCursor_ = g_settings ? g_settings->CustomCursor() : true;
  set_->SetChecked(kFullScreenBox, fullScreen_);
  set_->SetChecked(kCursorBox, customCursor_);

  // The store keeps its volumes within 0..100; a value from elsewhere must not reach a slider unchecked.
  soundVolume_ = StoredPercent(g_settings ? g_settings->SoundVol() : CSettings::kDefaultSoundVol);
  musicVolume_ = StoredPercent(g_settings ? g_settings->MusicVol() : CSettings::kDefaultMusicVol);
  set_->SetAngle(kSoundSlider, soundVolume_ / 100);
  set_->SetAngle(kMusicSlider, musicVolume_ / 100);

  testSample_ = g_soundManager ? g_soundManager->GetSample(kTestSound) : nullptr;

  selectedMode_ = kModeNone;
  if (g_profileManager && g_profileManager->IsTimedMode()) selectedMode_ = kModeTimed;
  if (g_profileManager && g_profileManager->IsMovesLimitMode()) selectedMode_ = kModeMovesLimit;
  ShowMode();
  set_->SetChecked(kHintsBox, !(g_profileManager && g_profileManager->HintsDisabled()));
  initialMode_ = selectedMode_;
}

int COptions::SoundPercent() const {
  // A file without the slider changes nothing: the stored volume stands.
  if (!set_ || !set_->FindElement(kSoundSlider)) return static_cast<int>(soundVolume_);
  return Percent(set_->GetSliderValue(kSoundSlider));
}

int COptions::MusicPercent() const {
  if (!set_ || !set_->FindElement(kMusicSlider)) return static_cast<int>(musicVolume_);
  return Percent(set_->GetSliderValue(kMusicSlider));
}

void COptions::ShowMode() {
  for (int box : {kMovesLimitBox, kTimedBox, kNoModeBox}) set_->SetChecked(box, false);
  set_->SetChecked(ModeBox(selectedMode_), true);
}

void COptions::OnMessage(int message, CPicturesSet* sender) {
  if (!sender) return;
  if (sender == set_.get())
    OnOptionsMessage(message);
  else if (sender == noWindowed_.get())
    OnNoticeMessage(message);
}

void COptions::OnOptionsMessage(int message) {
  switch (message) {
    case kMsgSetFadedOut:
      DeleteLater(std::move(set_));
      // The owner deletes this dialog on the message: nothing of it may run after this.
      if (owner_) owner_->OnMessage(kMsgOptionsClosed, nullptr);
      return;
    case kSoundSlider:
      PreviewSound();
      break;
    case kMusicSlider:
      if (g_soundManager) g_soundManager->SetMusicVolume(MusicPercent(), SoundPercent());
      break;
    case kFullScreenBox:
      ToggleFullScreen();
      break;
    case kCancel:
      // Undoes what the sliders previewed.
      if (g_soundManager) g_soundManager->ApplyVolumesFromSettings();
      set_->FadeOut(-1);
      break;
    case kOk:
      Accept();
      break;
    case kMovesLimitBox:
      selectedMode_ = kModeMovesLimit;
      break;
    case kTimedBox:
      selectedMode_ = kModeTimed;
      break;
    case kNoModeBox:
      selectedMode_ = kModeNone;
      break;
    default:
      break;
  }
  // A click toggles the box it hit; the three mode boxes show one choice whatever was clicked.
  ShowMode();
}

void COptions::OnNoticeMessage(int message) {
  if (message == kNoticeOk) noWindowed_->FadeOut(-1);
  if (message == kMsgSetFadedOut) DeleteLater(std::move(noWindowed_));
}

void COptions::PreviewSound() {
  const int sound = SoundPercent(), music = MusicPercent();
  if (g_soundManager) g_soundManager->SetMusicVolume(music, sound);
  // A test sound still playing goes on: dragging the knob would otherwise restart it at every step.
  if (!testSample_ || SampleIsPlaying(testSample_)) return;
  int32_t volume = kSilentVolume;
  PercentToDirectSoundVolume(music, sound, nullptr, &volume);
  testSample_->PlayFromStartAt(volume);
}

void COptions::ToggleFullScreen() {
  if (CanWorkInWindowedMode) return;  // the toggle stands until OK or Cancel
  // This screen holds no window: the box goes back and a notice says why.
  set_->SetChecked(kFullScreenBox, fullScreen_);
  if (!noWindowed_) noWindowed_ = OpenSet(this, kNoWindowedFile, kNoticeOk, layer_);
}

void COptions::Accept() {
  // A box the file lacks keeps the stored value rather than reading as cleared.
  auto box = [this](int id, bool stored) { return set_->FindElement(id) ? set_->IsChecked(id) : stored; };
  const bool fullScreen = box(kFullScreenBox, fullScreen_);
  if (g_settings) {
    if (fullScreen != fullScreen_) g_settings->SetVideoMode(kScreenW, kScreenH, fullScreen, true);
    g_settings->SetVolumes(SoundPercent(), MusicPercent());
    g_settings->SetCustomCursor(box(kCursorBox, customCursor_));
    g_settings->Write();
  }
  if (g_profileManager) {
    g_profileManager->SetEnabledHints(box(kHintsBox, !g_profileManager->HintsDisabled()));
    // Without an active profile there is no mode to change, and owners must not act as if there were.
    if (selectedMode_ != initialMode_ && g_profileManager->Active()) {
      g_profileManager->SetTimedMode(selectedMode_ == kModeTimed);
      g_profileManager->SetMovesLimitMode(selectedMode_ == kModeMovesLimit);
      end.modeChanged = true;
      g_profileManager->Save();
    }
  }
  set_->FadeOut(-1);
}

namespace {
std::unique_ptr<CGameScreen> MakeOptions(CMessage* owner, const ScreenArgs& args) {
  auto options = std::make_unique<COptions>();
  options->Init(owner, args.overBoard ? COptions::kOverBoardLayer : 0);
  return options;
}
}  // namespace

void RegisterOptionsScreen() { RegisterScreenMaker(ScreenKind::Options, &MakeOptions); }
