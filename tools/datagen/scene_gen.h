#pragma once
// Scenes of the manifest: one or more textured squares in the model's x-z plane (x to the right, z up
// the screen), each moved frame by frame, written as scene files.
//   scene NAME.scn frames=N
//   scene_part NAME.scn texture=FILE.png size=WxH [x=PX] [z=PX] [angle=DEG] [spin=DEG] [wobble=DEG]
//              [bob=PX] [sway=PX] [pulse=PCT] [alpha=0..1] [fade=PCT] [phase=0..1]
// A part's texture is "graph\scene_tex\" + FILE, which must be a picture of the manifest. Over the
// loop t runs from 0 to 1 (frame / frames, plus phase): the part turns clockwise by spin x t and
// wobble x sin(2 pi t) degrees, moves up by bob x sin(2 pi t) and right by sway x sin(2 pi t) pixels,
// is scaled by 1 + pulse/100 x sin(2 pi t), and its opacity dips by fade percent at mid-loop.
#include <string>
#include <vector>

#include "tools/datagen/manifest.h"
#include "tools/datagen/output_tree.h"
#include "tools/datagen/picture.h"

namespace datagen {

struct ScenePartDesc {
  std::string texture;  // below "graph\scene_tex\"
  std::string where;
  int width = 0, height = 0;
  double x = 0, z = 0, angle = 0, spin = 0, wobble = 0, bob = 0, sway = 0, pulse = 0;
  double alpha = 1, fade = 0, phase = 0;
};

struct SceneDesc {
  std::string name;
  std::string where;
  int frames = 0;
  std::vector<ScenePartDesc> parts;
};

struct SceneManifest {
  std::vector<SceneDesc> scenes;
  // Takes a "scene" or "scene_part" entry; false with the reason on a bad one.
  bool Add(const Entry& e, std::string* error);
};

bool IsSceneKind(const std::string& kind);
// Writes every scene into the tree, in manifest order; *count grows by the files written.
bool MakeScenes(const SceneManifest& m, const std::vector<PictureDesc>& pictures, OutputTree* tree, int* count,
                std::string* error);

}  // namespace datagen
