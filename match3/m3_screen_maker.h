#pragma once
// Registers the match-3 screen with the controller's factory of screens.
void RegisterMatch3Screen();
