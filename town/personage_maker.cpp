// The story-teller in the controller's factory of screens.
#include "shell/screen_factory.h"
#include "town/personage.h"

namespace {
std::unique_ptr<CGameScreen> MakeStory(CMessage* owner, const ScreenArgs& args) {
  auto story = std::make_unique<CPersonage>();
  story->Init(owner, args.name);
  return story;
}
}  // namespace

void RegisterStoryScreen() { RegisterScreenMaker(ScreenKind::Story, &MakeStory); }
