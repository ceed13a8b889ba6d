#pragma once
// The logical screen: the game lays out and draws everything on a 1366 x 768 screen, which the
// engine's projection maps onto the real back buffer.
constexpr int kLogicalScreenW = 1366;
constexpr int kLogicalScreenH = 768;
