#pragma once
// An error message box for the layers above the engine, which do not reach the platform themselves.
// Headless runs hand it to the configured sink.
void ShowErrorBox(const char* text, const char* caption);
