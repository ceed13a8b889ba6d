/*
 * Collects scene lines from the manifest and turns them into animated scene files.
 * SceneManifest::Add stores each scene and hangs later part lines on it; MakeScenes then checks
 * the parts' textures against the picture list, has Build compute every frame's matrix and
 * opacity, and passes the encoded bytes to the output tree. All motion is baked in here, one
 * matrix per part and frame.
 */
#include "tools/datagen/scene_gen.h"

#include <cmath>
#include <set>

#include "tools/datagen/scene_file.h"

namespace datagen {
namespace {

constexpr const char* kTextureFolder = "graph\\scene_tex\\";
constexpr double kPi = 3.14159265358979323846;

// Reads one part line into *p. The reads are chained with &&, so the first bad value ends the
// parse and *p may be left half filled; Add discards it in that case.
bool ParsePart(const Entry& e, ScenePartDesc* p, std::string* error) {
  Attrs a(e);
  if (!a.OnlyKnown({"texture", "size", "x", "z", "angle", "spin", "wobble", "bob", "sway", "pulse", "alpha", "fade",
                    "phase"},
                   error))
    return false;
  p->where = e.where;
  if (!a.Has("texture") || !a.Has("size")) {
    *error = e.where + ": scene_part needs texture= and size=";
    return false;
  }
  a.Str("texture", &p->texture);
  return a.Size("size", &p->width, &p->height, error) && a.Double("x", -2000, 2000, &p->x, error) &&
         a.Double("z", -2000, 2000, &p->z, error) && a.Double("angle", -3600, 3600, &p->angle, error) &&
         a.Double("spin", -3600, 3600, &p->spin, error) && a.Double("wobble", -360, 360, &p->wobble, error) &&
         a.Double("bob", -1000, 1000, &p->bob, error) && a.Double("sway", -1000, 1000, &p->sway, error) &&
         a.Double("pulse", 0, 90, &p->pulse, error) && a.Double("alpha", 0, 1, &p->alpha, error) &&
         a.Double("fade", 0, 100, &p->fade, error) && a.Double("phase", 0, 1, &p->phase, error);
}

// One square of the part's size, the picture upright: its top edge at +z.
SceneFile::Mesh Square(const ScenePartDesc& p, uint32_t texture) {
  // Half sizes, so the square is centred on the origin and turns and scales about its middle:
  // 64x32 spans x -32..32 and z -16..16.
  const float w = static_cast<float>(p.width) / 2, h = static_cast<float>(p.height) / 2;
  SceneFile::Mesh m;
  m.vertices = {{-w, 0, h, 0xFFFFFFFF, 0, 0},
                {w, 0, h, 0xFFFFFFFF, 1, 0},
                {w, 0, -h, 0xFFFFFFFF, 1, 1},
                {-w, 0, -h, 0xFFFFFFFF, 0, 1}};
  // Two triangles sharing the diagonal from the top left corner (0) to the bottom right (2).
  m.indices = {0, 1, 2, 2, 3, 0};
  m.texture = texture;
  return m;
}

// Scaling by k, then a clockwise turn by deg about the model's y axis, then a move by (x, 0, z).
SceneFile::Matrix Place(double k, double deg, double x, double z) {
  // The scale is folded into c and s. With k = 1 and deg = 90 the point (1, 0, 0) lands on (0, 0,
  // -1): right turns to down, which is clockwise on screen.
  const double a = deg * kPi / 180;
  const float c = static_cast<float>(k * std::cos(a)), s = static_cast<float>(k * std::sin(a));
  return {{c, 0, -s, 0, 0, static_cast<float>(k), 0, 0, s, 0, c, 0, static_cast<float>(x), 0, static_cast<float>(z), 1}};
}

SceneFile Build(const SceneDesc& d) {
  SceneFile f;
  f.frameCount = static_cast<uint32_t>(d.frames);
  f.mode = 0;
  for (const ScenePartDesc& p : d.parts) {
    // Each part adds exactly one texture, mesh and track, so a single index serves all three
    // tables.
    const uint32_t index = static_cast<uint32_t>(f.meshes.size());
    SceneFile::Texture tex;
    tex.name = p.texture;
    SceneFile::Track track;
    track.mesh = index;
    for (int i = 0; i < d.frames; ++i) {
      // Frame d.frames would equal frame 0 again and is left out: 4 frames give t = 0, 0.25, 0.5,
      // 0.75. Since spin multiplies t directly, a spin of whole turns is what closes the loop for
      // an arbitrary picture.
      const double t = static_cast<double>(i) / d.frames + p.phase;
      const double wave = std::sin(2 * kPi * t);
      // At t = 0.25 the wave is 1, so angle=10 spin=360 wobble=20 gives 10 + 90 + 20 = 120
      // degrees.
      track.matrices.push_back(Place(1 + p.pulse / 100 * wave, p.angle + p.spin * t + p.wobble * wave,
                                     p.x + p.sway * wave, p.z + p.bob * wave));
      if (p.fade > 0) tex.opacity.push_back(p.alpha * (1 - p.fade / 100 * (0.5 - 0.5 * std::cos(2 * kPi * t))));
    }
    // Without a fade one constant opacity stands for all frames; the encoder refuses an empty
    // list.
    if (tex.opacity.empty()) tex.opacity.push_back(p.alpha);
    f.textures.push_back(std::move(tex));
    f.meshes.push_back(Square(p, index));
    f.tracks.push_back(std::move(track));
  }
  return f;
}

}  // namespace

bool IsSceneKind(const std::string& kind) { return kind == "scene" || kind == "scene_part"; }

bool SceneManifest::Add(const Entry& e, std::string* error) {
  if (e.kind == "scene") {
    Attrs a(e);
    SceneDesc d;
    d.name = e.name;
    d.where = e.where;
    if (!a.OnlyKnown({"frames"}, error) || !a.Int("frames", 1, 24000, &d.frames, error)) return false;
    // The count starts at 0, below the range accepted above, so a value still under 1 means that
    // none was given.
    if (d.frames < 1) {
      *error = e.where + ": scene needs frames=N";
      return false;
    }
    for (const SceneDesc& s : scenes)
      if (s.name == d.name) {
        *error = e.where + ": scene " + d.name + " listed twice";
        return false;
      }
    scenes.push_back(std::move(d));
    return true;
  }
  ScenePartDesc p;
  if (!ParsePart(e, &p, error)) return false;
  // A part line carries the name of its scene, not one of its own, and parts keep their manifest
  // order.
  for (SceneDesc& s : scenes)
    if (s.name == e.name) {
      s.parts.push_back(std::move(p));
      return true;
    }
  *error = e.where + ": scene_part of " + e.name + " before its scene line";
  return false;
}

// Stops at the first bad scene; files added before it stay in the tree and in *count.
bool MakeScenes(const SceneManifest& m, const std::vector<PictureDesc>& pictures, OutputTree* tree, int* count,
                std::string* error) {
  std::set<std::string> pictureNames;
  for (const PictureDesc& p : pictures) pictureNames.insert(p.name);
  for (const SceneDesc& d : m.scenes) {
    if (d.parts.empty()) {
      *error = d.where + ": scene " + d.name + " has no scene_part";
      return false;
    }
    for (const ScenePartDesc& p : d.parts)
      if (!pictureNames.count(kTextureFolder + p.texture)) {
        *error = p.where + ": no picture " + kTextureFolder + p.texture + " in the manifest";
        return false;
      }
    std::vector<uint8_t> bytes;
    // The encoder's messages don't say where the scene came from, so its manifest line is put in
    // front.
    if (!EncodeScene(Build(d), &bytes, error)) {
      *error = d.where + ": " + *error;
      return false;
    }
    if (!tree->Add(d.name, bytes, d.where, error)) return false;
    ++*count;
  }
  return true;
}

}  // namespace datagen
