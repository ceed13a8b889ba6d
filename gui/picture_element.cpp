#include "gui/picture_element.h"

CTextureInfo* PictureElement::Picture() const {
  switch (kind) {
    case PictureElementKind::Texture:
    case PictureElementKind::Button:
    case PictureElementKind::Checkbox:
    case PictureElementKind::Slider:
      return static_cast<CTextureInfo*>(resource);
    default:
      return nullptr;
  }
}
