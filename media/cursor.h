#pragma once
// The game's own mouse pointer, drawn over everything else while the system pointer is hidden, and the
// fill of the display outside the logical screen when the widescreen mapping leaves margins: side
// patterns left and right, black bars above and below.
class CTextureInfo;

class CCursor {
 public:
  static constexpr const char* kPointerPicture = "graph\\cursor.png";
  static constexpr const char* kPattern1Picture = "graph\\iface\\IFACE_side_pattern_01.png";
  static constexpr const char* kPattern2Picture = "graph\\iface\\IFACE_side_pattern_02.png";
  static constexpr int kPointerWidth = 42;
  static constexpr int kPointerHeight = 55;
  static constexpr int kHotX = 8;  // the arrow's tip
  static constexpr int kHotY = 0;
  static constexpr unsigned kBarColour = 0xFF000000u;

  CCursor() = default;
  // The pictures belong to the resource manager.
  ~CCursor() = default;
  CCursor(const CCursor&) = delete;
  CCursor& operator=(const CCursor&) = delete;

  // Loads the three pictures; false when any is missing. The pointer gets its size and hot spot whenever
  // its own picture loaded. Then applies the system-pointer rule.
  bool Init();
  // The pointer's size and hot spot at the current screen scale; after every display change.
  void Rescale();
  // Hides the system pointer (engine state 6) exactly while the custom one is on and its picture exists.
  void ApplySystemCursor();
  // Once per frame: whether the pointer is over the window and, when it is, its logical position.
  void UpdateMouse(float dt);
  // Once per frame, last: the margins, then the pointer on top.
  void Render();

  bool Over() const { return over_; }
  double X() const { return x_; }
  double Y() const { return y_; }
  // The last positive widescreen offset seen by Render.
  int Margin() const { return margin_; }

 private:
  bool ShowsPointer() const;
  void RenderPointer() const;
  void RenderMargins();
  void RenderSidePatterns(int offset) const;

  bool over_ = false;
  double x_ = 0, y_ = 0;
  int width_ = 0, height_ = 0;
  int hotX_ = 0, hotY_ = 0;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  int scaledHotX_ = 0, scaledHotY_ = 0;
  CTextureInfo* cursor_ = nullptr;
  CTextureInfo* pattern1_ = nullptr;
  CTextureInfo* pattern2_ = nullptr;
  int margin_ = 0;
};

// The process-wide cursor; null until the program's entry creates it.
extern CCursor* g_cursor;
