/*
 * Runs the game's hub: the logo menu, plus the dialogs and game screens it owns, to which it
 * forwards time and input. Init loads the links, the sounds and the menu; StartNextScreen asks the
 * profile what comes next and puts that screen in its slot. Update hides the menu after a quiet
 * spell or when a screen opens, and LeaveIdle brings it back on input once no screen is open. Drop
 * defers the deletion of a set or screen, so it can be let go while one of its own calls is still
 * running.
 */
#include "app/main_menu.h"

#include <algorithm>

#include "app/change_name.h"
#include "app/help_links.h"
#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "media/sound_manager.h"
#include "media/sound_sample.h"
#include "shell/profile_manager.h"
#include "shell/screen_factory.h"
#include "town/house.h"

// Set late in Init, after the logo menu exists, and cleared by the destructor of the menu it
// points to.
CMainMenu* g_mainMenu = nullptr;
// True until ShowLogoMenu has run once in this process; only that first showing fades the curtain
// out.
bool g_logoMenuFirstShow = true;

namespace {
constexpr const char* kNoAudioFile = "dialogs\\no_audio.xml";
constexpr const char* kSampleNames[5] = {"mouse_click.ogg", "coin_taken.ogg", "ambient1.ogg", "ambient2.ogg",
                                         "ambient3.ogg"};
constexpr int kLogoName = 6, kLogoGlowSource = 5, kLogoGlow = 8, kLogoCurtain = 33;
constexpr size_t kMaxShownName = 99;
}  // namespace

CMainMenu::CMainMenu() = default;

CMainMenu::~CMainMenu() {
  // The owned sets and screens go while g_mainMenu still points here, so the pointer is valid in
  // their destructors.
  story_.reset();
  exitConfirm_.reset();
  options_.reset();
  changeName_.reset();
  noAudio_.reset();
  m3_.reset();
  solitaire_.reset();
  mahjong_.reset();
  hog_.reset();
  ftd_.reset();
  skipSolitaires_.reset();
  skipMahjongs_.reset();
  tryMoreGames_.reset();
  help_.reset();
  logoMenu_.reset();
  moreChallenge_.reset();
  hint_.reset();
  // The test keeps the pointer intact if another menu has taken it over in the meantime.
  if (g_mainMenu == this) g_mainMenu = nullptr;
}

CMainMenu::SetPtr CMainMenu::OpenDialog(const char* file) {
  auto set = std::make_unique<CPicturesSet>(this, 0);
  set->Load(file);
  set->FadeIn(-1);
  return set;
}

void CMainMenu::Drop(SetPtr& set) { DeleteLater(std::move(set)); }
void CMainMenu::Drop(ScreenPtr& screen) { DeleteLater(std::move(screen)); }

void CMainMenu::Init(CMessage* owner) {
  LoadHelpLinks();
  for (size_t i = 0; i < samples_.size(); ++i)
    samples_[i] = g_soundManager ? g_soundManager->GetSample(kSampleNames[i]) : nullptr;
  ShowLogoMenu();
  owner_ = owner;
  const bool soundReady = g_soundManager && g_soundManager->Initialised();
  // The notice needs both: sound that did not start, and a profile whose init status is still set,
  // the same flag that makes StartNextScreen begin with the introduction.
  if (!soundReady && g_profileManager && g_profileManager->GetInitStatus()) noAudio_ = OpenDialog(kNoAudioFile);
  g_mainMenu = this;
  MenuMusic();
  lastAmbient_ = 0;
  ambientTimer_ = 0;
}

void CMainMenu::MenuMusic() {
  if (g_soundManager) g_soundManager->SetMusic(1, 1500);
}

void CMainMenu::ShowLogoMenu() {
  logoMenu_ = std::make_unique<CPicturesSet>(this, 0);
  logoMenu_->Load(kLogoMenuFile);
  if (g_logoMenuFirstShow) {
    logoMenu_->FadeIn(-1);
    logoMenu_->FadeOutElement(kLogoCurtain, 0.5);
  } else {
    logoMenu_->FadeIn(0.5);
    logoMenu_->SetAlpha(kLogoCurtain, 0);
  }
  logoMenu_->SetShown(false, 1.0);
  std::string name = g_profileManager ? g_profileManager->GetName() : std::string();
  // Cuts bytes, not characters: a name of 120 bytes shows its first 99.
  if (name.size() > kMaxShownName) name.resize(kMaxShownName);
  logoMenu_->SetText(kLogoName, name.c_str());
  logoMenu_->Show(-1);
  g_logoMenuFirstShow = false;
  idleTimer_ = 0;
  idle_ = false;
}

// The menu keeps ownership. Null means that the screen is closed or that the kind has no slot
// here.
CGameScreen* CMainMenu::screen(int kind) const {
  switch (static_cast<ScreenKind>(kind)) {
    case ScreenKind::Match3: return m3_.get();
    case ScreenKind::Solitaire: return solitaire_.get();
    case ScreenKind::Mahjong: return mahjong_.get();
    case ScreenKind::Hog: return hog_.get();
    case ScreenKind::Ftd: return ftd_.get();
    case ScreenKind::Options: return options_.get();
    case ScreenKind::Help: return help_.get();
    case ScreenKind::Hint: return hint_.get();
    case ScreenKind::Story: return story_.get();
    default: return nullptr;
  }
}

// The change-name, exit and no-audio dialogs do not count as screens, while a house that is being
// built does.
bool CMainMenu::IsAnyScreenOpen() const {
  return options_ || m3_ || solitaire_ || hog_ || tryMoreGames_ || help_ || hint_ || story_ || mahjong_ ||
         skipMahjongs_ || skipSolitaires_ || ftd_ || moreChallenge_ || (g_house && g_house->IsBuilding());
}

// The timer restarts on each call, even with a screen open. Update sets idle_ when a screen opens,
// so the first input after it has closed passes the test and brings the menu back.
void CMainMenu::LeaveIdle() {
  idleTimer_ = 0;
  if (IsAnyScreenOpen() || !idle_) return;
  idle_ = false;
  if (logoMenu_) {
    logoMenu_->Show(-1);
    logoMenu_->FadeIn(-1);
  }
}

void CMainMenu::StartStory(const std::string& name) {
  ScreenArgs args;
  args.name = name;
  story_ = MakeScreen(ScreenKind::Story, this, args);
}

void CMainMenu::StartNextScreen() {
  if (!g_profileManager) return;
  // Skipped card and tile games step the profile on; the sequence bounds the walk.
  const int bound = g_profileManager->Sequence().Count() + 2;
  for (int step = 0; step < bound; ++step) {
    int fileNumber = 0;
    // The numbers are read afresh on each turn because AdvanceLevel and ClearInitStatus change the
    // profile. The first one that is not zero wins, in the order match-3, solitaire, mahjong, hog,
    // ftd.
    const int m = g_profileManager->GetM3LevelNumber(&fileNumber);
    const int s = g_profileManager->GetSolitaireNumber();
    const int p = g_profileManager->GetMahjongNumber();
    const int h = g_profileManager->GetHogNumber();
    const int f = g_profileManager->GetFtdNumber();
    ScreenArgs args;
    ScreenKind kind;
    if (g_profileManager->GetInitStatus()) {
      // The init status goes before any level number, and it is left set here when a story was
      // made.
      StartStory("Intro");
      if (story_) return;
      // Without a story-teller the introduction is over at once.
      g_profileManager->ClearInitStatus();
      continue;
    } else if (m != 0) {
      kind = ScreenKind::Match3;
      args.number = m;
      args.fileNumber = fileNumber;
    } else if (s != 0) {
      if (!g_profileManager->ShouldPlaySolitaires()) {
        g_profileManager->AdvanceLevel();
        continue;
      }
      kind = ScreenKind::Solitaire;
      args.number = s;
    } else if (p != 0) {
      if (!g_profileManager->ShouldPlayMahjong()) {
        g_profileManager->AdvanceLevel();
        continue;
      }
      kind = ScreenKind::Mahjong;
      args.number = p;
    } else if (h != 0) {
      kind = ScreenKind::Hog;
      args.number = h;
    } else if (f != 0) {
      kind = ScreenKind::Ftd;
      args.number = f;
    } else {
      return;  // broken level data: no screen; the menu comes back through the idle rule
    }
    ScreenPtr screen = MakeScreen(kind, this, args);
    if (!screen) {
      // Every kind of screen has a maker; this only guards a screen that cannot be made: its entry
      // counts as played and the menu comes back.
      g_profileManager->AdvanceLevel();
      // LeaveIdle shows the menu only when idle_ is true, so it is set first to force that.
      idle_ = true;
      LeaveIdle();
      return;
    }
    switch (kind) {
      case ScreenKind::Match3: m3_ = std::move(screen); break;
      case ScreenKind::Solitaire: solitaire_ = std::move(screen); break;
      case ScreenKind::Mahjong: mahjong_ = std::move(screen); break;
      case ScreenKind::Hog: hog_ = std::move(screen); break;
      default: ftd_ = std::move(screen); break;
    }
    return;
  }
}

void CMainMenu::Update(double dt) {
  const bool open = IsAnyScreenOpen();
  // idle_ stands for a hidden menu, whether through waiting or through an open screen, so Hide is
  // called once per change and not every frame.
  if (!idle_ && !open) {
    idleTimer_ += dt;
    if (idleTimer_ > kIdleSeconds) {
      idle_ = true;
      if (logoMenu_) logoMenu_->Hide();
    }
  }
  if (open && !idle_) {
    idle_ = true;
    if (logoMenu_) logoMenu_->Hide();
  }
  if (!open) {
    // Time with a screen open is not counted, but what had built up before is kept. Unlike
    // idleTimer_, input does not reset this one.
    ambientTimer_ += dt;
    if (ambientTimer_ > kIdleSeconds) {
      ambientTimer_ = 0;
      int index = lastAmbient_;
      // Three choices: a different one comes within a few draws; the bound only guards a stuck generator.
      for (int tries = 0; tries < 64 && index == lastAmbient_; ++tries) index = g_qor ? g_qor->Random_Int(0, 2) : (lastAmbient_ + 1) % 3;
      // If all 64 draws repeat the last sound, the next in turn is taken: 2 is followed by 0.
      if (index == lastAmbient_) index = (lastAmbient_ + 1) % 3;
      lastAmbient_ = index;
      // Slots 0 and 1 hold the click and coin sounds, so index 0..2 maps to slots 2..4.
      PlaySample(samples_[2 + index], 0, -1);
    }
  }
  if (changeName_) changeName_->Update(dt);
  if (m3_) m3_->Update(dt);
  if (solitaire_) solitaire_->Update(dt);
  if (mahjong_) mahjong_->Update(dt);
  if (hog_) hog_->Update(dt);
  if (ftd_) ftd_->Update(dt);
  if (story_) story_->Update(dt);
  if (logoMenu_) {
    const PictureElement* glow = logoMenu_->FindElement(kLogoGlowSource);
    // The glow of one element becomes the alpha of another. At zero nothing is set, and the second
    // element keeps its last alpha.
    if (glow && glow->glow > 0) logoMenu_->SetAlpha(kLogoGlow, glow->glow);
  }
}

void CMainMenu::Render() {
  if (m3_) m3_->Render();
  if (mahjong_) mahjong_->Render();
}

void CMainMenu::OnLButtonDown(double x, double y) {
  // Runs before the screens see the click, so a click that closes the last one does not bring the
  // menu back in this call; later input does.
  LeaveIdle();
  if (m3_) m3_->OnMouseDown(x, y);
  if (solitaire_) solitaire_->OnMouseDown(x, y);
  if (mahjong_) mahjong_->OnMouseDown(x, y);
  if (hog_) hog_->OnMouseDown(x, y);
  if (ftd_) ftd_->OnMouseDown(x, y);
}

void CMainMenu::OnLButtonDblClk(double x, double y) {
  // A double click reaches the match-3 screen as another press, so fast clicking loses none there.
  // LeaveIdle comes last here and already sees what the press did.
  if (m3_) m3_->OnMouseDown(x, y);
  LeaveIdle();
}

void CMainMenu::OnMouseMove(double x, double y) {
  LeaveIdle();
  if (m3_) m3_->OnMouseMove(x, y);
  // The help screen needs the pointer for its link highlights.
  if (help_) help_->OnMouseMove(x, y);
  if (solitaire_) solitaire_->OnMouseMove(x, y);
  if (mahjong_) mahjong_->OnMouseMove(x, y);
}

void CMainMenu::OnLButtonUp(double x, double y) {
  LeaveIdle();
  if (m3_) m3_->OnMouseUp(x, y);
  if (solitaire_) solitaire_->OnMouseUp(x, y);
}

void CMainMenu::OnKey(int key, int chr) {
  // Keys go only to the name dialog and do not count as activity: the idle timer runs on while the
  // player types.
  if (changeName_) changeName_->OnKey(key, chr);
}
