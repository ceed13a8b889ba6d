#pragma once
// Registers the mini-game screens that exist with the controller's factory of screens.
void RegisterMiniGameScreens();
