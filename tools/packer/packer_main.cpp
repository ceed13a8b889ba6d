// mv_packer OUT.bin ROOT_FOLDER [LIST_FILE]: writes the packed resource file of a folder's files.
#include <cstdio>
#include <string>

#include "tools/packer/packer_core.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: mv_packer OUT.bin ROOT_FOLDER [LIST_FILE]\n");
    return 2;
  }
  std::string error;
  if (!packer::WritePack(argv[1], argv[2], argc == 4 ? argv[3] : "", &error)) {
    std::fprintf(stderr, "mv_packer: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
