// Sound costs over the generated sample data, headless:
//   bench_sound [data tree folder] [seconds of music, 4]
// - decoding an effect from Ogg Vorbis (the sound manager's first-use cost), short and long;
// - the mixer's cost for one device block while the music buffer plays (Mixer::Render alone);
// - CPU share of the music thread, of SDL's audio thread (which runs the mixer) and of the whole
//   process while the menu music streams for a few seconds, from the threads' own tick counts;
// - the engine's own sound layer with 16 effect channels, a tracker module and a stream playing: its
//   mixer's CPU share on SDL's audio thread, and its cost per block pumped by hand.
// Figures are printed, never checked. SDL_AUDIODRIVER defaults to "dummy", which pulls blocks at the
// device's pace without a sound card.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/qor.h"
#include "engine/qor_impl.h"
#include "media/resource_manager.h"
#include "media/sound_manager.h"
#include "platform/audio/channel_mixer.h"
#include "platform/audio/mixer.h"
#include "platform/audio/ogg_decode.h"
#include "platform/audio/sound_buffer.h"
#include "platform/platform_config.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<int> Threads() {
  std::set<int> ids;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ids.insert(std::atoi(e->d_name));
    closedir(d);
  }
  return ids;
}

// User + system time of one thread of this process, in seconds.
double ThreadCpu(int tid) {
  const std::string stat = ReadFile("/proc/self/task/" + std::to_string(tid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  // Fields after the name: state is field 3; utime and stime are fields 14 and 15.
  std::vector<std::string> fields;
  size_t at = close + 2;
  while (at < stat.size() && fields.size() < 13) {
    const size_t sp = stat.find(' ', at);
    fields.push_back(stat.substr(at, sp - at));
    at = sp == std::string::npos ? stat.size() : sp + 1;
  }
  if (fields.size() < 13) return 0;
  const double ticks = double(sysconf(_SC_CLK_TCK));
  return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / ticks;
}

double ProcessCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double SumCpu(const std::set<int>& ids) {
  double s = 0;
  for (int id : ids) s += ThreadCpu(id);
  return s;
}

std::set<int> NewThreads(const std::set<int>& before) {
  std::set<int> out;
  for (int id : Threads())
    if (!before.count(id)) out.insert(id);
  return out;
}

void DecodeFigures(const std::string& tree) {
  for (const char* name : {"sound/mouse_click.ogg", "sound/LevelCompleteFanfares.ogg", "music/menu.ogg"}) {
    const std::string ogg = ReadFile(tree + name);
    if (ogg.empty()) {
      std::printf("decode %-34s missing\n", name);
      continue;
    }
    plat::audio::DecodedPcm pcm;
    const int rounds = ogg.size() > 100000 ? 5 : 50;
    const auto t0 = Clock::now();
    bool ok = true;
    for (int i = 0; i < rounds; ++i) ok = plat::audio::DecodeOggEffect(reinterpret_cast<const uint8_t*>(ogg.data()), uint32_t(ogg.size()), &pcm) && ok;
    const double s = Seconds(t0) / rounds;
    const double audio = pcm.channels && pcm.rate ? double(pcm.bytes.size()) / (2.0 * pcm.channels * pcm.rate) : 0;
    std::printf("decode %-34s %7zu bytes -> %.2f s of %d ch %d Hz: %8.3f ms (%.0fx real time)%s\n", name, ogg.size(),
                audio, pcm.channels, pcm.rate, s * 1e3, s > 0 ? audio / s : 0.0, ok ? "" : " FAILED");
  }
}

// Without a device: the bench pumps a mixer itself, one 1024-frame block at a time, for ten seconds of
// output; the seconds one block takes.
template <class AnyMixer>
double BlockSeconds(AnyMixer& mixer) {
  std::vector<int16_t> block(2 * 1024);
  const int blocks = 431;
  const auto t0 = Clock::now();
  for (int i = 0; i < blocks; ++i) mixer.Render(block.data(), 1024);
  return Seconds(t0) / blocks;
}

void MixerFigure(CSoundManager& manager) {
  plat::audio::Mixer* mixer = manager.GetMixer();
  if (!mixer) return;
  const double s = BlockSeconds(*mixer);
  std::printf("mixer: %.1f us per 1024-frame block with the music voice playing (%.3f%% of real time)\n",
              s * 1e6, s / (1024.0 / 44100.0) * 100);
}

// Starts the engine with its sound layer and plays 16 looped effect channels at spread pitches, the
// test module and a looped stream. False when the engine or the files are not there.
bool StartLayer(const std::string& tree) {
  g_qor->System_SetStateBool(QOR_WINDOWED, true);
  g_qor->System_SetStateBool(QOR_SHOWSPLASH, false);
  g_qor->System_SetStateBool(QOR_USESOUND, true);
  g_qor->System_SetStateInt(QOR_SCREENWIDTH, 320);
  g_qor->System_SetStateInt(QOR_SCREENHEIGHT, 240);
  if (!g_qor->System_Initiate()) return false;
  const std::string chime = ReadFile(tree + "sound/layer/chime.ogg");
  const std::string tune = ReadFile(tree + "sound/layer/tune.mod");
  const QorEffect fx = g_qor->Effect_Load(chime.data(), uint32_t(chime.size()));
  const QorMusic music = g_qor->Music_Load(tune.data(), uint32_t(tune.size()));
  const QorStream stream = g_qor->Stream_Load(chime.data(), uint32_t(chime.size()));
  if (!fx || !music || !stream) return false;
  for (int i = 0; i < 16; ++i) g_qor->Effect_PlayEx(fx, 50, i * 12 - 90, 0.8f + 0.05f * float(i), true);
  g_qor->Music_Play(music, true, 100, 0, 0);
  g_qor->Stream_Play(stream, true, 100);
  return true;
}

void LayerFigures(const std::string& tree, plat::PlatformConfig c, double seconds) {
  // On SDL's audio thread, at the device's pace.
  plat::Shutdown();
  c.audioWithoutDevice = false;
  plat::Initialise(c);
  const std::set<int> before = Threads();
  if (!StartLayer(tree)) {
    std::printf("sound layer: could not start (%s)\n", g_qor->System_GetErrorMessage());
    g_qor->System_Shutdown();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::set<int> audio;  // SDL's audio threads only, not the renderer's that the window brought
  for (int id : NewThreads(before))
    if (ReadFile("/proc/self/task/" + std::to_string(id) + "/comm").rfind("SDLAudio", 0) == 0) audio.insert(id);
  const double audio0 = SumCpu(audio);
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double wall = Seconds(t0);
  const int channels = Qor_Impl::Instance()->SoundMixer()->ChannelCount();
  std::printf("sound layer, %d channels (16 effects, a module, a stream) for %.1f s: audio thread (mixer) %.2f%% of a core "
              "(%zu audio threads seen)\n",
              channels, wall, (SumCpu(audio) - audio0) / wall * 100, audio.size());
  g_qor->System_Shutdown();

  // The same mix pumped by hand: the cost of one 1024-frame block.
  plat::Shutdown();
  c.audioWithoutDevice = true;
  plat::Initialise(c);
  if (!StartLayer(tree)) return;
  plat::audio::ChannelMixer* mixer = Qor_Impl::Instance()->SoundMixer();
  const double s = BlockSeconds(*mixer);
  std::printf("sound layer mixer: %.1f us per 1024-frame block with the same mix (%.3f%% of real time)\n",
              s * 1e6, s / (1024.0 / mixer->OutputRate()) * 100);
  g_qor->System_Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string tree = argc > 1 ? argv[1] : MV_BUILT_DATA_TREE;
  if (!tree.empty() && tree.back() != '/') tree += '/';
  const double musicSeconds = argc > 2 ? std::atof(argv[2]) : 4.0;

  DecodeFigures(tree);

  plat::PlatformConfig c;
  c.headless = true;
  c.programFolder = tree;
  if (!plat::Initialise(c)) {
    std::fprintf(stderr, "platform: %s\n", plat::LastError().c_str());
    return 1;
  }
  g_qor = QorCreate(QOR_VERSION);
  CResourceManager resources;
  g_resourceManager = &resources;
  int rc = 0;
  {
    const std::set<int> beforeInit = Threads();
    CSoundManager manager;
    manager.SetVolumeSource([] { return SoundVolumes{100, 100}; });
    if (!manager.Init()) {
      std::fprintf(stderr, "no audio device (SDL_AUDIODRIVER=%s)\n", std::getenv("SDL_AUDIODRIVER"));
      rc = 1;
    } else {
      const std::set<int> audio = NewThreads(beforeInit);
      const std::set<int> beforeMusic = Threads();
      manager.SetMusic(1, 1500);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::set<int> music = NewThreads(beforeMusic);
      const double music0 = SumCpu(music), audio0 = SumCpu(audio), process0 = ProcessCpu();
      const auto t0 = Clock::now();
      while (Seconds(t0) < musicSeconds) {  // a frame loop that does nothing else
        manager.Update(0.016);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
      }
      const double wall = Seconds(t0);
      const double musicCpu = SumCpu(music) - music0, audioCpu = SumCpu(audio) - audio0;
      const double processCpu = ProcessCpu() - process0;
      std::printf("music playing %.1f s (state %d, %s): music thread %.2f%% of a core, audio thread (mixer) %.2f%%, "
                  "whole process %.2f%% (%zu music, %zu audio threads seen; tick resolution %ld/s)\n",
                  wall, manager.GetMusicStatus().state, manager.GetMusicStatus().playingTrack.c_str(),
                  musicCpu / wall * 100, audioCpu / wall * 100, processCpu / wall * 100, music.size(), audio.size(),
                  sysconf(_SC_CLK_TCK));
      const auto s0 = Clock::now();
      manager.Shutdown();
      std::printf("shutdown with music playing (thread joined, device closed): %.2f ms\n", Seconds(s0) * 1e3);
    }
  }
  {
    // The mixer alone, pumped by hand with the music buffer streaming.
    plat::Shutdown();
    c.audioWithoutDevice = true;
    plat::Initialise(c);
    CSoundManager manager;
    manager.SetVolumeSource([] { return SoundVolumes{100, 100}; });
    if (manager.Init()) {
      manager.SetMusic(1, 1500);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      MixerFigure(manager);
    }
  }
  LayerFigures(tree, c, musicSeconds);
  g_resourceManager = nullptr;
  g_qor->Release();
  g_qor = nullptr;
  plat::Shutdown();
  return rc;
}
