// Test-opening a zip pack: minizip reads the archive through file functions that de-scramble every byte.
#include <unzip.h>

#include <cstdio>

#include "engine/resource_zip.h"

namespace {

// The mode also carries flags such as "existing", so only the read/write bits are compared. A
// request for anything but plain reading gives null, which minizip takes as a failed open.
voidpf ZipOpen(voidpf, const void* filename, int mode) {
  if (!filename || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return std::fopen(static_cast<const char*>(filename), "rbe");
}

uLong ZipRead(voidpf, voidpf stream, void* buf, uLong size) {
  const size_t n = std::fread(buf, 1, size, static_cast<std::FILE*>(stream));
  unsigned char* p = static_cast<unsigned char*>(buf);
  // Each byte is XORed with the same key whatever its offset, so minizip can seek anywhere and
  // still read correct data. Only the n bytes that arrived are changed, since the rest of buf was
  // not filled by this read.
  for (size_t i = 0; i < n; ++i) p[i] ^= kZipPackKey;
  return static_cast<uLong>(n);
}

uLong ZipWrite(voidpf, voidpf, const void*, uLong) { return 0; }  // packs are only read

ZPOS64_T ZipTell(voidpf, voidpf stream) {
  // A failed ftello becomes all one bits, the value minizip checks for as an error.
  const off_t pos = ::ftello(static_cast<std::FILE*>(stream));
  return pos < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(pos);
}

long ZipSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  int whence = SEEK_SET;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    whence = SEEK_CUR;
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    whence = SEEK_END;
  else if (origin != ZLIB_FILEFUNC_SEEK_SET)
    return -1;
  return ::fseeko(static_cast<std::FILE*>(stream), static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

int ZipClose(voidpf, voidpf stream) { return std::fclose(static_cast<std::FILE*>(stream)); }

int ZipError(voidpf, voidpf stream) { return std::ferror(static_cast<std::FILE*>(stream)); }

}  // namespace

// Opening makes minizip look for the zip's central directory through these functions, so a file
// without one fails here. The archive is closed again at once, and no entry or password is tried.
bool ZipPackOpens(const std::string& path) {
  zlib_filefunc64_def funcs = {};
  funcs.zopen64_file = ZipOpen;
  funcs.zread_file = ZipRead;
  funcs.zwrite_file = ZipWrite;
  funcs.ztell64_file = ZipTell;
  funcs.zseek64_file = ZipSeek;
  funcs.zclose_file = ZipClose;
  funcs.zerror_file = ZipError;
  unzFile zip = unzOpen2_64(path.c_str(), &funcs);
  if (!zip) return false;
  unzClose(zip);
  return true;
}
