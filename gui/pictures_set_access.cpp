// Per-id setters and getters, the set's fades and slides.
#include <algorithm>
#include <cstring>

#include "gui/picture_effects.h"
#include "gui/pictures_set.h"
#include "media/video_texture.h"

void CPicturesSet::SetAlpha(int id, double alpha) {
  // The alpha and the animator's value are written together, as AddMask does, so the two agree
  // after the call.
  ForId(id, [&](PictureElement& e) {
    e.alpha = alpha;
    e.animator.value = alpha;
  });
}

void CPicturesSet::SetAlphaMultiplier(int id, double factor) {
  ForId(id, [&](PictureElement& e) { e.alphaMultiplier = factor; });
}
// A Slider takes it as its value.
void CPicturesSet::SetAngle(int id, double radians) {
  // GetSliderValue makes the same choice, so a value set here is read back through it for every
  // kind.
  ForId(id, [&](PictureElement& e) {
    (e.kind == PictureElementKind::Slider ? e.sliderValue : e.angle) = radians;
  });
}
void CPicturesSet::SetAdditive(int id, bool on) {
  ForId(id, [&](PictureElement& e) { e.additive = on; });
}
void CPicturesSet::SetVisible(int id, bool on) {
  ForId(id, [&](PictureElement& e) { e.visible = on; });
}
void CPicturesSet::SetChecked(int id, bool on) {
  ForId(id, [&](PictureElement& e) { e.checked = on; });
}
void CPicturesSet::SetCenteredScale(int id, bool on) {
  ForId(id, [&](PictureElement& e) { e.centredScale = on; });
}
void CPicturesSet::SetWrap(int id, bool on) {
  ForId(id, [&](PictureElement& e) { e.wrap = on; });
}
void CPicturesSet::SetScale(int id, double scale) {
  ForId(id, [&](PictureElement& e) { e.scale = scale; });
}
void CPicturesSet::SetLineSpace(int id, int pixels) {
  ForId(id, [&](PictureElement& e) { e.lineSpace = pixels; });
}
void CPicturesSet::SetTextWidth(int id, int pixels) {
  ForId(id, [&](PictureElement& e) { e.textWidth = pixels; });
}
void CPicturesSet::SetRelId(int id, int parentId) {
  // The parent is stored by id and looked up on use, so it may be added later or be absent. 0
  // means no parent.
  ForId(id, [&](PictureElement& e) { e.relId = parentId; });
}
void CPicturesSet::SetLayer(int id, int z) {
  // The adders' last layer is not touched, so a later element added with z 0 does not follow this
  // change.
  ForId(id, [&](PictureElement& e) { e.z = z; });
}

void CPicturesSet::SetPosition(int id, double x, double y, double w, double h) {
  ForId(id, [&](PictureElement& e) {
    // The shift must be taken before x and y are overwritten, since the hit rectangle and title
    // move by it.
    const double dx = x - e.x, dy = y - e.y;
    e.x = x;
    e.y = y;
    if (e.kind == PictureElementKind::Button) {
      // Corners are whole numbers and the sum is truncated: 10 moved by 2.6 becomes 12.
      e.tx1 = static_cast<int>(e.tx1 + dx);
      e.ty1 = static_cast<int>(e.ty1 + dy);
      e.tx2 = static_cast<int>(e.tx2 + dx);
      e.ty2 = static_cast<int>(e.ty2 + dy);
      e.titleX += dx;
      e.titleY += dy;
    }
    // w and h are the kind's second place: a Text's box corner, a Button's title, a Slider's knob offset.
    double* second[2] = {nullptr, nullptr};
    // These are absolute values, not sizes. Moving a Text without w and h leaves its right and
    // bottom edges where they were, which changes the box's size.
    if (e.kind == PictureElementKind::Text) second[0] = &e.right, second[1] = &e.bottom;
    if (e.kind == PictureElementKind::Button) second[0] = &e.titleX, second[1] = &e.titleY;
    if (e.kind == PictureElementKind::Slider) second[0] = &e.knobX, second[1] = &e.knobY;
    // Applied after the shift above, so for a Button a given w or h replaces the moved title
    // coordinate. Kinds without a second place ignore both.
    if (w >= 0 && second[0]) *second[0] = w;
    if (h >= 0 && second[1]) *second[1] = h;
  });
}

void CPicturesSet::SetSubRect(int id, double fx0, double fx1, double fy0, double fy1) {
  // The arguments come as both x bounds, then both y bounds, not as two corners.
  ForId(id, [&](PictureElement& e) {
    e.subRect = true;
    e.fx0 = fx0;
    e.fx1 = fx1;
    e.fy0 = fy0;
    e.fy1 = fy1;
  });
}

void CPicturesSet::SetShift(int id, double shiftX, double shiftY, double time1, double time2) {
  ForId(id, [&](PictureElement& e) {
    e.shiftX = shiftX;
    e.shiftY = shiftY;
    e.shiftTime1 = time1;
    e.shiftTime2 = time2;
  });
}

void CPicturesSet::SetGlowSpeed(int id, double seconds) {
  // Stored as a rate, so 0.5 seconds becomes 2 and 4 seconds 0.25. Zero is handled apart to avoid
  // dividing by it.
  ForId(id, [&](PictureElement& e) { e.glowRate = seconds != 0 ? 1 / seconds : 0; });
}

void CPicturesSet::SetClickSound(int id, CSoundSample* sample) {
  ForId(id, [&](PictureElement& e) { e.clickSound = sample; });
}

void CPicturesSet::SetObject(int id, void* object) { PutObject(id, object, false); }

void CPicturesSet::SetOwnedObject(int id, void* object) {
  ForId(id, [&](PictureElement& e) {
    // A Sequence holds its FrameSequence through a unique_ptr in any case; its autoremove flag,
    // which decides whether Release unloads the frames, is left as it was.
    if (e.kind != PictureElementKind::Sequence) e.autoremove = true;
  });
  PutObject(id, object, true);
}

void CPicturesSet::PutObject(int id, void* object, bool owned) {
  bool sequenceTaken = false;
  ForId(id, [&](PictureElement& e) {
    if (e.kind != PictureElementKind::Sequence) {
      // The first element to own an object deletes it; the others with it only show it.
      const bool owns = (owned || e.OwnsObject()) && !OwnedElsewhere(e, object);
      // Other elements must let go of the old object before the owner drops it. When the same
      // object is set again nothing is deleted, so they keep it. If two particle elements share an
      // id, SetOwnedObject makes the first the owner and the second only shows the system.
      if (e.OwnsObject() && e.Object() != object) ForgetElsewhere(e);  // the object it replaces goes
      e.SetObject(object, owns);
      return;
    }
    // A Sequence always owns its frames, so only the first Sequence with the id takes them.
    if (sequenceTaken || e.sequence.get() == object) return;
    // The pointer is cast unchecked, so the caller must pass a FrameSequence for a Sequence id.
    // The sequence held until now is deleted.
    e.sequence.reset(static_cast<FrameSequence*>(object));
    sequenceTaken = true;
  });
}

void CPicturesSet::MarkOwnsResource(int id) {
  ForId(id, [&](PictureElement& e) {
    e.autoremove = true;
    // With several elements sharing one object, the first in list order takes it and the rest find
    // it owned, so it is deleted once.
    if (!OwnedElsewhere(e, e.Object())) e.TakeObject();
  });
}

void CPicturesSet::SetText(int id, const char* text) {
  ForId(id, [&](PictureElement& e) {
    if (!e.ownsText) return;  // a referenced text is not ours to write
    const size_t n = text ? std::strlen(text) : 0;
    // A capacity of 5000 keeps at most 4999 characters, while a capacity of 0 means no limit. A
    // null text empties the string.
    const size_t keep = e.textCapacity > 0 ? std::min(n, e.textCapacity - 1) : n;
    e.ownText.assign(text ? text : "", keep);
  });
}

void CPicturesSet::SetTextPointer(int id, const char* text) {
  ForId(id, [&](PictureElement& e) {
    // From here on SetText ignores the element. The caller must keep the new text alive while the
    // element refers to it.
    e.ownsText = false;
    e.ownText.clear();
    e.ownText.shrink_to_fit();
    e.textCapacity = 0;
    e.textRef = text;
  });
}

void CPicturesSet::FadeInElement(int id, double duration) {
  ForId(id, [&](PictureElement& e) { e.animator.FadeIn(duration); });
}
void CPicturesSet::FadeOutElement(int id, double duration) {
  ForId(id, [&](PictureElement& e) { e.animator.FadeOut(duration); });
}
void CPicturesSet::FadeInElementEx(int id, double duration, double rise, double fall, int copies) {
  ForId(id, [&](PictureElement& e) { e.animator.FadeInEx(duration, rise, fall, copies); });
}
void CPicturesSet::FadeOutElementEx(int id, double duration, double rise, double fall, int copies) {
  ForId(id, [&](PictureElement& e) { e.animator.FadeOutEx(duration, rise, fall, copies); });
}
void CPicturesSet::SetFlash(int id, double period, double from, double to) {
  ForId(id, [&](PictureElement& e) { e.animator.Flash(period, from, to); });
}
void CPicturesSet::SetOscillation(int id, double periodX, double amplitudeX, double periodY,
                                  double amplitudeY) {
  ForId(id, [&](PictureElement& e) { e.animator.Oscillation(periodX, amplitudeX, periodY, amplitudeY); });
}
void CPicturesSet::SetWander(int id, double periodX, double lowX, double highX, double periodY, double lowY,
                             double highY, double x, double y) {
  ForId(id, [&](PictureElement& e) { e.animator.Wander(periodX, lowX, highX, periodY, lowY, highY, x, y); });
}
void CPicturesSet::SetRotating(int id, double period) {
  ForId(id, [&](PictureElement& e) { e.animator.Rotation(period); });
}
void CPicturesSet::StopAnimation(int id) {
  // Only the animator's StopFlash is called, so what comes to rest is decided there.
  ForId(id, [&](PictureElement& e) { e.animator.StopFlash(); });
}

void CPicturesSet::FireParticles(int id) {
  ForId(id, [&](PictureElement& e) {
    if (e.kind != PictureElementKind::Ps && e.kind != PictureElementKind::Psb) return;
    e.fire = true;
    double x, y;
    // The drawing place includes the parents' places, the slide and the set offset, so the
    // particles start where the element is shown and not at its bare x and y.
    DrawPosition(e, &x, &y);
    picture_effects::Fire(e, x, y);
  });
}
void CPicturesSet::StopParticles(int id) {
  ForId(id, [&](PictureElement& e) {
    if (e.kind != PictureElementKind::Ps && e.kind != PictureElementKind::Psb) return;
    e.fire = false;
    picture_effects::Stop(e);
  });
}
// Each Texture element of the id plays its own copy into its own picture (only those are updated);
// one already playing is stopped first.
void CPicturesSet::AttachVideo(int id, const char* file, int duration) {
  ForId(id, [&](PictureElement& e) {
    e.videoFile = file ? file : "";
    e.videoDuration = duration;
    // The old video goes before the kind is tested, so every element with the id loses the one it
    // had, and only a Texture gets a new one.
    e.video.reset();
    if (e.kind != PictureElementKind::Texture) return;
    e.video.reset(new CVideoTexture());
    e.video->Open(e.picture, file, duration);
  });
}

// Getters.

PictureElement* CPicturesSet::FindElement(int id) {
  // The pointer refers into elements_, so adding, removing, clearing or sorting makes it stale.
  // Fetch it again after such a call instead of storing it.
  for (PictureElement& e : elements_)
    if (e.id == id) return &e;
  return nullptr;
}

const PictureElement* CPicturesSet::FindElement(int id) const {
  for (const PictureElement& e : elements_)
    if (e.id == id) return &e;
  return nullptr;
}

void* CPicturesSet::GetObject(int id) const {
  const PictureElement* e = FindElement(id);
  if (!e) return nullptr;
  // A Touch hosts no object, so the caller gets the element itself, writable despite the const
  // method and with the same short life as a pointer from FindElement.
  if (e->kind == PictureElementKind::Touch) return const_cast<PictureElement*>(e);
  return e->Object();
}

double CPicturesSet::GetAlpha(int id) const {
  const PictureElement* e = FindElement(id);
  return e ? e->alpha : 0;
}
bool CPicturesSet::IsChecked(int id) const {
  const PictureElement* e = FindElement(id);
  return e && e->checked;
}
double CPicturesSet::GetSliderValue(int id) const {
  const PictureElement* e = FindElement(id);
  if (!e) return 0;
  return e->kind == PictureElementKind::Slider ? e->sliderValue : e->angle;
}
const char* CPicturesSet::GetText(int id) const {
  const PictureElement* e = FindElement(id);
  return e ? e->Text() : nullptr;
}

bool CPicturesSet::GetPosition(int id, double* x, double* y) const {
  if (id == 0) {
    *x = offsetX_;
    *y = offsetY_;
    return true;
  }
  const PictureElement* e = FindElement(id);
  // On failure x and y are left unwritten, so callers must check the result before using them.
  if (!e) return false;
  double px = e->x, py = e->y;
  // Follow the chain; an element met twice ends it, so a cycle adds each place once.
  std::vector<const PictureElement*> seen{e};
  for (const PictureElement* cur = e; cur->relId != 0;) {
    // An element at (10, 20) whose parent sits at (100, 50) gives (110, 70). A parent id that
    // nobody carries ends the chain with the sum so far. The set offset, the slide and animated
    // movement are not included.
    const PictureElement* parent = FindElement(cur->relId);
    if (!parent || std::find(seen.begin(), seen.end(), parent) != seen.end()) break;
    px += parent->x;
    py += parent->y;
    seen.push_back(parent);
    cur = parent;
  }
  *x = px;
  *y = py;
  return true;
}

// The whole set.

void CPicturesSet::FadeIn(double duration) {
  // Resolved before the zero test, so a default time of 0 also takes the immediate path.
  if (duration < 0) duration = fadeInTime_;
  if (duration == 0) {
    fader_.fadingIn = fader_.fadingOut = false;
    // Both are written because the fader is not started here to carry its value into fadeValue_.
    // Clearing its flags first ends a fade under way.
    fader_.value = fadeValue_ = 1;
    return;
  }
  fader_.FadeIn(duration);
}

void CPicturesSet::FadeOut(double duration) {
  // Mirrors FadeIn with the set's own fade-out time; 0 again skips the fader and ends at 0 at
  // once.
  if (duration < 0) duration = fadeOutTime_;
  if (duration == 0) {
    fader_.fadingIn = fader_.fadingOut = false;
    fader_.value = fadeValue_ = 0;
    return;
  }
  fader_.FadeOut(duration);
}

void CPicturesSet::SetFadeTimes(double in, double out) {
  // Read only when a fade is started with a negative duration, so a fade already running keeps its
  // time.
  fadeInTime_ = in;
  fadeOutTime_ = out;
}

void CPicturesSet::Show(double duration) {
  // Only starts the slide and picks its direction. The progress is not reset, so a Show called
  // during a Hide begins from the point reached.
  showRunning_ = true;
  hiding_ = false;
  // Zero or less keeps the duration stored earlier, which Hide uses as well.
  if (duration > 0) showDuration_ = duration;
}

void CPicturesSet::Hide() {
  showRunning_ = true;
  hiding_ = true;
}

void CPicturesSet::SetShown(bool shown, double duration) {
  // Stored first because the progress below is measured in this duration: with 2, a shown set
  // stands at 2 and a hidden one at 0.
  if (duration > 0) showDuration_ = duration;
  // Ends a running slide, so the set jumps to its final place.
  showRunning_ = false;
  showProgress_ = shown ? showDuration_ : 0;
}

void CPicturesSet::SetOffset(double x, double y) {
  // Replaces the former offset and does not add to it; GetPosition with id 0 reads it back.
  offsetX_ = x;
  offsetY_ = y;
}
