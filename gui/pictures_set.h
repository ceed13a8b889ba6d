#pragma once
// A widget holding an ordered list of picture elements (pictures, texts, buttons, touch areas, check
// boxes, sliders, frame sequences, markers, a mask and hosted objects), usually read from an
// "ElementsList" file. Its owner drives it by element id and hears, through CMessage::OnMessage, the ids
// of the elements the player uses and the ends of the set's fades.
//
// Every set joins a process-wide input stack when it is made; only the newest set alive takes the mouse,
// and only while it is fully faded in (and, for presses, not sliding).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/picture_animator.h"
#include "gui/picture_element.h"
#include "gui/widget.h"

class CMessage;
class CTextureInfo;
class CFont;
class CSoundSample;
class CSceneAnimation;
class CParticleSystem;
class CBeamParticleSystem;
class CSpecialPicturesSet;
struct FrameSequence;

class CPicturesSet : public CWidget {
 public:
  using PostRenderCallback = void (*)();

  // layer 0 means 100. Joins the current main widget window (as an external widget) and the input stack.
  explicit CPicturesSet(CMessage* owner = nullptr, int layer = 0);
  // Releases the elements, leaves the input stack and the window.
  ~CPicturesSet() override;

  // Reads an "ElementsList" file into the set; false (nothing added) when it is missing or malformed.
  bool Load(const char* fileName);

  // Adders: id 0 takes the next automatic id (-1, -2, ...), z 0 the last layer, and the z used becomes
  // the last layer (not for Touch). The element is appended; the id is returned.
  int AddTexture(CTextureInfo* texture, int id, double x, double y, int z);
  int AddScene(CSceneAnimation* player, int id, double x, double y, int z);
  int AddPs(CParticleSystem* system, int id, double x, double y, int z);       // owned
  int AddPsb(CBeamParticleSystem* system, int id, double x, double y, int z);  // owned
  // The text is referenced, not copied; (x2, y2) are the box's right and bottom edges.
  int AddText(CFont* font, const char* text, int id, double x1, double y1, double x2, double y2, int z);
  // The text is copied (up to 4999 characters) and owned by the element.
  int AddTextCopy(CFont* font, const char* text, int id, double x1, double y1, double x2, double y2,
                  int z);
  int AddMask(double alpha, int id, int z);
  // Negative hit-rectangle corners take the position and the normal picture's size; the title sits at
  // (titleX, titleY) when both are non-zero, else at (x, y).
  int AddButton(double x, double y, CTextureInfo* normal, int id, CTextureInfo* glow, CTextureInfo* title,
                double titleX, double titleY, CTextureInfo* disabled, int tx1, int ty1, int tx2, int ty2,
                int z);
  int AddTouch(int id, int tx1, int ty1, int tx2, int ty2);
  int AddCheckbox(double x, double y, CTextureInfo* checked, int id, CTextureInfo* unchecked, int tx1,
                  int ty1, int tx2, int ty2, int z);
  int AddSlider(double x, double y, CTextureInfo* bar, double knobOffsetX, double knobOffsetY,
                CTextureInfo* knob, int sideMargin, int id, int z);
  int AddSequence(std::unique_ptr<FrameSequence> sequence, int id, double x, double y, int z);
  int AddGhost(int number, int id, double x, double y, int z);
  int AddSpecial(int id, double x, double y, int z);

  // Setters change every element with the id; an id nobody carries changes nothing.
  void SetAlpha(int id, double alpha);
  void SetAlphaMultiplier(int id, double factor);
  void SetAngle(int id, double radians);  // a Slider's value
  void SetAdditive(int id, bool on);
  void SetVisible(int id, bool on);
  void SetChecked(int id, bool on);
  void SetCenteredScale(int id, bool on);
  void SetWrap(int id, bool on);
  void SetScale(int id, double scale);
  void SetLineSpace(int id, int pixels);
  void SetTextWidth(int id, int pixels);
  void SetRelId(int id, int parentId);
  void SetLayer(int id, int z);  // call SortByLayer for the new order
  // w and h only when >= 0; a Button's hit rectangle and title move with it.
  void SetPosition(int id, double x, double y, double w = -1, double h = -1);
  void SetSubRect(int id, double fx0, double fx1, double fy0, double fy1);
  void SetShift(int id, double shiftX, double shiftY, double time1, double time2);
  void SetGlowSpeed(int id, double seconds);  // 0: the glow stands still
  void SetClickSound(int id, CSoundSample* sample);
  // Typed by the element's kind. Ownership unchanged (a Sequence's frames are always owned); an owned
  // object it replaces is deleted. An object that another element already owns is only shown.
  void SetObject(int id, void* object);
  void SetOwnedObject(int id, void* object);  // and owned, pictures given back when released
  // As "autoremove" in a file: the elements give their pictures back when released, own their objects.
  void MarkOwnsResource(int id);
  // Copies into the element's own text (cut at its capacity); nothing for a referenced text or none.
  void SetText(int id, const char* text);
  // Drops an owned text and references this one.
  void SetTextPointer(int id, const char* text);
  void FadeInElement(int id, double duration);
  void FadeOutElement(int id, double duration);
  void FadeInElementEx(int id, double duration, double rise, double fall, int copies);
  void FadeOutElementEx(int id, double duration, double rise, double fall, int copies);
  void SetFlash(int id, double period, double from, double to);
  void SetOscillation(int id, double periodX, double amplitudeX, double periodY, double amplitudeY);
  void SetWander(int id, double periodX, double lowX, double highX, double periodY, double lowY,
                 double highY, double x, double y);
  void SetRotating(int id, double period);
  void StopAnimation(int id);
  void FireParticles(int id);
  void StopParticles(int id);
  void AttachVideo(int id, const char* file, int duration);

  // Getters look at the first element with the id, in list order.
  PictureElement* FindElement(int id);
  const PictureElement* FindElement(int id) const;
  void* GetObject(int id) const;  // a Touch gives its element; a Sequence its FrameSequence
  double GetAlpha(int id) const;
  bool IsChecked(int id) const;
  double GetSliderValue(int id) const;
  const char* GetText(int id) const;
  // id 0: the set offset. Else the element's place plus the places of the elements its rel_id chain
  // names (a chain that comes back on itself stops there). False when no element has the id.
  bool GetPosition(int id, double* x, double* y) const;

  // A negative duration takes the file's time; 0 sets the fade at once without telling the owner.
  void FadeIn(double duration);
  void FadeOut(double duration);
  void Show(double duration = 0);
  void Hide();
  void SetShown(bool shown, double duration = 0);
  void SetOffset(double x, double y);
  void SetPostRenderCallback(PostRenderCallback callback) { postRender_ = callback; }
  // Ascending z; equal z keep their list order.
  void SortByLayer();
  // The first element with the id.
  void RemoveElement(int id);
  // keepMarkers: keeps the elements with ids 33333 to 33337.
  void Clear(bool keepMarkers = false);
  // The custom value as a number (its longest leading number; 0 without one or without the key).
  double GetCustomDouble(const std::string& key) const;
  const std::string* GetCustom(const std::string& key) const;
  void SetCustom(const std::string& key, const std::string& value);  // a present key keeps its value

  // Widget operations.
  void OnLButtonDblClk(double x, double y) override;
  void OnLButtonDown(double x, double y) override;
  void OnLButtonUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Update(float dt, bool active) override;
  void Render() override;

  // State, for owners and tests.
  const std::vector<PictureElement>& Elements() const { return elements_; }
  size_t ElementCount() const { return elements_.size(); }
  double FadeValue() const { return fadeValue_; }
  double FadeInTime() const { return fadeInTime_; }
  double FadeOutTime() const { return fadeOutTime_; }
  void SetFadeTimes(double in, double out);
  bool Sliding() const { return showRunning_; }
  double ShowProgress() const { return showProgress_; }
  double OffsetX() const { return offsetX_; }
  double OffsetY() const { return offsetY_; }
  double TotalTime() const { return totalTime_; }
  int LastLayer() const { return lastLayer_; }
  CMessage* Owner() const { return owner_; }
  void SetOwner(CMessage* owner) { owner_ = owner; }
  // True when this set takes mouse presses now.
  bool TakesClicks() const;

  // The process-wide input stack, oldest first.
  static const std::vector<CPicturesSet*>& InputStack();

  static constexpr int kFirstMarkerId = 33333;
  static constexpr int kLastMarkerId = 33337;

 private:
  friend class PicturesSetLoader;

  PictureElement& Append(PictureElementKind kind, int id, int z, bool takesLayer = true);
  template <class F>
  void ForId(int id, F&& f);
  void Release(PictureElement& e);
  void ForgetElsewhere(const PictureElement& owner);
  // True when an element other than e, of its kind, owns the object.
  bool OwnedElsewhere(const PictureElement& e, void* object) const;
  void PutObject(int id, void* object, bool owned);
  // Tells the owner; false when the set was deleted by the owner's reaction.
  bool Tell(int message);
  bool IsTop() const;
  void SliderByMouse(PictureElement& e, double x, double y, bool* changed);
  // The element's drawing place: its position, movement, relative place, slide-in and the set offset.
  void DrawPosition(const PictureElement& e, double* x, double* y) const;
  double DrawAngle(const PictureElement& e) const;
  void RenderElement(const PictureElement& e);
  void RenderPicture(const PictureElement& e, const CTextureInfo* picture, double x, double y, double a,
                     bool cull, double alphaFactor, bool additive);
  void RenderText(const PictureElement& e, double x, double y, double a);
  void RenderSlider(const PictureElement& e, double a);

  bool showRunning_ = false;
  bool hiding_ = false;
  double showProgress_ = 0;
  double showDuration_ = 0;
  std::vector<PictureElement> elements_;
  std::map<std::string, std::string> custom_;
  int lastLayer_ = 1;
  int nextAutoId_ = -1;
  PostRenderCallback postRender_ = nullptr;
  bool mouseDown_ = false;
  PictureAnimator fader_;
  double fadeInTime_ = 0.5, fadeOutTime_ = 0.5;
  double offsetX_ = 0, offsetY_ = 0;
  double fadeValue_ = 0;
  CMessage* owner_ = nullptr;
  double totalTime_ = 0;
  // Cleared by the destructor, so code running after an owner's reaction sees that the set is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class F>
void CPicturesSet::ForId(int id, F&& f) {
  for (PictureElement& e : elements_)
    if (e.id == id) f(e);
}
