/*
 * Builds, releases and orders the elements of a picture set and keeps the set's place in the
 * process-wide input stack. The adders here go through Append, which settles the id and layer and
 * puts a new element at the end of elements_, and then fill in the fields of its kind. List order
 * follows the order of adding until SortByLayer is called. Removal, clearing and destruction pass
 * each element through Release, which makes other elements forget a shared object before its owner
 * deletes it. Custom values are kept as text and turned into numbers only on request.
 */
#include "gui/pictures_set.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/qor.h"
#include "gui/picture_effects.h"
#include "gui/special_pictures_set.h"
#include "gui/widget_manager.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "media/texture_info.h"

namespace {

// Built on first use, so a set constructed during static initialisation still finds a live vector.
std::vector<CPicturesSet*>& Stack() {
  static std::vector<CPicturesSet*> stack;
  return stack;
}

// A null picture measures 0 by 0, so a hit rectangle derived from it shrinks to a point.
void PictureSize(const CTextureInfo* t, double* w, double* h) {
  *w = *h = 0;
  if (t) t->GetSize(w, h);
}

// The click of buttons, touch areas and check boxes; null while the game is silent.
CSoundSample* ClickSound() { return g_soundManager ? g_soundManager->GetSample("mouse_click.ogg") : nullptr; }

void Unload(CTextureInfo* t) {
  if (t && g_resourceManager) g_resourceManager->UnloadTexture(t);
}

}  // namespace

const std::vector<CPicturesSet*>& CPicturesSet::InputStack() { return Stack(); }

CPicturesSet::CPicturesSet(CMessage* owner, int layerValue) : owner_(owner) {
  fader_.value = 0;
  // The fader reaches fadeValue_ through this address. Both start at 0, so a new set begins faded
  // out.
  fader_.output = &fadeValue_;
  layer = layerValue != 0 ? layerValue : 100;
  external = true;
  if (g_widgetManager && g_widgetManager->MainWindow()) g_widgetManager->MainWindow()->AddWidget(this);
  Stack().push_back(this);
}

CPicturesSet::~CPicturesSet() {
  *alive_ = false;
  Clear(false);
  auto& s = Stack();
  // Sets may be destroyed in any order, so the entry is searched for, not popped. When it was the
  // last one, the set before it becomes the top.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  DetachFromWindow();
}

bool CPicturesSet::IsTop() const { return !Stack().empty() && Stack().back() == this; }

// Adding elements.

PictureElement& CPicturesSet::Append(PictureElementKind kind, int id, int z, bool takesLayer) {
  PictureElement e;
  e.kind = kind;
  // The counter moves only when an automatic id is taken. Given ids are not checked for
  // duplicates: setters then reach every match, getters the first.
  e.id = id != 0 ? id : nextAutoId_--;
  // After an element added with z 5, one added with z 0 also lands on layer 5, until another z is
  // given.
  if (z == 0) z = lastLayer_;
  if (takesLayer) lastLayer_ = z;
  e.z = z;
  elements_.push_back(std::move(e));
  // The reference points into the vector, so it is good only until the next append, removal or
  // sort.
  return elements_.back();
}

int CPicturesSet::AddTexture(CTextureInfo* texture, int id, double x, double y, int z) {
  PictureElement& e = Append(PictureElementKind::Texture, id, z);
  e.picture = texture;
  e.x = x;
  e.y = y;
  return e.id;
}

int CPicturesSet::AddScene(CSceneAnimation* player, int id, double x, double y, int z) {
  PictureElement& e = Append(PictureElementKind::Scn, id, z);
  // The player stays with the caller: releasing the element does not delete it, unless
  // MarkOwnsResource or SetOwnedObject hands it over later.
  e.SetObject(player, false);
  e.x = x;
  e.y = y;
  return e.id;
}

int CPicturesSet::AddPs(CParticleSystem* system, int id, double x, double y, int z) {
  PictureElement& e = Append(PictureElementKind::Ps, id, z);
  e.SetObject(system, true);
  e.x = x;
  e.y = y;
  return e.id;
}

int CPicturesSet::AddPsb(CBeamParticleSystem* system, int id, double x, double y, int z) {
  PictureElement& e = Append(PictureElementKind::Psb, id, z);
  e.SetObject(system, true);
  e.x = x;
  e.y = y;
  return e.id;
}

int CPicturesSet::AddText(CFont* font, const char* text, int id, double x1, double y1, double x2, double y2,
                          int z) {
  PictureElement& e = Append(PictureElementKind::Text, id, z);
  e.font = font;
  e.textRef = text;
  e.x = x1;
  e.y = y1;
  e.right = x2;
  e.bottom = y2;
  return e.id;
}

int CPicturesSet::AddTextCopy(CFont* font, const char* text, int id, double x1, double y1, double x2,
                              double y2, int z) {
  const int got = AddText(font, nullptr, id, x1, y1, x2, y2, z);
  // Taken from the end of the list and not looked up by id, since an earlier element may carry the
  // same id.
  PictureElement& e = elements_.back();
  e.ownsText = true;
  e.textCapacity = kCopiedTextCapacity;
  // One place of the capacity is kept back for the terminator. A null text leaves the copy empty.
  if (text) e.ownText.assign(text, std::min(std::strlen(text), kCopiedTextCapacity - 1));
  return got;
}

int CPicturesSet::AddMask(double alpha, int id, int z) {
  PictureElement& e = Append(PictureElementKind::Mask, id, z);
  e.alpha = alpha;
  e.animator.value = alpha;
  e.maskColour = 0;
  return e.id;
}

namespace {
// A hit rectangle: the corners given when both of a pair are >= 0, else the position and the size.
void HitRect(PictureElement& e, double x, double y, const CTextureInfo* picture, int tx1, int ty1, int tx2,
             int ty2) {
  // One negative corner value discards its whole pair: (30, -1) falls back to x and y for both.
  if (tx1 >= 0 && ty1 >= 0) {
    e.tx1 = tx1;
    e.ty1 = ty1;
  } else {
    e.tx1 = static_cast<int>(x);
    e.ty1 = static_cast<int>(y);
  }
  if (tx2 >= 0 && ty2 >= 0) {
    e.tx2 = tx2;
    e.ty2 = ty2;
  } else {
    double w, h;
    PictureSize(picture, &w, &h);
    // Measured from the corner settled above, not from x and y. With a first corner of (50, 60)
    // and a 100 by 40 picture, the second is (150, 100).
    e.tx2 = static_cast<int>(e.tx1 + w);
    e.ty2 = static_cast<int>(e.ty1 + h);
  }
}
}  // namespace

int CPicturesSet::AddButton(double x, double y, CTextureInfo* normal, int id, CTextureInfo* glow,
                            CTextureInfo* title, double titleX, double titleY, CTextureInfo* disabled,
                            int tx1, int ty1, int tx2, int ty2, int z) {
  PictureElement& e = Append(PictureElementKind::Button, id, z);
  e.picture = normal;
  e.x = x;
  e.y = y;
  e.disabled = disabled;
  e.glowPicture = glow;
  e.title = title;
  // A zero in either value drops both, so (0, 40) puts the title at (x, y).
  if (titleX != 0 && titleY != 0) {
    e.titleX = titleX;
    e.titleY = titleY;
  } else {
    e.titleX = x;
    e.titleY = y;
  }
  HitRect(e, x, y, normal, tx1, ty1, tx2, ty2);
  e.glow = 0;
  // The rate is the inverse of the seconds SetGlowSpeed takes, so 2 equals a glow speed of 0.5
  // seconds.
  e.glowRate = 2;
  e.clickSound = ClickSound();
  return e.id;
}

int CPicturesSet::AddTouch(int id, int tx1, int ty1, int tx2, int ty2) {
  // Takes the last layer used but does not record one, so touch areas never affect the layer of
  // later elements.
  PictureElement& e = Append(PictureElementKind::Touch, id, 0, false);
  e.tx1 = tx1;
  e.ty1 = ty1;
  e.tx2 = tx2;
  e.ty2 = ty2;
  e.glow = 0;
  e.glowRate = 2;
  e.clickSound = ClickSound();
  return e.id;
}

int CPicturesSet::AddCheckbox(double x, double y, CTextureInfo* checked, int id, CTextureInfo* unchecked,
                              int tx1, int ty1, int tx2, int ty2, int z) {
  PictureElement& e = Append(PictureElementKind::Checkbox, id, z);
  e.picture = checked;
  e.unchecked = unchecked;
  e.x = x;
  e.y = y;
  e.checked = true;
  HitRect(e, x, y, checked, tx1, ty1, tx2, ty2);
  e.clickSound = ClickSound();
  return e.id;
}

int CPicturesSet::AddSlider(double x, double y, CTextureInfo* bar, double knobOffsetX, double knobOffsetY,
                            CTextureInfo* knob, int sideMargin, int id, int z) {
  PictureElement& e = Append(PictureElementKind::Slider, id, z);
  e.picture = bar;
  e.knob = knob;
  e.x = x;
  e.y = y;
  e.knobX = knobOffsetX;
  e.knobY = knobOffsetY;
  e.sideMargin = sideMargin;
  e.sliderValue = 0;
  double w, h;
  PictureSize(bar, &w, &h);
  // The hit area reaches 10 pixels past the bar on each side. A 300 by 20 bar at (100, 200) gives
  // (90, 190) to (410, 230).
  e.tx1 = static_cast<int>(x - 10);
  e.ty1 = static_cast<int>(y - 10);
  e.tx2 = static_cast<int>(x + w + 10);
  e.ty2 = static_cast<int>(y + h + 10);
  return e.id;
}

int CPicturesSet::AddSequence(std::unique_ptr<FrameSequence> sequence, int id, double x, double y, int z) {
  PictureElement& e = Append(PictureElementKind::Sequence, id, z);
  e.sequence = std::move(sequence);
  e.x = x;
  e.y = y;
  return e.id;
}

int CPicturesSet::AddGhost(int number, int id, double x, double y, int z) {
  PictureElement& e = Append(PictureElementKind::Ghost, id, z);
  e.number = number;
  e.x = x;
  e.y = y;
  return e.id;
}

int CPicturesSet::AddSpecial(int id, double x, double y, int z) {
  PictureElement& e = Append(PictureElementKind::Special, id, z);
  e.x = x;
  e.y = y;
  return e.id;
}

// Releasing elements.

void CPicturesSet::Release(PictureElement& e) {
  e.video.reset();  // stopped before its picture can go
  // Must come before the object is dropped, because the other elements are matched by its address
  // and would otherwise keep a dangling pointer.
  if (e.OwnsObject()) ForgetElsewhere(e);
  e.object = std::monostate{};  // an owned object goes with it
  if (e.autoremove) {
    switch (e.kind) {
      case PictureElementKind::Texture:
        // A picture marked as a region is not unloaded here.
        if (CTextureInfo* t = e.picture; t && !t->isRegion) Unload(t);
        break;
      case PictureElementKind::Button:
        Unload(e.picture);
        Unload(e.disabled);
        Unload(e.glowPicture);
        Unload(e.title);
        break;
      case PictureElementKind::Checkbox:
        Unload(e.picture);
        Unload(e.unchecked);
        break;
      case PictureElementKind::Slider:
        Unload(e.picture);
        Unload(e.knob);
        break;
      case PictureElementKind::Sequence:
        if (e.sequence)
          for (CTextureInfo* frame : e.sequence->frames) Unload(frame);
        break;
      default:
        break;
    }
    // Cleared so that a second Release of the same element cannot unload the pictures again.
    e.picture = e.disabled = e.glowPicture = e.title = e.unchecked = e.knob = nullptr;
  }
  e.sequence.reset();
  e.ownText.clear();
  e.ownText.shrink_to_fit();
}

// One object may sit in several elements (SetObject on a shared id, one host in two places): the one
// owning it deletes it once, and the others forget it first.
void CPicturesSet::ForgetElsewhere(const PictureElement& owner) {
  void* object = owner.Object();
  // Without this check a null object would match every empty element of the same kind.
  if (!object) return;
  for (PictureElement& other : elements_)
    if (&other != &owner && other.kind == owner.kind && other.Object() == object) other.ForgetObject();
}

bool CPicturesSet::OwnedElsewhere(const PictureElement& e, void* object) const {
  if (!object) return false;
  for (const PictureElement& other : elements_)
    if (&other != &e && other.kind == e.kind && other.OwnsObject() && other.Object() == object) return true;
  return false;
}

void CPicturesSet::RemoveElement(int id) {
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (elements_[i].id != id) continue;
    // Released while still in the list, since ForgetElsewhere walks elements_ and tells the owner
    // apart by address. Only the first match goes; duplicates need further calls.
    Release(elements_[i]);
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void CPicturesSet::Clear(bool keepMarkers) {
  auto marker = [](const PictureElement& e) { return e.id >= kFirstMarkerId && e.id <= kLastMarkerId; };
  if (!keepMarkers) {
    // All elements are released before the list is emptied, so each can still reach those sharing
    // its object. The custom values, the last layer and the automatic id counter are not reset:
    // after -3 the next id is -4.
    for (PictureElement& e : elements_) Release(e);
    elements_.clear();
    return;
  }
  if (g_qor) g_qor->System_Log("before clear except ghosts:%d", static_cast<int>(elements_.size()));
  // The kept markers keep their resources too.
  for (PictureElement& e : elements_)
    if (!marker(e)) Release(e);
  elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [&](const PictureElement& e) { return !marker(e); }),
                  elements_.end());
  if (g_qor) g_qor->System_Log("after clear except ghosts:%d", static_cast<int>(elements_.size()));
}

void CPicturesSet::SortByLayer() {
  // Moves elements between slots, so a pointer from FindElement may afterwards refer to a
  // different element.
  std::stable_sort(elements_.begin(), elements_.end(),
                   [](const PictureElement& a, const PictureElement& b) { return a.z < b.z; });
}

// Custom values.

const std::string* CPicturesSet::GetCustom(const std::string& key) const {
  const auto it = custom_.find(key);
  return it == custom_.end() ? nullptr : &it->second;
}

// emplace does nothing when the key exists, so the first value stored under a key wins.
void CPicturesSet::SetCustom(const std::string& key, const std::string& value) { custom_.emplace(key, value); }

double CPicturesSet::GetCustomDouble(const std::string& key) const {
  const std::string* v = GetCustom(key);
  if (!v) return 0;
  // The longest leading decimal number (blanks, sign, digits, point, digits, exponent); no hex or words.
  const std::string& s = *v;
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // The number is cut out by hand because strtod alone would also accept hex, "inf" and "nan".
  // "12.5px" gives 12.5, and "0x10" stops after the first digit and gives 0.
  const size_t start = i;
  auto digits = [&] {
    size_t n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++n;
    return n;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" and "." give
  // 0.
  if (mantissa == 0) return 0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // The exponent counts only when it has digits: "3e+" is read as 3, "3e2" as 300.
    if (digits() > 0) end = i;
  }
  return std::strtod(s.substr(start, end - start).c_str(), nullptr);
}
