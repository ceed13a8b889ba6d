/*
 * Carries out requests to the desktop and reports its power state. Message boxes and web addresses
 * follow the same order: a sink in the configuration takes the request first, headless mode prints
 * it to stderr, and only then is SDL asked. Addresses must pass IsWebAddress before any of these.
 * The power status takes a separate path, one SDL query passed through a mapping that keeps no
 * state.
 */
#include "platform/shell.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/shell_power.h"
#include "platform/text.h"
#include "platform/window.h"

namespace plat::shell {
namespace {

void LogBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && text::EqualsNoCaseAscii(s.substr(0, prefix.size()), prefix);
}

}  // namespace

void ShowMessageBox(std::string_view caption8bit, std::string_view text8bit, BoxIcon icon) {
  const PlatformConfig& config = Config();
  // The sink gets the 8-bit strings as they came; the UTF-8 conversion below serves stderr and
  // SDL.
  if (config.messageBoxes) {
    config.messageBoxes->OnMessageBox(std::string(caption8bit), std::string(text8bit), icon);
    return;
  }
  const std::string caption = text::Cp1252ToUtf8(caption8bit);
  const std::string body = text::Cp1252ToUtf8(text8bit);
  if (config.headless) {
    LogBox(caption, body);
    return;
  }
  const Uint32 flags = icon == BoxIcon::Warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_ERROR;
  // Before a main window exists the parent is null, and SDL shows the box without one.
  SDL_Window* parent = MainWindow() ? SDL_GetWindowFromID(MainWindow()->Id()) : nullptr;
  // If SDL cannot show the box, the message still reaches stderr.
  if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), body.c_str(), parent) != 0) LogBox(caption, body);
}

bool IsWebAddress(std::string_view target) {
  size_t rest;
  if (StartsWithNoCase(target, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(target, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  for (char c : target) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`')
      return false;
  }
  std::string_view authority = target.substr(rest);
  // The authority ends at the first '/', '?' or '#', so an '@' or ':' in the path or query plays
  // no part in finding the host.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  // A bracketed IPv6 host contains colons itself, so it is cut at ']' and not at the port's colon:
  // "[::1]:80" gives "::1".
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    host = host.substr(1, close - 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return !host.empty() && host.front() != '.' && host.front() != '-';
}

bool OpenUrl(std::string_view target) {
  if (!IsWebAddress(target)) return false;
  const std::string url(target);
  if (Config().urls) {
    Config().urls->OnOpenUrl(url);
    return true;
  }
  if (Config().headless) {
    std::fprintf(stderr, "[open url] %s\n", url.c_str());
    return true;
  }
  return SDL_OpenURL(url.c_str()) == 0;
}

int PowerStatusFrom(SDL_PowerState state, int percent) {
  switch (state) {
    case SDL_POWERSTATE_ON_BATTERY:
      if (percent < 0) return kPowerPercentUnknown;
      // Capping at 100 keeps a real charge apart from kPowerPercentUnknown, which is 255.
      return percent > 100 ? 100 : percent;
    case SDL_POWERSTATE_NO_BATTERY:
    case SDL_POWERSTATE_CHARGING:
    case SDL_POWERSTATE_CHARGED:
      return kPowerMains;
    default:
      return kPowerUnknown;
  }
}

int ReadPowerStatus() {
  // SDL gives -1 for a charge it cannot tell, and the mapping relies on that negative value.
  int percent = -1;
  const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
  return PowerStatusFrom(state, percent);
}

}  // namespace plat::shell
