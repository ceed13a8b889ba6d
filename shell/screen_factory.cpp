/*
 * Keeps one maker per screen kind and calls it on request, giving null for a kind that has none.
 */
#include "shell/screen_factory.h"

#include <array>

namespace {
// Being local, the table is built at first use, so makers can register even during static
// initialisation.
std::array<ScreenMaker, static_cast<size_t>(ScreenKind::Count)>& Makers() {
  static std::array<ScreenMaker, static_cast<size_t>(ScreenKind::Count)> makers{};
  return makers;
}
size_t Index(ScreenKind kind) { return static_cast<size_t>(kind); }
}  // namespace

void RegisterScreenMaker(ScreenKind kind, ScreenMaker maker) {
  if (Index(kind) < Makers().size()) Makers()[Index(kind)] = maker;
}

bool HasScreenMaker(ScreenKind kind) { return Index(kind) < Makers().size() && Makers()[Index(kind)]; }

std::unique_ptr<CGameScreen> MakeScreen(ScreenKind kind, CMessage* owner, const ScreenArgs& args) {
  if (!HasScreenMaker(kind)) return nullptr;
  return Makers()[Index(kind)](owner, args);
}
