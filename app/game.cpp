#include "app/game.h"

#include "app/enter_name.h"
#include "app/main_menu.h"
#include "app/veiled_app.h"
#include "engine/program_control.h"
#include "gui/deferred_delete.h"
#include "gui/widget_main_wnd.h"
#include "gui/widget_manager.h"
#include "media/settings.h"
#include "shell/game_clock.h"
#include "shell/profile_manager.h"
#include "shell/town_progress.h"
#include "town/house.h"

CGame* g_game = nullptr;

CGame::CGame() = default;

CGame::~CGame() {
  DropScreens();
  if (g_game == this) g_game = nullptr;
}

CGame* CGame::Create() {
  if (!g_widgetManager) return nullptr;
  bool hold = false;
  CGUICommandSink* sink = g_app ? &g_app->game : nullptr;
  if (!g_widgetManager->OpenMainWindow(kWindowFile, sink, &hold) || !g_widgetManager->MainWindow())
    return nullptr;
  g_gameClock = 0;
  auto game = std::make_unique<CGame>();
  CGame* raw = game.get();
  WidgetCommon common;
  common.id = 100;
  common.layer = 110;
  common.w = CSettings::kLogicalWidth;
  common.h = CSettings::kLogicalHeight;
  game->SetCommon(common);
  // The root screen comes before the picture sets of its screens: a click reaches the menu's idle rule
  // first, so that a click on the slid-out menu only brings it back (the set then slides and takes none).
  g_widgetManager->MainWindow()->AddWidget(std::move(game));
  raw->CreateScreens();
  g_widgetManager->HoldTransition();
  DiscardManagedResources();
  return raw;
}

void CGame::CreateScreens() {
  g_game = this;
  house_ = std::make_unique<CHouse>();
  g_house = house_.get();
  g_townProgress = house_.get();
  house_->Load(this);
  if (g_profileManager && g_profileManager->ProfileCount() > 0) {
    menu_ = std::make_unique<CMainMenu>();
    menu_->Init(this);
  } else {
    firstName_ = std::make_unique<CEnterName>();
    firstName_->set_done(false);
    firstName_->Open(this, true);
  }
  house_->ApplyProgress();
}

void CGame::DropScreens() {
  // The message that asks for this may come from inside the menu's or the dialog's own call chain:
  // they are deleted once the frame's walks are over.
  DeleteLater(std::move(menu_));
  if (g_house == house_.get()) g_house = nullptr;
  if (g_townProgress == house_.get()) g_townProgress = nullptr;
  DeleteLater(std::move(house_));
  DeleteLater(std::move(firstName_));
}

void CGame::OnMessage(int message, CPicturesSet*) {
  switch (message) {
    case kMsgPlayerChanged:
      DropScreens();
      CreateScreens();
      break;
    case kMsgFirstNameDone:
      if (!firstName_ || !g_profileManager) break;
      // A name erased and then cancelled leaves the default name, as the form started with.
      g_profileManager->AddProfile(firstName_->Name().empty() ? g_profileManager->DefaultName() : firstName_->Name(), 0);
      g_profileManager->SetActive(0);
      g_profileManager->Save();
      g_logoMenuFirstShow = false;
      DeleteLater(std::move(firstName_));
      menu_ = std::make_unique<CMainMenu>();
      menu_->Init(this);
      break;
    case kMsgStoryReady:
      // The town has finished a build whose step tells a story.
      if (g_mainMenu && house_) g_mainMenu->StartStory(house_->lastStory());
      break;
    default:
      break;
  }
}

void CGame::OnKey(int key, int chr) {
  if (menu_) menu_->OnKey(key, chr);
  if (firstName_) firstName_->OnChar(key, chr);
}

void CGame::OnLButtonDblClk(double x, double y) {
  if (menu_) menu_->OnLButtonDblClk(x, y);
}

void CGame::OnLButtonDown(double x, double y) {
  if (menu_) menu_->OnLButtonDown(x, y);
}

void CGame::OnLButtonUp(double x, double y) {
  if (menu_) menu_->OnLButtonUp(x, y);
}

void CGame::OnMouseMove(double x, double y) {
  if (menu_) menu_->OnMouseMove(x, y);
}

void CGame::Update(float dt, bool) {
  g_gameClock += dt;
  if (menu_) menu_->Update(dt);
  if (house_) house_->Update(dt);
  if (firstName_) firstName_->Update(dt);
}

void CGame::Render() {
  if (menu_) menu_->Render();
}
