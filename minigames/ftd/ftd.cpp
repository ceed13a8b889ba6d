// Find the difference: opening, the layout's pictures and elements, the hint button and the end.
#include "minigames/ftd/ftd.h"

#include "engine/qor.h"
#include "gui/picture_effects.h"
#include "gui/pictures_set.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"

namespace {

constexpr const char* kFoundBeams = "hog\\open.psb";
constexpr int kPatchLayer = 50, kBeamLayer = 70, kHintFinishLayer = 80;
constexpr unsigned kMusicFadeMs = 1500;
constexpr int kMiniGameMusic = 3;

// The charge spark rides the bar from (1142, 723); the trail leaves from the hint button.
constexpr FindingGameLook kLook{1142, 723, 1297, 720, true};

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

CFtd::CFtd() : CFindingGame(kMsgFtdEnded, kLook) {}

CFtd::~CFtd() {
  // The dialogs only reference the pictures: they go first.
  main_.reset();
  complete_.reset();
  skip_.reset();
  ReleasePictures();
  hint_.reset();
}

// Null when there is no current game or when it is another kind of finding game, because the cast
// checks the real type.
CFtd* CFtd::Current() { return dynamic_cast<CFtd*>(CurrentGame()); }

void CFtd::Open(CMessage* owner, int level) {
  level = ClampFtdLevel(level);
  // The dialog has to exist before LoadLayout, which hangs the background, patches and beams on it
  // and leaves them out when main_ is null.
  OpenMainDialog(owner, level, kDialogFile, kDialogLayer);
  const bool read = LoadLayout(level);
  LoadSounds({FtdSound::Find, FtdSound::Miss, FtdSound::Trail, FtdSound::TrailArrived, FtdSound::Fanfare,
              FtdSound::HintReady});
  SetMusic(kMiniGameMusic, kMusicFadeMs);
  if (!read || !layoutFound_) {
    // Nothing to play: the entry is stepped over and the player is back at the menu.
    Log(read ? "ftd: no layout for the level" : "ftd: the layout file cannot be read");
    // Set after LoadLayout, which clears both flags. With no records UpdateRecords reports
    // everything found, and end.skipped keeps Update from taking that for a win.
    end.skipped = true;
    finished_ = true;
    BeginClosing();
  }
}

// Gives back the pictures of the first count_ records, then drops the count. Patch elements in the
// dialog still refer to them, so they must be removed, or the dialog destroyed, beforehand.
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
      // Needs the old count_, so it runs before ReleasePictures sets it to 0.
      for (int i = 0; i < count_; ++i) {
        main_->RemoveElement(kLeftPatch + i);
        main_->RemoveElement(kRightPatch + i);
        main_->RemoveElement(kLeftBeams + i);
        main_->RemoveElement(kRightBeams + i);
      }
      main_->RemoveElement(kHintFinish);
    }
    ReleasePictures();
    // Wiping the records any earlier would lose the picture pointers that ReleasePictures needs.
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
  ResetHintState();
  if (layoutFound_) AddHintFinish(kHintFinishLayer);
  BindHint();
  if (main_) main_->SortByLayer();
  return true;
}

void CFtd::AddRecord(const FtdPictureEntry& p) {
  // The id blocks are 30 wide: a 31st record would put its left patch at 130 + 30 = 160, the id of
  // the first right patch.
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
    // Widened to double before 683 is added, so a huge xh from the file cannot overflow an int.
    main_->AddTexture(d.hidden, kRightPatch + i, static_cast<double>(d.xh) + kFtdHalfWidth, d.yh,
                      kPatchLayer);
    // A difference starts out visible on the left half only. A find there fades the left patch
    // out; a find on the right fades this one in.
    if (!d.coin) main_->SetAlpha(kRightPatch + i, 0);
    // Dividing by 2.0 keeps the half pixel: xh 100 and w 25 give 112.5, and 795.5 on the right
    // half.
    const double cx = d.xh + d.w / 2.0, cy = d.yh + d.h / 2.0;
    main_->AddPsb(picture_effects::MakeBeams(kFoundBeams, cx, cy, false), kLeftBeams + i, cx, cy, kBeamLayer);
    main_->AddPsb(picture_effects::MakeBeams(kFoundBeams, cx + kFtdHalfWidth, cy, false), kRightBeams + i,
                  cx + kFtdHalfWidth, cy, kBeamLayer);
  }
  ++count_;
}

void CFtd::OnGameMessage(int message, CPicturesSet* sender) {
  // The null test matters when main_ is null as well: two null pointers would compare equal.
  if (sender && sender == main_.get() && message == kHintButton && !finished_) UseHint();
}

std::vector<CFindingGame::HintSpot> CFtd::HintCandidates() const {
  std::vector<HintSpot> spots;
  for (int i = 0; i < count_; ++i) {
    const FtdDifference& d = records_[static_cast<size_t>(i)];
    // State 1 leaves out found and unfindable records. The spot is the centre on the left half in
    // whole pixels: xh 100 and w 25 give 112.
    if (slots_[static_cast<size_t>(i)].state == 1 && !d.coin)
      spots.push_back({i, d.xh + d.w / 2, d.yh + d.h / 2});
  }
  return spots;
}
