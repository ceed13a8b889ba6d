#pragma once
// The font files the generator reads, opened once each, from one folder (Debian's DejaVu fonts).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/datagen/face.h"

namespace datagen {

class Faces {
 public:
  explicit Faces(std::string folder) : folder_(std::move(folder)) {}
  // The face of a file name in the folder (e.g. "DejaVuSans-Bold.ttf"); null and *error when it fails.
  Face* Get(const std::string& file, std::string* error);
  std::vector<std::string> Paths() const;  // the font files opened so far

 private:
  std::string folder_;
  std::map<std::string, std::unique_ptr<Face>> open_;
};

}  // namespace datagen
