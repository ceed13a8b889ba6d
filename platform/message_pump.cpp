/*
 * Merges four message sources into one stream that the caller peeks and dispatches. Peek tries the
 * leftovers of a split SDL event, then posted messages, then SDL's queue, then the configured
 * script, and takes the first message it finds. Dispatch hands a message to the main window.
 */
#include <SDL.h>

#include <deque>
#include <mutex>
#include <vector>

#include "platform/message_queue.h"
#include "platform/message_translate.h"
#include "platform/platform_config.h"
#include "platform/window.h"

namespace plat {
namespace {

// Guards g_posted, which PostMessage fills; Peek uses g_pending without it, so peeking belongs on
// one thread.
std::mutex g_postedLock;
std::deque<WindowMessage> g_posted;
// The rest of an SDL event that became more than one message.
std::deque<WindowMessage> g_pending;

bool PopFront(std::deque<WindowMessage>* q, WindowMessage* out) {
  if (q->empty()) return false;
  *out = q->front();
  q->pop_front();
  return true;
}

bool NextSdlMessage(WindowMessage* out) {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
  SDL_Event ev;
  std::vector<WindowMessage> msgs;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) {
      // The system wants the program to end: the window goes, which ends the loop through its procedure.
      Window* w = MainWindow();
      if (w) {
        w->Destroy();
        continue;
      }
      *out = {Msg::Destroy};
      return true;
    }
    msgs.clear();
    TranslateEvent(ev, MainWindow(), &msgs);
    if (msgs.empty()) continue;
    *out = msgs.front();
    // A mouse motion, for example, returns SetCursor now and leaves MouseMove for the next Peek.
    g_pending.insert(g_pending.end(), msgs.begin() + 1, msgs.end());
    return true;
  }
  return false;
}

}  // namespace

bool MessagePump::Peek(WindowMessage* out) {
  // Leftovers go first so that no posted message slips between the parts of one event.
  bool got = PopFront(&g_pending, out);
  if (!got) {
    std::lock_guard<std::mutex> lock(g_postedLock);
    got = PopFront(&g_posted, out);
  }
  if (!got) got = NextSdlMessage(out);
  if (!got) {
    MessageSource* scripted = Config().scriptedInput;
    got = scripted && scripted->Next(out);
  }
  // Done for messages of every source, so posted and scripted mouse input moves the remembered
  // pointer too.
  if (got) NotePointer(MainWindow(), *out);
  return got;
}

void MessagePump::Dispatch(const WindowMessage& m) {
  // Quit is meant for the loop that peeks, not for the window.
  if (m.msg == Msg::Quit) return;
  Window* w = MainWindow();
  if (!w || w->Destroyed()) return;
  w->Send(m);
}

void PostQuitMessage(int code) {
  WindowMessage m;
  m.msg = Msg::Quit;
  // Sign-extended, so a code of -1 survives narrowing back to int.
  m.wParam = static_cast<uint64_t>(static_cast<int64_t>(code));
  PostMessage(m);
}

void ClearMessageQueues() {
  std::lock_guard<std::mutex> lock(g_postedLock);
  g_posted.clear();
  g_pending.clear();
}

void PostMessage(const WindowMessage& m) {
  std::lock_guard<std::mutex> lock(g_postedLock);
  g_posted.push_back(m);
}

}  // namespace plat
