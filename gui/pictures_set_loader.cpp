/*
 * Builds a picture set from an XML file. Load parses the file and hands it to PicturesSetLoader,
 * which walks the ElementsList roots, sets fade times and offset, and sends each child to the
 * reader for its tag. Most readers follow one pattern: read the attributes, get the resources,
 * call the set's adder, then refine the new element through the id the adder returned. That order
 * matters, because the attribute groups address the element by id and so need it to exist. The set
 * itself is the only state the readers share.
 */
#include "gui/pictures_set_loader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "engine/logical_screen.h"
#include "engine/qor.h"
#include "gui/picture_effects.h"
#include "gui/picture_frame_sequence.h"
#include "gui/picture_hooks.h"
#include "gui/pictures_set.h"
#include "gui/pictures_set_attributes.h"
#include "media/resource_manager.h"
#include "media/texture_info.h"

using namespace pictures_set_attr;

namespace {

constexpr int kScreenW = kLogicalScreenW, kScreenH = kLogicalScreenH;

// Null when the attribute is absent, when there is no resource manager or when the manager has no
// texture to give, so callers need a single test. A texture got here holds a reference that the
// caller must pass on or give back, as Slider does.
CTextureInfo* Picture(const TiXmlElement& el, const char* name) {
  const char* file = S(el, name);
  return file && g_resourceManager ? g_resourceManager->GetTexture(file, false) : nullptr;
}

// Hit rectangle of Button and Checkbox as the file gives it: width and height above 0 make the corners
// from the top-left; otherwise the four corners go to the adder as read.
void ReadHitRect(const TiXmlElement& el, double x, double y, int r[4]) {
  r[0] = I(el, "tx1", -1);
  r[1] = I(el, "ty1", -1);
  r[2] = I(el, "tx2", -1);
  r[3] = I(el, "ty2", -1);
  const int w = I(el, "width", -1), h = I(el, "height", -1);
  // A size overrides tx2 and ty2. With x 10.7, y 20, width 100, height 50 and no tx1 or ty1, the
  // result is 10, 20, 110, 70.
  if (w > 0 && h > 0) {
    // One missing coordinate replaces both, so the corner never mixes tx1 with y.
    if (r[0] < 0 || r[1] < 0) {
      r[0] = static_cast<int>(x);
      r[1] = static_cast<int>(y);
    }
    r[2] = r[0] + w;
    r[3] = r[1] + h;
  }
}

}  // namespace

bool CPicturesSet::Load(const char* fileName) {
  if (!fileName) return false;
  TiXmlDocument doc;
  if (!CResourceManager::LoadXml(fileName, &doc)) return false;
  // For TinyXML the value of a document is its file name, so this names the document by its
  // resolved path. It comes after loading, when the parse is already done.
  if (g_qor) doc.SetValue(g_qor->Resource_MakePath(fileName));
  // The reader reports nothing back: a file that parses but has no ElementsList still makes Load
  // return true.
  PicturesSetLoader(*this).ReadDocument(doc);
  return true;
}

void PicturesSetLoader::ReadDocument(const TiXmlDocument& doc) {
  // Several lists in one file are all read in order. Their elements add up, while a later list's
  // fade times and offset replace the earlier ones.
  for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement())
    if (std::strcmp(el->Value(), "ElementsList") == 0) ReadList(*el);
}

void PicturesSetLoader::ReadList(const TiXmlElement& list) {
  // -1 stands for not given. Any negative time keeps the set's present one, while 0 is a real
  // value and is passed on.
  const double in = D(list, "fadein", -1), out = D(list, "fadeout", -1);
  set_.SetFadeTimes(in >= 0 ? in : set_.FadeInTime(), out >= 0 ? out : set_.FadeOutTime());
  set_.SetOffset(D(list, "x", set_.OffsetX()), D(list, "y", set_.OffsetY()));
  for (const TiXmlElement* el = list.FirstChildElement(); el; el = el->NextSiblingElement()) ReadChild(*el);
}

void PicturesSetLoader::ReadChild(const TiXmlElement& el) {
  const char* n = el.Value();
  // strcmp gives 0 on a match, hence the negation. Tags are case-sensitive, and an unknown one is
  // passed over without stopping the load.
  if (!std::strcmp(n, "Custom")) Custom(el);
  else if (!std::strcmp(n, "Special")) Special(el);
  else if (!std::strcmp(n, "Ghost")) Ghost(el);
  else if (!std::strcmp(n, "Texture")) Texture(el);
  else if (!std::strcmp(n, "Mask")) Mask(el);
  else if (!std::strcmp(n, "Sequence")) Sequence(el);
  else if (!std::strcmp(n, "Scn")) Scene(el);
  else if (!std::strcmp(n, "Psb")) Particles(el, true);
  else if (!std::strcmp(n, "Ps")) Particles(el, false);
  else if (!std::strcmp(n, "Text")) Text(el);
  else if (!std::strcmp(n, "Button")) Button(el);
  else if (!std::strcmp(n, "Touch")) Touch(el);
  else if (!std::strcmp(n, "Checkbox")) Checkbox(el);
  else if (!std::strcmp(n, "Slider")) Slider(el);
}

void PicturesSetLoader::Custom(const TiXmlElement& el) {
  const char* key = S(el, "key");
  const char* value = S(el, "value");
  if (key && value) set_.SetCustom(key, value);
}

void PicturesSetLoader::Special(const TiXmlElement& el) {
  set_.AddSpecial(I(el, "id", 0), D(el, "x", 0), D(el, "y", 0), I(el, "z", 0));
}

void PicturesSetLoader::Ghost(const TiXmlElement& el) {
  const int idIn = I(el, "id", 0);
  const double x = D(el, "x", 0), y = D(el, "y", 0);
  // From here on the groups use the id that came back from the adder, not the one read from the
  // file.
  const int id = set_.AddGhost(I(el, "num", 0), idIn, x, y, I(el, "z", 0));
  Alpha(set_, id, el);
  Oscillation(set_, id, el);
  Wander(set_, id, el, x, y);
}

void PicturesSetLoader::Texture(const TiXmlElement& el) {
  const int idIn = I(el, "id", 0);
  CTextureInfo* picture = Picture(el, "fname");
  const double x = D(el, "x", 0), y = D(el, "y", 0);
  // The picture may be null here: the element is added all the same and its attributes are
  // applied, and RenderElement draws nothing for it.
  const int id = set_.AddTexture(picture, idIn, x, y, I(el, "z", 0));
  Alpha(set_, id, el);
  RelId(set_, id, el);
  Oscillation(set_, id, el);
  Wander(set_, id, el, x, y);
  AutoRemove(set_, id, el);
  Scale(set_, id, el);
  AlphaMultiplier(set_, id, el);
  Additive(set_, id, el);
  Angle(set_, id, el);
  Rotating(set_, id, el);
  Flash(set_, id, el);
  Shift(set_, id, el);
  if (const char* video = S(el, "video")) set_.AttachVideo(id, video, I(el, "duration", 0));
  if (!picture) return;  // nothing to cut holes into
  for (const TiXmlElement* ex = el.FirstChildElement("Exclude"); ex; ex = ex->NextSiblingElement("Exclude"))
    Exclude(*ex, picture);
}

void PicturesSetLoader::Exclude(const TiXmlElement& el, CTextureInfo* picture) {
  int left, top, right, bottom;
  const char* cx = S(el, "cx");
  const char* cy = S(el, "cy");
  // Both cell attributes are needed; with only one of them the rectangle is read from the pixel
  // attributes instead.
  if (cx && cy) {
    // Cells of the current match-3 board; without a board there is nothing to measure.
    PictureCellGeometryHook cells = GetPictureCellGeometryHook();
    int x0, x1, y0, y1;
    // The two parses give opposite corner cells: cx "2-4" with cy "3" measures cell (2, 3) for the
    // top-left and (4, 3) for the bottom-right. A single number makes both ends equal.
    ParseIntRange(cx, &x0, &x1);
    ParseIntRange(cy, &y0, &y1);
    double lx, ty, hx, hy, cw, ch;
    // The second call overwrites cw and ch, so the size added below is that of the last cell. If
    // either cell cannot be measured, nothing is cut.
    if (!cells || !cells(x0, y0, &lx, &ty, &cw, &ch) || !cells(x1, y1, &hx, &hy, &cw, &ch)) return;
    // All edges move by one pixel before the fraction is dropped. Cells starting at 100 and 200
    // with width 50 give left 101 and right 251.
    left = static_cast<int>(lx + 1);
    top = static_cast<int>(ty + 1);
    right = static_cast<int>(hx + cw + 1);
    bottom = static_cast<int>(hy + ch + 1);
  } else {
    left = I(el, "x", -1);
    if (left < 0) left = I(el, "x1", -1);
    top = I(el, "y", -1);
    if (top < 0) top = I(el, "y1", -1);
    right = I(el, "x2", -1);
    const int w = I(el, "width", -1), h = I(el, "height", -1);
    // An explicit x2 wins over width: x 10 and width 30 give right 40 only when x2 is absent or
    // negative.
    if (right < 0 && w > 0) right = left + w;
    bottom = I(el, "y2", -1);
    if (bottom < 0 && h > 0) bottom = top + h;
  }
  // The rectangle is tested as given, before space widens it. One that leaves the screen is
  // dropped whole, not trimmed.
  if (left < 0 || top < 0 || right > kScreenW || bottom > kScreenH) return;
  // Positive space widens the hole on all four sides and negative space narrows it. The clamps
  // after it keep the result on the screen: left 5 with space 10 becomes 0, not -5.
  const int space = std::clamp(I(el, "space", 0), -kScreenW, kScreenW);
  left = std::clamp(left - space, 0, kScreenW);
  right = std::clamp(right + space, 0, kScreenW);
  top = std::clamp(top - space, 0, kScreenH);
  bottom = std::clamp(bottom + space, 0, kScreenH);
  picture->ClearRect(left, top, right, bottom);
}

void PicturesSetLoader::Mask(const TiXmlElement& el) {
  // Alpha goes in through the adder here, so the Alpha group is not applied again.
  const int id = set_.AddMask(D(el, "alpha", 1.0), I(el, "id", 0), I(el, "z", 0));
  Flash(set_, id, el);
}

void PicturesSetLoader::Sequence(const TiXmlElement& el) {
  const int idIn = I(el, "id", 0);
  const char* pattern = S(el, "fname");
  if (!pattern) return;
  auto frames = std::make_unique<FrameSequence>();
  // A pattern that yields no frames still makes an element; RenderElement checks the frame index
  // and draws nothing.
  frames->LoadFrames(pattern);
  // The plain pointer must be taken before the move below, which leaves frames empty. It is still
  // needed for the frame time, and the set owns the object by then.
  FrameSequence* seq = frames.get();
  const int id = set_.AddSequence(std::move(frames), idIn, D(el, "x", 0), D(el, "y", 0), I(el, "z", 0));
  Alpha(set_, id, el);
  RelId(set_, id, el);
  Oscillation(set_, id, el);
  const double fps = D(el, "fps", 0);
  // Frames per second become seconds per frame: 25 gives 0.04. A missing or zero fps gives 0.05,
  // which is 20 frames a second, and avoids a division by zero.
  seq->frameTime = fps != 0 ? 1 / fps : 0.05;
  AutoRemove(set_, id, el);
  Scale(set_, id, el);
  Angle(set_, id, el);
  Rotating(set_, id, el);
  Flash(set_, id, el);
  Shift(set_, id, el);
}

// The set owns the player it makes here (and its reference to the scene), autoremove or not: nobody
// else knows of it. A scene that does not load skips the element.
void PicturesSetLoader::Scene(const TiXmlElement& el) {
  const int idIn = I(el, "id", 0);
  const char* file = S(el, "fname");
  if (!file) return;
  const double fps = D(el, "fps", 0);
  const bool loop = I(el, "loop", 1) != 0;
  CSceneAnimation* player = picture_effects::MakeScenePlayer(file, fps, loop);
  if (!player) return;
  const int id = set_.AddScene(player, idIn, D(el, "x", 683.0), D(el, "y", 384.0), I(el, "z", 0));
  // The adder gives only an id, so the new element is reached as the last in the list. Nothing may
  // be added between the adder call and this line.
  PictureElement& e = set_.elements_.back();
  e.TakeObject();
  e.sourceName = file;
  e.fps = fps;
  e.loop = loop;
  Alpha(set_, id, el);
  RelId(set_, id, el);
  Oscillation(set_, id, el);
  AutoRemove(set_, id, el);
  Scale(set_, id, el);
  Angle(set_, id, el);
  Rotating(set_, id, el);
  Flash(set_, id, el);
  Shift(set_, id, el);
  Active(set_, id, el);
}

// A description that does not load skips the element.
void PicturesSetLoader::Particles(const TiXmlElement& el, bool beams) {
  const int idIn = I(el, "id", 0);
  const char* file = S(el, "fname");
  if (!file) return;
  const double x = D(el, "x", 0), y = D(el, "y", 0);
  const int z = I(el, "z", 0);
  const bool fire = I(el, "fire", 0) != 0;
  int id;
  if (beams) {
    // The place goes both to the system and, through the adder, to the element, so the two start
    // out in agreement.
    CBeamParticleSystem* system = picture_effects::MakeBeams(file, x, y, fire);
    if (!system) return;
    id = set_.AddPsb(system, idIn, x, y, z);
  } else {
    CParticleSystem* system = picture_effects::MakeParticles(file, x, y, fire);
    if (!system) return;
    id = set_.AddPs(system, idIn, x, y, z);
  }
  PictureElement& e = set_.elements_.back();
  e.sourceName = file;
  e.fire = fire;
  Alpha(set_, id, el);
  RelId(set_, id, el);
  Oscillation(set_, id, el);
  if (!beams) Wander(set_, id, el, x, y);
  Shift(set_, id, el);
}

void PicturesSetLoader::Button(const TiXmlElement& el) {
  const int idIn = I(el, "id", 0);
  CTextureInfo* normal = Picture(el, "fname");
  // Tested before the other pictures are fetched, so skipping the element leaves no texture
  // reference behind.
  if (!normal) return;
  const double x = D(el, "x", 0), y = D(el, "y", 0);
  const int z = I(el, "z", 0);
  CTextureInfo* glow = Picture(el, "glow");
  CTextureInfo* title = Picture(el, "title");
  double titleX = 0, titleY = 0;
  if (S(el, "title")) {
    titleX = D(el, "title_x", 0);
    titleY = D(el, "title_y", 0);
  }
  CTextureInfo* disabled = Picture(el, "fname_d");
  int r[4];
  ReadHitRect(el, x, y, r);
  const int id = set_.AddButton(x, y, normal, idIn, glow, title, titleX, titleY, disabled, r[0], r[1], r[2],
                                r[3], z);
  Alpha(set_, id, el);
  RelId(set_, id, el);
  Oscillation(set_, id, el);
  AutoRemove(set_, id, el);
  Scale(set_, id, el);
  Additive(set_, id, el);
  Angle(set_, id, el);
  Rotating(set_, id, el);
  Flash(set_, id, el);
  // An inactive button is not necessarily unseen: RenderElement draws the fname_d picture in its
  // place when there is one.
  Active(set_, id, el);
  const double glowSpeed = D(el, "glow_speed", 0);
  if (glowSpeed != 0) set_.SetGlowSpeed(id, glowSpeed);
  Shift(set_, id, el);
}

void PicturesSetLoader::Touch(const TiXmlElement& el) {
  const int idIn = I(el, "id", 0);
  // Works like ReadHitRect, but the place is read as whole numbers and defaults to -1. With x 5, y
  // 6, width 10 and height 20 the area is 5, 6, 15, 26.
  int r[4] = {I(el, "tx1", -1), I(el, "ty1", -1), I(el, "tx2", -1), I(el, "ty2", -1)};
  const int x = I(el, "x", -1), y = I(el, "y", -1);
  const int w = I(el, "width", -1), h = I(el, "height", -1);
  if (w > 0 && h > 0) {
    if (r[0] < 0 || r[1] < 0) {
      r[0] = x;
      r[1] = y;
    }
    r[2] = r[0] + w;
    r[3] = r[1] + h;
  }
  const int id = set_.AddTouch(idIn, r[0], r[1], r[2], r[3]);
  RelId(set_, id, el);
}

void PicturesSetLoader::Checkbox(const TiXmlElement& el) {
  const int idIn = I(el, "id", 0);
  CTextureInfo* checked = Picture(el, "fname");
  if (!checked) return;
  const double x = D(el, "x", 0), y = D(el, "y", 0);
  const int z = I(el, "z", 0);
  CTextureInfo* unchecked = Picture(el, "fname_off");
  int r[4];
  ReadHitRect(el, x, y, r);
  const int id = set_.AddCheckbox(x, y, checked, idIn, unchecked, r[0], r[1], r[2], r[3], z);
  Alpha(set_, id, el);
  RelId(set_, id, el);
  Oscillation(set_, id, el);
  AutoRemove(set_, id, el);
  Scale(set_, id, el);
  Additive(set_, id, el);
  Angle(set_, id, el);
  Rotating(set_, id, el);
  Flash(set_, id, el);
  Active(set_, id, el);
  if (I(el, "checked", 1) == 0) set_.SetChecked(id, false);
}

void PicturesSetLoader::Slider(const TiXmlElement& el) {
  const int idIn = I(el, "id", 0);
  CTextureInfo* bar = Picture(el, "bar");
  if (!bar) return;
  const double x = D(el, "x", 0), y = D(el, "y", 0);
  const int z = I(el, "z", 0);
  CTextureInfo* knob = Picture(el, "slider");
  if (!knob) {
    // The manager needs no test here, since Picture gives a bar only when there is one.
    g_resourceManager->UnloadTexture(bar);  // the reference taken above
    return;
  }
  // Bounded before the cast below, because converting a double beyond the range of int is
  // undefined.
  const double margin = std::clamp(D(el, "sidemarginw", 0), -1e6, 1e6);
  const int id = set_.AddSlider(x, y, bar, D(el, "slider_offset_x", 0), D(el, "slider_offset_y", 0), knob,
                                static_cast<int>(margin), idIn, z);
  Alpha(set_, id, el);
  RelId(set_, id, el);
  AutoRemove(set_, id, el);
  Active(set_, id, el);
}
