// The screen factory's makers of the help screen and the hint pop-up.
#include "app/help.h"
#include "app/hint.h"
#include "gui/pictures_set.h"
#include "shell/screen_factory.h"

namespace {

std::unique_ptr<CGameScreen> MakeHelp(CMessage* owner, const ScreenArgs& args) {
  auto help = std::make_unique<CHelp>();
  // The number is the page to open, which ShowPage keeps within 1..10.
  help->ShowPage(owner, args.number, args.overBoard);
  return help;
}

std::unique_ptr<CGameScreen> MakeHint(CMessage* owner, const ScreenArgs& args) {
  auto hint = std::make_unique<CHint>();
  hint->Show(owner, args.name, args.number);
  // The offset goes to the set that Show has just made, so this step has to follow Show; without
  // args.placed, x and y are ignored.
  if (args.placed && hint->picturesSet()) hint->picturesSet()->SetOffset(args.x, args.y);
  return hint;
}

}  // namespace

void RegisterHelpScreens() {
  RegisterScreenMaker(ScreenKind::Help, &MakeHelp);
  RegisterScreenMaker(ScreenKind::Hint, &MakeHint);
}
