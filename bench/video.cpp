// Video costs over the generated sample video, headless:
//   bench_video [data tree folder]
// - decode and upload per frame: frames asked for back to back, so the pass runs at the decoder
//   thread's pace (decoding and conversion to BGRA) with the upload into a texture on the UI thread;
//   the wall time of a pass per frame, the wait for the decoder and the upload alone;
// - resident memory after each of ten loops of the video (restarted from its first frame), then after
//   each of ten videos started and stopped, whole pipeline each time. It must not grow.
// Figures are printed, never checked.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/headless_engine.h"
#include "engine/qor.h"
#include "engine/video_renderer.h"
#include "platform/platform_config.h"
#include "platform/video/video_stream.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// One pass through the video; the time taken and uploaded, in milliseconds, and the frame count.
void PlayOnce(plat::video::VideoStream& s, QorTexture tex, double* takeMs, double* uploadMs, int* frames) {
  plat::video::Frame f;
  for (double t = 0; !s.EndedAt(t); t += s.FrameDuration()) {
    const auto t0 = Clock::now();
    if (!s.TakeFrameDueAt(t, &f)) continue;
    const auto t1 = Clock::now();
    CopyFrameToTexture(f, tex);
    *takeMs += Ms(t1 - t0);
    *uploadMs += Ms(Clock::now() - t1);
    ++*frames;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string tree = argc > 1 ? std::string(argv[1]) + "/" : MV_BUILT_DATA_TREE;
  const std::string path = tree + "video/pattern.avi";
  if (!StartHeadlessEngine("", 640, 480)) return 1;
  const QorTexture tex = g_qor->Texture_Create(320, 240);

  auto s = plat::video::VideoStream::Open(path, nullptr, nullptr);
  if (!s) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  std::printf("video %s: %d x %d, %.0f frames a second\n", path.c_str(), s->Width(), s->Height(), 1 / s->FrameDuration());
  double takeMs = 0, uploadMs = 0;
  int frames = 0;
  std::printf("resident memory after each loop (kB):");
  const auto start = Clock::now();
  for (int loop = 0; loop < 10; ++loop) {
    PlayOnce(*s, tex, &takeMs, &uploadMs, &frames);
    s->Restart();
    std::printf(" %ld", ResidentKb());
  }
  std::printf("\n");
  const double wallMs = Ms(Clock::now() - start);
  s.reset();
  std::printf("decode and upload per frame: %.3f ms (waiting for the decoder %.3f ms, upload %.3f ms; %d frames)\n",
              wallMs / frames, takeMs / frames, uploadMs / frames, frames);

  std::printf("resident memory after each video started and stopped (kB):");
  for (int i = 0; i < 10; ++i) {
    CTextureRenderer* r = StartVideoTexture(tex, path.c_str(), 0);
    for (int poll = 0; poll < 20; ++poll) PollVideoTexture(r);
    StopVideoTexture(r);
    delete r;
    std::printf(" %ld", ResidentKb());
  }
  std::printf("\ndecoder threads left: %d\n", plat::video::LiveDecoderThreads());

  g_qor->Texture_Free(tex);
  g_qor->System_Shutdown();
  g_qor->Release();
  plat::Shutdown();
  return 0;
}
