#pragma once
// One element of a picture set: its kind, place, looks, hit rectangle and animation.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "gui/picture_animator.h"
#include "gui/picture_frame_sequence.h"

class CTextureInfo;
class CSoundSample;
class CFont;
class CSceneAnimation;
class CParticleSystem;
class CBeamParticleSystem;
class CSpecialPicturesSet;
class CVideoTexture;

enum class PictureElementKind : int {
  Texture = 1,
  Scn = 2,
  Ps = 3,
  Psb = 4,
  Text = 5,
  Mask = 6,
  Button = 7,
  Touch = 8,
  Checkbox = 9,
  Slider = 10,
  Sequence = 11,
  Ghost = 12,
  Special = 13,
};

// The object a Scn, Ps, Psb or Special element plays or hosts. An owned one goes with the element that
// owns it; a lent one belongs to whoever lent it. An owning element stays owning while it is empty, so
// what it is given next is its own too.
template <class T, class Release>
struct OwnedObject {
  std::unique_ptr<T, Release> object;
};
template <class T>
struct LentObject {
  T* object = nullptr;
};
// How an owned object goes: a scene player gives its scene back to the resource manager, a particle or
// beam system stops at once, each is then deleted.
struct ReleaseScenePlayer {
  void operator()(CSceneAnimation* player) const;
};
struct ReleaseParticles {
  void operator()(CParticleSystem* system) const;
};
struct ReleaseBeams {
  void operator()(CBeamParticleSystem* system) const;
};
struct ReleaseHosted {
  void operator()(CSpecialPicturesSet* hosted) const;
};
// A video stops (its decoder thread joined) before it is deleted.
struct ReleaseVideo {
  void operator()(CVideoTexture* video) const;
};
using PictureObject =
    std::variant<std::monostate, LentObject<CSceneAnimation>,
                 OwnedObject<CSceneAnimation, ReleaseScenePlayer>, LentObject<CParticleSystem>,
                 OwnedObject<CParticleSystem, ReleaseParticles>, LentObject<CBeamParticleSystem>,
                 OwnedObject<CBeamParticleSystem, ReleaseBeams>, LentObject<CSpecialPicturesSet>,
                 OwnedObject<CSpecialPicturesSet, ReleaseHosted>>;

struct PictureElement {
  int relId = 0;  // the element this one is placed relative to; 0 = none
  bool visible = true;
  bool checked = false;
  double x = 0, y = 0;
  double angle = 0;  // radians
  PictureElementKind kind = PictureElementKind::Texture;

  // Text: an owned copy, or a text referenced and not owned (then ownsText is false).
  std::string ownText;
  const char* textRef = nullptr;
  bool ownsText = false;
  size_t textCapacity = 0;  // the most bytes an owned text may take with its terminator; 0 = any
  bool wrap = false;
  int textWidth = 0;
  int lineSpace = 0;
  CFont* font = nullptr;         // lent by the resource manager
  double right = 0, bottom = 0;  // the box's right and bottom edges (below -10000 = not given)

  int id = 0;
  int number = 0;  // Ghost
  int z = 0;
  // Texture, Button, Checkbox, Slider: pictures lent by the resource manager. An element read with
  // "autoremove" gives them back to it when released (a region of a texture pack shown by a Texture
  // excepted), and a Sequence its frames.
  CTextureInfo* picture = nullptr;  // Button: the normal look; Checkbox: checked; Slider: the bar
  bool autoremove = false;
  std::unique_ptr<FrameSequence> sequence;
  PictureObject object;  // Scn, Ps, Psb, Special
  double alpha = 1.0;
  bool additive = false;
  double scale = 1.0;
  bool centredScale = false;
  double alphaMultiplier = 1.0;
  uint32_t maskColour = 0;  // RGB in the low 24 bits
  bool subRect = false;
  double fx0 = 0, fx1 = 1, fy0 = 0, fy1 = 1;
  int tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;  // hit rectangle, bounds inclusive

  // Button.
  CTextureInfo* disabled = nullptr;
  CTextureInfo* glowPicture = nullptr;
  CTextureInfo* title = nullptr;
  double titleX = 0, titleY = 0;  // the title's place
  double glow = 0;                // how much of the glow picture shows, 0..1
  double glowRate = 0;
  bool hover = false;
  // Checkbox.
  CTextureInfo* unchecked = nullptr;
  // Slider.
  CTextureInfo* knob = nullptr;
  double knobX = 0, knobY = 0;  // the knob's offset
  double sliderValue = 0;       // 0..1
  double sideMargin = 0;

  double shiftX = 0, shiftY = 0, shiftTime1 = 0, shiftTime2 = 0;
  PictureAnimator animator;
  CSoundSample* clickSound = nullptr;
  std::unique_ptr<CVideoTexture, ReleaseVideo> video;  // Texture: played into the picture

  // What Scn, Ps and Psb elements were made from (as the file says), and the video asked for.
  std::string sourceName;
  double fps = 0;
  bool loop = true;
  bool fire = false;
  std::string videoFile;
  int videoDuration = 0;

  const char* Text() const { return ownsText ? ownText.c_str() : textRef; }
  CTextureInfo* Picture() const;  // the main picture for the picture kinds, else null
  double SideMargin() const { return sideMargin; }
  // The object held, when it is of that type; else null.
  CSceneAnimation* ScenePlayer() const;
  CParticleSystem* Particles() const;
  CBeamParticleSystem* Beams() const;
  CSpecialPicturesSet* Hosted() const;
  // What the element holds, untyped: its picture, font, object or frames (GetObject's answer).
  void* Object() const;
  bool OwnsObject() const;  // an owning Scn, Ps, Psb or Special element, empty or not
  // Puts the object into the element, typed by its kind (a picture, a font or an object), owned or lent
  // (an owned object it replaces goes); a Sequence's frames and kinds that hold nothing are not set here.
  void SetObject(void* object, bool owned);
  // Makes a Scn, Ps, Psb or Special element own its object, or what it is given next while empty.
  void TakeObject();
  // Drops the object without deleting it (another element deleted it); an owning element stays owning.
  void ForgetObject();

 private:
  void PutObject(void* object, bool owned);
};

// AddTextCopy's buffer: its texts hold up to 4999 characters. Texts read from a file have no limit.
constexpr size_t kCopiedTextCapacity = 5000;
