#pragma once
// Scripted input for the whole-program plays: clicks, mouse messages and keys added to the input of the
// frames to come, aimed at logical positions or at the elements of a picture set; and the close of a
// hint pop-up wherever it came up.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/headless_runner.h"
#include "app/hint.h"
#include "gui/pictures_set.h"

namespace mvtest {

inline void Click(std::vector<HeadlessInput>* more, double x, double y, uint64_t frame) {
  HeadlessOptions scratch;
  AddClick(&scratch, static_cast<int>(x), static_cast<int>(y), frame);
  more->insert(more->end(), scratch.input.begin(), scratch.input.end());
}

inline void ClickElement(std::vector<HeadlessInput>* more, const CPicturesSet& set, int id, uint64_t frame) {
  const PictureElement* e = set.FindElement(id);
  if (e) Click(more, (e->tx1 + e->tx2) / 2 + set.OffsetX(), (e->ty1 + e->ty2) / 2 + set.OffsetY(), frame);
}

// A mouse message at a logical position: a move, or a press and release where the pointer already is.
inline void Mouse(std::vector<HeadlessInput>* more, const CPicturesSet& set, int id, uint64_t frame,
                  bool press) {
  const PictureElement* e = set.FindElement(id);
  if (!e) return;
  HeadlessInput in;
  in.frame = frame;
  in.logical = true;
  in.x = static_cast<int>((e->tx1 + e->tx2) / 2 + set.OffsetX());
  in.y = static_cast<int>((e->ty1 + e->ty2) / 2 + set.OffsetY());
  in.msg.msg = press ? plat::Msg::LButtonDown : plat::Msg::MouseMove;
  more->push_back(in);
  if (!press) return;
  in.msg.msg = plat::Msg::LButtonUp;
  in.frame = frame + 1;
  more->push_back(in);
}

inline void Key(std::vector<HeadlessInput>* more, int vk, uint64_t frame) {
  HeadlessOptions scratch;
  AddKey(&scratch, vk, frame);
  more->insert(more->end(), scratch.input.begin(), scratch.input.end());
}

inline void Nudge(std::vector<HeadlessInput>* more, uint64_t frame) {
  HeadlessInput in;
  in.frame = frame;
  in.logical = true;
  in.x = 683;
  in.y = 700;
  in.msg.msg = plat::Msg::MouseMove;
  more->push_back(in);
}

// Closes a hint pop-up once its picture set takes clicks: a click on its close element (the touch area
// of mode 0 spans the screen, so the click goes to the element's centre kept on the screen). True while
// one is open.
inline bool CloseHint(CGameScreen* screen, uint64_t frame, std::vector<HeadlessInput>* more) {
  auto* hint = dynamic_cast<CHint*>(screen);
  if (!hint) return screen != nullptr;
  CPicturesSet* set = hint->picturesSet();
  if (!set || !set->TakesClicks()) return true;
  if (const PictureElement* e = set->FindElement(CHint::kCloseId)) {
    const double x = std::clamp((e->tx1 + e->tx2) / 2 + set->OffsetX(), 10.0, 1356.0);
    const double y = std::clamp((e->ty1 + e->ty2) / 2 + set->OffsetY(), 10.0, 758.0);
    Click(more, x, y, frame);
  }
  return true;
}

}  // namespace mvtest
