#pragma once
// One element of a picture set: its kind, place, looks, hit rectangle and animation.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gui/picture_animator.h"
#include "gui/picture_frame_sequence.h"

class CTextureInfo;
class CSoundSample;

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

struct PictureElement {
  int relId = 0;  // the element this one is placed relative to; 0 = none
  bool visible = true;
  bool checked = false;
  double x = 0, y = 0;
  // Text: right and bottom edges of the box (below -10000 = not given); Button: the title's place;
  // Slider: the knob's offset.
  double w = 0, h = 0;
  double angle = 0;  // radians; a Slider's value 0..1
  PictureElementKind kind = PictureElementKind::Texture;

  // Text: an owned copy, or a text referenced and not owned (then ownsText is false).
  std::string ownText;
  const char* textRef = nullptr;
  bool ownsText = false;
  size_t textCapacity = 0;  // the most bytes an owned text may take with its terminator; 0 = any
  bool wrap = false;
  int textWidth = 0;
  int lineSpace = 0;

  int id = 0;
  int number = 0;  // Ghost
  int z = 0;
  // Texture, Button, Checkbox, Slider: CTextureInfo; Text: CFont; Special: CSpecialPicturesSet;
  // Scn, Ps, Psb: the scene player or particle system. A Sequence keeps its frames in `sequence`.
  void* resource = nullptr;
  std::unique_ptr<FrameSequence> sequence;
  double alpha = 1.0;
  bool ownsResource = false;
  bool additive = false;
  double scale = 1.0;
  bool centredScale = false;
  double alphaMultiplier = 1.0;
  uint32_t maskColour = 0;  // RGB in the low 24 bits
  bool subRect = false;
  double fx0 = 0, fx1 = 1, fy0 = 0, fy1 = 1;
  int tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;  // hit rectangle, bounds inclusive
  CTextureInfo* picture2 = nullptr;        // Button: disabled; Checkbox: unchecked
  CTextureInfo* picture3 = nullptr;        // Button: glow
  CTextureInfo* picture4 = nullptr;        // Button: title; Slider: knob
  double glow = 0;                         // Slider: the side margin
  bool hover = false;
  double glowRate = 0;
  double shiftX = 0, shiftY = 0, shiftTime1 = 0, shiftTime2 = 0;
  PictureAnimator animator;
  CSoundSample* clickSound = nullptr;
  void* video = nullptr;

  // What Scn, Ps and Psb elements were made from (as the file says), and the video asked for.
  std::string sourceName;
  double fps = 0;
  bool loop = true;
  bool fire = false;
  std::string videoFile;
  int videoDuration = 0;

  const char* Text() const { return ownsText ? ownText.c_str() : textRef; }
  CTextureInfo* Picture() const;  // the resource for the picture kinds, else null
  double SideMargin() const { return glow; }
};

// AddTextCopy's buffer: its texts hold up to 4999 characters. Texts read from a file have no limit.
constexpr size_t kCopiedTextCapacity = 5000;
