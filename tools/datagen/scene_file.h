#pragma once
// Scene files in the layout the game reads (media/scene_format.h), from plain records.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct SceneFile {
  struct Texture {
    std::vector<double> opacity;  // per frame
    std::string name;             // below "graph\scene_tex\"
  };
  struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;  // triangle list
    uint32_t texture = 0;
  };
  struct Matrix {
    float m[16];  // row-major, row vectors
  };
  struct Track {
    std::vector<Matrix> matrices;  // one per frame
    uint32_t mesh = 0;
  };
  uint32_t frameCount = 0;
  uint32_t mode = 0;
  std::vector<Texture> textures;
  std::vector<Mesh> meshes;
  std::vector<Track> tracks;
};

// The file's bytes; false with the reason when the game would refuse the scene (a count outside
// 1..24000, a name over 512 bytes, an index past its table, a frame without its tracks).
bool EncodeScene(const SceneFile& scene, std::vector<uint8_t>* out, std::string* error);

}  // namespace datagen
