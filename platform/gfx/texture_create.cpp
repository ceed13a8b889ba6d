// Making textures: surface size, the shadow of lockable formats, and the upload of each format
// (16-bit packed formats as they are, DXT compressed where offered, else decompressed).
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gfx/device_gl.h"
#include "platform/image/readers.h"
#include "platform/platform_config.h"

namespace plat::gfx {

// Level 0 with its row pitch, and optionally more stored levels packed after it (as decoded).
struct Device::TexSource {
  int w = 0, h = 0;
  TexFormat format = TexFormat::A8R8G8B8;
  const uint8_t* data = nullptr;   // null: transparent black
  size_t pitch = 0;                // level 0 row bytes (uncompressed)
  const uint8_t* chain = nullptr;  // every stored level packed, level 0 first (tight rows)
  int storedLevels = 1;
};

namespace {

// Smallest power of two not below v: 100 gives 128 and 64 stays 64. Zero or a negative side gives
// 1, so MakeTexture has to test the image's own sides as well as the surface's.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Levels down to 1x1, counted along the longer side: 256x64 halves eight times, which makes 9.
int FullChain(int w, int h) {
  int n = 1;
  for (int s = std::max(w, h); s > 1; s >>= 1) ++n;
  return n;
}

bool IsDxt(TexFormat f) { return f == TexFormat::DXT1 || f == TexFormat::DXT3 || f == TexFormat::DXT5; }
bool IsArgb32(TexFormat f) { return f == TexFormat::A8R8G8B8 || f == TexFormat::X8R8G8B8; }

struct GlPacked {
  GLint internal;
  GLenum format, type;
};

// X1R5G5B5 shares the entry of A1R5G5B5, so its unused top bit arrives as alpha; the swizzle set
// in MakeTexture hides it. The default serves the two 32-bit formats, as DXT takes other branches.
GlPacked PackedFormat(TexFormat f) {
  switch (f) {
    case TexFormat::R5G6B5:
      return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case TexFormat::X1R5G5B5:
    case TexFormat::A1R5G5B5:
      return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case TexFormat::A4R4G4B4:
      return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    default:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
  }
}

GLenum CompressedFormat(TexFormat f) {
  return f == TexFormat::DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
         : f == TexFormat::DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

// w x h texels of `bpp` bytes from rows of `pitch` into a zeroed sw x sh surface.
void CopyPadded(const uint8_t* src, size_t pitch, int w, int h, int bpp, int sw, uint8_t* dst) {
  // The picture lands in the top-left corner and the gap keeps its zeros. With w 100, sw 128 and 4
  // bytes a texel, 400 bytes are copied to every 512.
  const size_t row = static_cast<size_t>(w) * bpp, dstPitch = static_cast<size_t>(sw) * bpp;
  for (int y = 0; y < h; ++y) std::memcpy(dst + y * dstPitch, src + y * pitch, row);
}

}  // namespace

std::unique_ptr<Texture> Device::CreateTexture(int w, int h, TexFormat format, int levels, const void* data,
                                               int pitchBytes) {
  TexSource src;
  src.w = w;
  src.h = h;
  src.format = format;
  src.data = static_cast<const uint8_t*>(data);
  // DXT data is stored in blocks and has no texel rows, so its tight pitch is 0 and any pitch that
  // is not negative passes.
  const size_t tight = IsDxt(format) ? 0 : image::LevelBytes(format, w, 1);
  if (pitchBytes < 0 || (pitchBytes > 0 && static_cast<size_t>(pitchBytes) < tight)) {
    gl_->lastError = "texture row pitch is shorter than a row";
    return nullptr;
  }
  src.pitch = pitchBytes > 0 ? static_cast<size_t>(pitchBytes) : tight;
  return MakeTexture(src, levels);
}

std::unique_ptr<Texture> Device::CreateTexture(const image::DecodedImage& img, int levels) {
  TexSource src;
  src.w = img.w;
  src.h = img.h;
  src.format = img.format;
  src.data = img.bytes.data();
  src.pitch = IsDxt(img.format) ? 0 : image::LevelBytes(img.format, img.w, 1);
  // Use as many stored levels as the bytes really hold.
  size_t total = 0;
  int stored = 0;
  // Stops at the first level that does not fit whole, so a picture cut short in its small levels
  // still loads with the ones before them.
  for (int i = 0; i < std::max(img.levels, 1); ++i) {
    const size_t n =
        image::LevelBytes(img.format, image::detail::MipSide(img.w, i), image::detail::MipSide(img.h, i));
    if (total + n > img.bytes.size()) break;
    total += n;
    ++stored;
  }
  if (stored == 0) {
    gl_->lastError = "image holds fewer bytes than its size needs";
    return nullptr;
  }
  src.chain = img.bytes.data();
  src.storedLevels = stored;
  return MakeTexture(src, levels);
}

std::unique_ptr<Texture> Device::MakeTexture(const TexSource& src, int levels) {
  Gl& gl = *gl_;
  const GlFunctions& f = gl.f;
  auto fail = [&](const std::string& why) {
    gl.lastError = why;
    return nullptr;
  };
  if (!gl.MakeCurrent()) return fail("the window is gone");
  GLint maxSide = 0;
  f.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  maxSide = std::min<GLint>(maxSide, image::kMaxImageSide);
  const bool pow2 = Config().textureSurfacesPow2;
  const int sw = pow2 ? NextPow2(src.w) : src.w, sh = pow2 ? NextPow2(src.h) : src.h;
  if (src.w < 1 || src.h < 1 || sw > maxSide || sh > maxSide)
    return fail("texture size " + std::to_string(src.w) + "x" + std::to_string(src.h) + " is not possible");
  const bool padded = sw != src.w || sh != src.h;
  const int full = FullChain(sw, sh);
  // Zero or less asks for the full chain; a larger request is cut to it, as GL has no level below
  // 1x1.
  int lv = levels <= 0 ? full : std::min(levels, full);
  // Stored levels are halvings of the image, so they fit the surface only when it has the same
  // size. They must also cover every level wanted, since stored and generated levels are not
  // mixed.
  const bool useStored = src.chain && !padded && src.storedLevels >= lv;

  std::unique_ptr<Texture> t(new Texture());
  t->imageW_ = src.w;
  t->imageH_ = src.h;
  t->surfaceW_ = sw;
  t->surfaceH_ = sh;
  t->format_ = src.format;

  // Drops errors left by earlier calls, so that the check at the end judges this upload alone.
  gl.ClearErrors();
  f.GenTextures(1, &t->name_);
  gl.BindForUpload(t->name_);
  // The unused bits of X formats can hold anything; reading alpha as one keeps such textures
  // opaque.
  if (src.format == TexFormat::X8R8G8B8 || src.format == TexFormat::X1R5G5B5)
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  bool generate = lv > 1 && !useStored;
  try {
    // A padded DXT texture takes the next branch even where S3TC is offered, because the padding
    // is done on decompressed texels.
    if (IsDxt(src.format) && gl.s3tc && !padded) {
      // Compressed mip levels cannot be generated: keep the stored ones only.
      if (!src.chain || src.storedLevels < lv) lv = src.chain ? std::min(lv, src.storedLevels) : 1;
      generate = false;
      const uint8_t* p = src.chain ? src.chain : src.data;
      std::vector<uint8_t> zeros;
      // Zeros for level 0 are enough: without a chain, lv was just set to 1.
      if (!p) {
        zeros.resize(image::LevelBytes(src.format, sw, sh));
        p = zeros.data();
      }
      for (int i = 0; i < lv; ++i) {
        const int w = image::detail::MipSide(sw, i), h = image::detail::MipSide(sh, i);
        const size_t n = image::LevelBytes(src.format, w, h);
        f.CompressedTexImage2D(GL_TEXTURE_2D, i, CompressedFormat(src.format), w, h, 0,
                               static_cast<GLsizei>(n), p);
        p += n;
      }
    } else if (IsDxt(src.format)) {
      image::DecodedImage in, out;
      in.w = src.w;
      in.h = src.h;
      in.format = src.format;
      // Further levels are decompressed only if they will be uploaded; otherwise level 0 is enough
      // and GL generates the rest.
      in.levels = useStored ? lv : 1;
      const uint8_t* p = src.chain ? src.chain : src.data;
      size_t n = 0;
      for (int i = 0; i < in.levels; ++i)
        n +=
            image::LevelBytes(src.format, image::detail::MipSide(src.w, i), image::detail::MipSide(src.h, i));
      if (p)
        in.bytes.assign(p, p + n);
      else
        in.bytes.assign(n, 0);
      if (!image::detail::ConvertToArgb(in, &out)) {
        // device_ is still null, so the destructor would leave the GL name alive; Forget deletes
        // it.
        Forget(t.get());
        return fail("cannot decompress the texture");
      }
      std::vector<uint8_t> level0(static_cast<size_t>(sw) * sh * 4, 0);
      CopyPadded(out.bytes.data(), static_cast<size_t>(src.w) * 4, src.w, src.h, 4, sw, level0.data());
      f.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   level0.data());
      // Skips the decompressed level 0. The loop runs only with stored levels, where surface and
      // image sizes agree, so the offsets match.
      const uint8_t* q = out.bytes.data() + image::LevelBytes(TexFormat::A8R8G8B8, src.w, src.h);
      for (int i = 1; useStored && i < lv; ++i) {
        const int w = image::detail::MipSide(sw, i), h = image::detail::MipSide(sh, i);
        f.TexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, q);
        q += image::LevelBytes(TexFormat::A8R8G8B8, w, h);
      }
    } else {
      const int bpp = IsArgb32(src.format) ? 4 : 2;
      const GlPacked gf = PackedFormat(src.format);
      // Lockable formats keep level 0 as their shadow; the others only need it for the upload.
      std::vector<uint8_t> packed;
      uint8_t* level0 = nullptr;
      if (IsArgb32(src.format)) {
        // Assigned zeros serve as the padding and as the whole content when no data is given. The
        // upload below reads straight from the shadow, so GL and the shadow start out equal.
        t->shadow_.assign(static_cast<size_t>(sw) * sh, 0u);
        level0 = reinterpret_cast<uint8_t*>(t->shadow_.data());
      } else {
        packed.assign(static_cast<size_t>(sw) * sh * bpp, 0);
        level0 = packed.data();
      }
      if (src.data) CopyPadded(src.data, src.pitch, src.w, src.h, bpp, sw, level0);
      f.TexImage2D(GL_TEXTURE_2D, 0, gf.internal, sw, sh, 0, gf.format, gf.type, level0);
      // The chain repeats level 0, which was already uploaded from src.data, so the walk starts
      // one level in.
      const uint8_t* q = useStored ? src.chain + image::LevelBytes(src.format, src.w, src.h) : nullptr;
      for (int i = 1; useStored && i < lv; ++i) {
        const int w = image::detail::MipSide(sw, i), h = image::detail::MipSide(sh, i);
        f.TexImage2D(GL_TEXTURE_2D, i, gf.internal, w, h, 0, gf.format, gf.type, q);
        q += image::LevelBytes(src.format, w, h);
      }
    }
  } catch (const std::bad_alloc&) {
    Forget(t.get());
    return fail("out of memory for a texture");
  }
  t->levels_ = lv;
  f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // GL must not expect levels that were not supplied: a DXT chain cut to 4 ends at level 3, and
  // without this limit mipmapped sampling would find the texture incomplete.
  f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, lv - 1);
  // Runs after the level limit is set, because GL generates only up to that level.
  if (generate) f.GenerateMipmap(GL_TEXTURE_2D);
  const GLenum err = f.GetError();
  if (err != GL_NO_ERROR) {
    Forget(t.get());
    return fail("cannot upload the texture (GL error " + std::to_string(err) + ")");
  }
  // The texture joins the device only once nothing can fail on the GL side. The list size before
  // the push is the index it will get, which Forget relies on.
  t->device_ = this;
  t->registry_ = textures_.size();
  textures_.push_back(t.get());
  return t;
}

}  // namespace plat::gfx
