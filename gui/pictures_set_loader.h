#pragma once
// Reading "ElementsList" files into a picture set: one element per child, made with the set's adders and
// refined with its per-id setters. Used by CPicturesSet::Load.
class CPicturesSet;
class CTextureInfo;
class TiXmlElement;
class TiXmlDocument;

class PicturesSetLoader {
 public:
  explicit PicturesSetLoader(CPicturesSet& set) : set_(set) {}
  void ReadDocument(const TiXmlDocument& doc);

 private:
  void ReadList(const TiXmlElement& list);
  void ReadChild(const TiXmlElement& el);
  void Custom(const TiXmlElement& el);
  void Special(const TiXmlElement& el);
  void Ghost(const TiXmlElement& el);
  void Texture(const TiXmlElement& el);
  // Makes a rectangle of the element's own picture transparent.
  void Exclude(const TiXmlElement& el, CTextureInfo* picture);
  void Mask(const TiXmlElement& el);
  void Sequence(const TiXmlElement& el);
  void Scene(const TiXmlElement& el);
  void Particles(const TiXmlElement& el, bool beams);
  void Text(const TiXmlElement& el);
  // A Text whose translation is a picture; false when there is none.
  bool TextAsPicture(const TiXmlElement& el, const char* key, int id, int z, double x, double y, double x2,
                     double y2);
  void Button(const TiXmlElement& el);
  void Touch(const TiXmlElement& el);
  void Checkbox(const TiXmlElement& el);
  void Slider(const TiXmlElement& el);

  CPicturesSet& set_;
};
