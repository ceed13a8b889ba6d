#include "minigames/minigame_makers.h"

#include "minigames/ftd/ftd.h"
#include "minigames/solitaire/solitaire.h"
#include "shell/screen_factory.h"

namespace {

std::unique_ptr<CGameScreen> MakeFtd(CMessage* owner, const ScreenArgs& args) {
  auto screen = std::make_unique<CFtd>();
  screen->Open(owner, args.number);
  return screen;
}

}  // namespace

// Each mini-game registers its maker here once it is built; the others keep being stepped over.
void RegisterMiniGameScreens() {
  RegisterScreenMaker(ScreenKind::Ftd, &MakeFtd);
  RegisterScreenMaker(ScreenKind::Solitaire, &CSolitaire::Make);
}
