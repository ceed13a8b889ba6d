#pragma once
// Plain types of the engine's interface: drawing records, handles, input events, state numbers.
#include <cstdint>

// A texture of the device; 0 = no texture.
using QorTexture = uintptr_t;

// Handles of the optional sound layer; 0 = none.
using QorEffect = uint32_t;
using QorMusic = uint32_t;
using QorStream = uint32_t;
using QorChannel = uint32_t;

// One vertex of the batch: screen position in logical pixels, depth 0..1, colour 0xAARRGGBB,
// texture coordinates.
struct QorVertex {
  float x, y;
  float z;
  uint32_t col;
  float tx, ty;
};

// A triangle.
struct QorTriple {
  QorVertex v[3];
  QorTexture tex;
  int32_t blend;
};

// A quad, drawn as the triangles 0, 1, 2 and 2, 3, 0.
struct QorQuad {
  QorVertex v[4];
  QorTexture tex;
  int32_t blend;
};

// A vertex with one pair of texture coordinates per texture.
struct QorVertex2 {
  float x, y;
  float z;
  uint32_t col;
  float tx1, ty1;
  float tx2, ty2;
};

// A quad cross-fading two textures by the vertex alpha (1 shows tex2, 0 shows tex1).
struct QorQuad2 {
  QorVertex2 v[4];
  QorTexture tex1;
  QorTexture tex2;
  int32_t blend;
};

// A render target; the engine keeps all of them in a list to re-create them after a device reset.
struct QorTarget {
  int width;  // the texture surface's size
  int height;
  QorTexture tex;
  uintptr_t depth;  // its own depth surface, 0 when none
  QorTarget* next;
};

// Blend-mode flags; each switches one device setting.
constexpr int QOR_BLEND_COLORMUL = 0;    // colour = texture x vertex colour
constexpr int QOR_BLEND_COLORADD = 1;    // colour = texture + vertex colour
constexpr int QOR_BLEND_ALPHAADD = 0;    // destination factor one (additive)
constexpr int QOR_BLEND_ALPHABLEND = 2;  // destination factor inverse source alpha
constexpr int QOR_BLEND_NOZWRITE = 0;
constexpr int QOR_BLEND_ZWRITE = 4;
constexpr int QOR_BLEND_VERTEXCOLOR = 8;  // colour = vertex colour only; the texture's alpha still counts
constexpr int QOR_BLEND_DEFAULT = QOR_BLEND_COLORMUL | QOR_BLEND_ALPHABLEND | QOR_BLEND_NOZWRITE;

// Primitive kinds of a batch (vertices per primitive).
constexpr int QOR_PRIM_LINES = 2;
constexpr int QOR_PRIM_TRIPLES = 3;
constexpr int QOR_PRIM_QUADS = 4;

// One queued input event.
struct InputEvent {
  int32_t type;   // QorInputType
  int32_t key;    // virtual-key code (types 1, 2) or button 1 / 2 / 4 (types 3, 4); else 0
  int32_t flags;  // QorInputFlag bits
  int32_t chr;    // types 1, 2: the 8-bit character the key gives, 0 when none
  int32_t wheel;  // type 6: signed notches
  float x, y;     // client-area pixels
};

enum QorInputType : int32_t {
  QOR_INPUT_KEYDOWN = 1,
  QOR_INPUT_KEYUP = 2,
  QOR_INPUT_MBUTTONDOWN = 3,
  QOR_INPUT_MBUTTONUP = 4,
  QOR_INPUT_MOUSEMOVE = 5,
  QOR_INPUT_MOUSEWHEEL = 6,
  QOR_INPUT_TITLEDBLCLICK = 7,
};

enum QorInputFlag : int32_t {
  QOR_INP_SHIFT = 1,
  QOR_INP_CTRL = 2,
  QOR_INP_ALT = 4,
  QOR_INP_CAPSLOCK = 8,
  QOR_INP_SCROLLLOCK = 16,
  QOR_INP_NUMLOCK = 32,
  QOR_INP_REPEAT = 64,  // auto-repeat (key down) or double click (button down)
};

// The key field of button events (also their entries in the key table).
enum QorButton : int32_t {
  QOR_BUTTON_LEFT = 1,
  QOR_BUTTON_RIGHT = 2,
  QOR_BUTTON_MIDDLE = 4,
};

// Engine state numbers, one enum per kind of state.
enum QorBoolState : int {
  QOR_WINDOWED = 1,       // false = full screen
  QOR_ZBUFFER = 2,        // a 16-bit depth buffer with the back buffer
  QOR_TEXTUREFILTER = 3,  // linear filtering; false = anisotropic
  QOR_USESOUND = 4,       // the optional sound layer
  QOR_RUNINACTIVE = 5,    // keep running frames while the window is inactive
  QOR_HIDEPOINTER = 6,    // no system pointer over the client area
  QOR_SHOWSPLASH = 7,
  QOR_WIDESCREEN = 100,  // widescreen mapping of the logical screen
  QOR_DEPTHTEST = 101,   // depth test and depth clearing allowed
};

enum QorFuncState : int {
  QOR_FRAMEFUNC = 8,  // true ends the frame loop
  QOR_RENDERFUNC = 9,
  QOR_FOCUSLOSTFUNC = 10,
  QOR_FOCUSGAINFUNC = 11,
  QOR_GFXRESTOREFUNC = 12,
  QOR_EXITFUNC = 13,  // false vetoes closing the window
};

enum QorWindowState : int {
  QOR_WINDOW = 15,        // the main window (read only)
  QOR_PARENTWINDOW = 16,  // child-window mode
};

enum QorIntState : int {
  QOR_SCREENWIDTH = 17,
  QOR_SCREENHEIGHT = 18,
  QOR_SCREENBPP = 19,
  QOR_SAMPLERATE = 20,
  QOR_FXVOLUME = 21,
  QOR_MUSICVOLUME = 22,
  QOR_STREAMVOLUME = 23,
  QOR_FRAMERATE = 24,    // -1 vertical sync, 0 unlimited, n > 0 a fixed step of 1000/n ms
  QOR_POWERSTATUS = 25,  // read only: -1 mains, 0-100 battery percent, -2 unknown
};

enum QorStringState : int {
  QOR_ICON = 26,  // icon resource: a decimal identifier ("101" or "#101")
  QOR_TITLE = 27,
  QOR_INIFILE = 28,
  QOR_LOGFILE = 29,
};

constexpr int QOR_FRAMERATE_VSYNC = -1;
constexpr int QOR_FRAMERATE_UNLIMITED = 0;
constexpr int QOR_POWER_MAINS = -1;
constexpr int QOR_POWER_UNKNOWN = -2;

// A 2D vector of the engine's vector code.
struct vector2f {
  float x, y;
};

// Fast approximate 1 / sqrt(x).
float InvSqrt(float x);
// With no other vector the direction of v (atan2); else the angle between the two.
float VectorAngle(const vector2f* v, const vector2f* other = nullptr);
