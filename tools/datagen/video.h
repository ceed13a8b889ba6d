#pragma once
// Videos of the manifest, encoded with libavcodec as MPEG-4 Part 2 in AVI, the same bytes every run:
//   video NAME.avi [size=WxH] [seconds=S] [fps=N]
// Every frame shows stripes moving down to the right, a gold ball crossing from left to right, the
// frame's number in binary as eight cells across the top (white = 1, most significant first; the
// number wraps at 256) and in digits on a red band along the bottom, so a picture of a frame tells
// which frame it is and which way up it is.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/manifest.h"
#include "tools/datagen/output_tree.h"

namespace datagen {

struct VideoDesc {
  std::string name;   // resource name, "….avi"
  std::string where;  // manifest line
  int width = 320, height = 240;
  int seconds = 3;
  int fps = 25;
};

struct VideoManifest {
  std::vector<VideoDesc> videos;
  // Takes a "video" entry; false with the reason on a bad one.
  bool Add(const Entry& e, std::string* error);
};

bool IsVideoKind(const std::string& kind);
// One frame of the pattern, ARGB, top row first.
std::vector<uint32_t> VideoPatternFrame(int width, int height, int index, int frames);
bool EncodeVideo(const VideoDesc& d, std::vector<uint8_t>* out, std::string* error);
// Encodes every entry into the tree, in manifest order; *count grows by the files written.
bool MakeVideos(const VideoManifest& m, OutputTree* tree, int* count, std::string* error);

}  // namespace datagen
