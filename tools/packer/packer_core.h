#pragma once
// Writing the packed resource file: names relative to a root folder with '\' separators, exact case,
// sorted by name so that the same tree always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace packer {

struct PackItem {
  std::string name;  // as Resource_Load receives it, e.g. "level\levels.xml"
  std::vector<uint8_t> bytes;
};

// The bytes of a pack of the items, in name order. False, naming the item, when the format cannot hold
// them: no items, an empty item, a name of 0 or more than 999 bytes, a name twice, more than 9999 items,
// a directory over its limit or a file of 4 GiB or more.
bool BuildPackImage(std::vector<PackItem> items, std::string* image, std::string* error);

// The pack names of every regular file below root, or of the files a list names (one name a line,
// relative to root, '/' or '\'; blank lines and lines starting with '#' are skipped), sorted. A path
// in skip (the pack being written) is left out of a scan of the tree.
bool CollectNames(const std::string& root, const std::string& listFile, const std::string& skip,
                  std::vector<std::string>* names, std::string* error);

// Packs the files into out, written through a temporary file that is synced and renamed over it.
bool WritePack(const std::string& out, const std::string& root, const std::string& listFile,
               std::string* error);

}  // namespace packer
