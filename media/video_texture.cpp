/*
 * Ties one video renderer to a picture's texture: Open replaces the video, Update polls it, and
 * Stop or destruction ends it.
 */
#include "media/video_texture.h"

#include <string>

#include "engine/qor.h"
#include "engine/video_renderer.h"
#include "media/texture_info.h"

CVideoTexture::CVideoTexture() = default;

CVideoTexture::~CVideoTexture() { Stop(); }

void CVideoTexture::Open(CTextureInfo* picture, const char* file, int loopTime) {
  // The old video is stopped before its renderer is freed and another texture is taken.
  Stop();
  renderer_.reset();
  texture_ = picture ? picture->texture : 0;
  if (texture_ && file && *file && g_qor) {
    const std::string path = g_qor->Resource_MakePath(file);
    renderer_.reset(StartVideoTexture(texture_, path.c_str(), loopTime));
  }
  playing_ = true;
}

void CVideoTexture::Update() {
  if (playing_ && renderer_) PollVideoTexture(renderer_.get());
}

void CVideoTexture::Stop() {
  if (renderer_) StopVideoTexture(renderer_.get());
}
