/*
 * Stores what an element shows and keeps track of who must delete it. Pictures and fonts are plain
 * borrowed pointers, while effects and hosted sets live in a variant whose active alternative
 * records both the type and the ownership. SetObject and TakeObject go through PutObject, which
 * picks the field or alternative from kind, so kind must be set before an object is given.
 */
#include "gui/picture_element.h"

#include <type_traits>

#include "gui/special_pictures_set.h"
#include "media/video_texture.h"

namespace {

bool IsPictureKind(PictureElementKind kind) {
  switch (kind) {
    case PictureElementKind::Texture:
    case PictureElementKind::Button:
    case PictureElementKind::Checkbox:
    case PictureElementKind::Slider:
      return true;
    default:
      return false;
  }
}

// Tells at compile time whether a variant alternative is an owning one; OwnsObject and
// ForgetObject branch on it.
template <class>
constexpr bool kOwned = false;
template <class T, class Release>
constexpr bool kOwned<OwnedObject<T, Release>> = true;

// The object of type T held, owned or lent; null for any other.
template <class T, class Release>
T* Held(const PictureObject& o) {
  if (const auto* lent = std::get_if<LentObject<T>>(&o)) return lent->object;
  if (const auto* owned = std::get_if<OwnedObject<T, Release>>(&o)) return owned->object.get();
  return nullptr;
}

// Assigning the variant destroys its former alternative, which releases an object owned until
// then. The cast from void* checks nothing: the pointer must really be a T, as the element's kind
// says.
template <class T, class Release>
void Put(PictureObject& o, void* object, bool owned) {
  T* typed = static_cast<T*>(object);
  if (owned)
    o = OwnedObject<T, Release>{std::unique_ptr<T, Release>(typed)};
  else
    o = LentObject<T>{typed};
}

}  // namespace

// Defined here, where the class is complete; the header only declares it, and deleting an
// incomplete type would not run its destructor properly.
void ReleaseHosted::operator()(CSpecialPicturesSet* hosted) const { delete hosted; }

void ReleaseVideo::operator()(CVideoTexture* video) const {
  video->Stop();
  delete video;
}

CTextureInfo* PictureElement::Picture() const { return IsPictureKind(kind) ? picture : nullptr; }

CSceneAnimation* PictureElement::ScenePlayer() const {
  return Held<CSceneAnimation, ReleaseScenePlayer>(object);
}
CParticleSystem* PictureElement::Particles() const { return Held<CParticleSystem, ReleaseParticles>(object); }
CBeamParticleSystem* PictureElement::Beams() const { return Held<CBeamParticleSystem, ReleaseBeams>(object); }
CSpecialPicturesSet* PictureElement::Hosted() const {
  return Held<CSpecialPicturesSet, ReleaseHosted>(object);
}

void* PictureElement::Object() const {
  switch (kind) {
    case PictureElementKind::Text:
      return font;
    case PictureElementKind::Sequence:
      return sequence.get();
    case PictureElementKind::Scn:
      return ScenePlayer();
    case PictureElementKind::Ps:
      return Particles();
    case PictureElementKind::Psb:
      return Beams();
    case PictureElementKind::Special:
      return Hosted();
    default:
      return Picture();
  }
}

bool PictureElement::OwnsObject() const {
  return std::visit([](const auto& held) { return kOwned<std::decay_t<decltype(held)>>; }, object);
}

void PictureElement::SetObject(void* given, bool owned) {
  // Without this, giving an owned object P again would delete P while the new holder is being
  // assigned and leave a dangling pointer. For pictures and fonts it changes nothing, as they are
  // not in the variant.
  if (given && given == Object()) ForgetObject();  // the same object again: only who owns it may change
  PutObject(given, owned);
}

void PictureElement::TakeObject() {
  // An empty element passes null here and so becomes an empty owner, which is still an owner to
  // OwnsObject.
  if (!OwnsObject()) SetObject(Object(), true);
}

// The owned flag matters only for the four variant kinds; fonts and pictures stay borrowed
// whatever is passed.
void PictureElement::PutObject(void* given, bool owned) {
  switch (kind) {
    case PictureElementKind::Text:
      font = static_cast<CFont*>(given);
      break;
    case PictureElementKind::Scn:
      Put<CSceneAnimation, ReleaseScenePlayer>(object, given, owned);
      break;
    case PictureElementKind::Ps:
      Put<CParticleSystem, ReleaseParticles>(object, given, owned);
      break;
    case PictureElementKind::Psb:
      Put<CBeamParticleSystem, ReleaseBeams>(object, given, owned);
      break;
    case PictureElementKind::Special:
      Put<CSpecialPicturesSet, ReleaseHosted>(object, given, owned);
      break;
    default:
      if (IsPictureKind(kind)) picture = static_cast<CTextureInfo*>(given);
      break;
  }
}

void PictureElement::ForgetObject() {
  std::visit(
      [](auto& held) {
        using Held = std::decay_t<decltype(held)>;
        // The pointer is released, not reset, because a reset would delete the object a second
        // time. The alternative itself stays, and with it the ownership.
        if constexpr (kOwned<Held>)
          (void)held.object.release();
        else if constexpr (!std::is_same_v<Held, std::monostate>)
          held.object = nullptr;
      },
      object);
}
