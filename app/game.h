#pragma once
// The root screen: the one widget of the game window. It owns the town, and either the screen
// controller (when a player exists) or the first-name dialog, and passes input, updates and drawing on.
#include <memory>

#include "gui/message.h"
#include "gui/widget.h"

class CMainMenu;
class CEnterName;
class CHouse;

class CGame : public CWidget, public CMessage {
 public:
  CGame();
  ~CGame() override;

  // Opens the game window ("dialogs\game.txt") with the root screen in it; null when the window file
  // cannot be read.
  static CGame* Create();
  // The town, then the controller or the first-name form, then the town's progress.
  void CreateScreens();
  // 1: rebuild everything; 173: the first name was confirmed; the town's story is ready.
  void OnMessage(int message, CPicturesSet* sender) override;

  void OnKey(int key, int chr) override;
  void OnLButtonDblClk(double x, double y) override;
  void OnLButtonDown(double x, double y) override;
  void OnLButtonUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Update(float dt, bool active) override;
  void Render() override;

  CMainMenu* menu() const { return menu_.get(); }
  CEnterName* firstName() const { return firstName_.get(); }
  CHouse* house() const { return house_.get(); }

  static constexpr const char* kWindowFile = "dialogs\\game.txt";

 private:
  void DropScreens();

  std::unique_ptr<CMainMenu> menu_;
  std::unique_ptr<CEnterName> firstName_;
  std::unique_ptr<CHouse> house_;
};

// The root screen; null before the game window opens and after it closes.
extern CGame* g_game;