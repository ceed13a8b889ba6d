/*
 * Gives the screen factory one maker function for each mini-game kind, so that a screen can be
 * requested by kind without knowing its class.
 */
#include "minigames/minigame_makers.h"

#include "minigames/ftd/ftd.h"
#include "minigames/hog/hog.h"
#include "minigames/solitaire/solitaire.h"
#include "minigames/tiles/mhj_maker.h"
#include "shell/screen_factory.h"

namespace {

std::unique_ptr<CGameScreen> MakeFtd(CMessage* owner, const ScreenArgs& args) {
  auto screen = std::make_unique<CFtd>();
  // Opened before it is returned, so the caller receives a screen that has its owner.
  screen->Open(owner, args.number);
  return screen;
}

}  // namespace

// Each mini-game registers its maker here.
void RegisterMiniGameScreens() {
  RegisterScreenMaker(ScreenKind::Ftd, &MakeFtd);
  RegisterScreenMaker(ScreenKind::Mahjong, &MakeMhjScreen);
  RegisterScreenMaker(ScreenKind::Hog, &CHog::Make);
  RegisterScreenMaker(ScreenKind::Solitaire, &CSolitaire::Make);
}
