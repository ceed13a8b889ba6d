#pragma once
// Zip packs: archives stored with every byte XOR-ed with one key byte, read through minizip.
#include <cstdint>
#include <string>

// The scramble of a zip pack on disk (the same kind as that of the packed resource file).
constexpr uint8_t kZipPackKey = 0x3C;

// True when the file at this path opens as a scrambled zip archive (it is closed again at once).
bool ZipPackOpens(const std::string& path);
