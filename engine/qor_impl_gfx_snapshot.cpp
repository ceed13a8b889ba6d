// Screenshots of the back buffer as BMP files.
#include <cstdio>

#include "engine/qor_impl.h"
#include "platform/fs.h"
#include "platform/image/decode.h"

void Qor_Impl::System_Snapshot(const char* filename) {
  if (!device_) return;
  std::string path;
  if (filename && *filename) {
    path = filename;
  } else {
    int count = 0;
    for (const char* name = Resource_EnumFiles("shot???.bmp"); name; name = Resource_EnumFiles(nullptr)) ++count;
    // Numbered after the shots there are; a gap in the numbers must not overwrite a later shot.
    char name[32];
    for (int n = count;; ++n) {
      std::snprintf(name, sizeof name, "shot%03d.bmp", n);
      path = Resource_MakePath(name);
      if (!plat::fs::ResolveNoCase(path) || n >= 99999) break;
    }
  }
  plat::Image img;
  if (!device_->ReadBackBuffer(&img)) return;
  // The back buffer has no alpha of its own: what a clear or a blend left there is not transparency.
  for (uint32_t& p : img.argb) p |= 0xFF000000u;
  plat::image::WriteBmp(path, img);
}
