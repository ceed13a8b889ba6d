/*
 * Runs a real sound manager by hand: files go from the data tree into the fake engine's memory,
 * the mixer renders only when Pump asks, and time moves only when Frame advances the clock. Music
 * has a thread of its own, so Frame also waits in real time until that thread has caught up. The
 * platform must be initialised before InitManager, and TearDown undoes things in reverse, the
 * manager first.
 */
#include "sound_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_buffer.h"

namespace mvtest {

std::string DataTreeDir() {
  namespace fs = std::filesystem;
  // The variable wins only if its tree exists; otherwise the path is worked out from the running
  // program, two levels up.
  if (const char* game = std::getenv("MV_GAME_DIR")) {
    const fs::path p = fs::path(game) / ".." / "data" / "tree";
    if (fs::is_directory(p)) return p.lexically_normal().string() + "/";
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);  // build/tests/media_tests
  const fs::path p = exe.parent_path().parent_path() / "data" / "tree";
  return p.string() + "/";
}

std::string TreeFile(const std::string& name) {
  std::string rel = name;
  for (char& c : rel)
    if (c == '\\') c = '/';
  // A file that can't be opened yields no characters, so the result is an empty string, which
  // AddTreeFile reports as missing.
  std::ifstream in(DataTreeDir() + rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// The checksum Ogg uses: highest bit first, starting from 0 and with no final inversion, so a
// common zlib-style CRC-32 would not match.
uint32_t OggCrc(const std::string& page) {
  uint32_t crc = 0;
  for (unsigned char c : page) {
    crc ^= uint32_t(c) << 24;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

}  // namespace

std::string WithChannelCount(std::string ogg, int channels) {
  // The first page holds the identification packet alone: 27 header bytes, the lacing table, then
  // 0x01 "vorbis", a 4-byte version and the channel count.
  if (ogg.size() < 64 || ogg.compare(0, 4, "OggS") != 0) return {};
  const size_t segments = static_cast<unsigned char>(ogg[26]);
  size_t body = 0;
  for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(ogg[27 + i]);
  const size_t pageLen = 27 + segments + body;
  // The count follows 1 + 6 + 4 = 11 bytes of the packet; with one lacing entry that is offset 27
  // + 1 + 11 = 39.
  ogg[27 + segments + 11] = static_cast<char>(channels);
  // The checksum is defined over the page with its own four bytes at zero, so they are cleared
  // first and then filled, lowest byte first.
  for (int i = 22; i < 26; ++i) ogg[size_t(i)] = 0;
  const uint32_t crc = OggCrc(ogg.substr(0, pageLen));
  for (int i = 0; i < 4; ++i) ogg[size_t(22 + i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return ogg;
}

void SoundTest::SetUp() {
  // The last argument 0 keeps a driver that is already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  config.headless = true;
  config.clock = &clock;
  config.audioWithoutDevice = withoutDevice;
  ASSERT_TRUE(plat::Initialise(config)) << plat::LastError();
  services.Install(g_resourceManager, &resources);
  // Reads the member at each call, so a test can change the volumes after Init.
  manager.SetVolumeSource([this] { return volumes; });
}

void SoundTest::TearDown() {
  manager.Shutdown();
  services.Restore();
  plat::Shutdown();
}

void SoundTest::AddTreeFile(const std::string& name) {
  const std::string bytes = TreeFile(name);
  ASSERT_FALSE(bytes.empty()) << name << " is not in " << DataTreeDir() << " (build the mv_data_tree target)";
  engine.files[name] = bytes;
}

void SoundTest::AddMusicOfMode(int mode) {
  for (const std::string& name : MusicFilesOfMode(mode)) AddTreeFile(name);
}

void SoundTest::InitManager() { ASSERT_TRUE(manager.Init()); }

std::vector<int16_t> SoundTest::Pump(int frames) {
  std::vector<int16_t> out(size_t(frames) * 2);
  manager.GetMixer()->Render(out.data(), frames);
  return out;
}

// Returns true at once when no thread is left to count passes, and false only after five seconds
// without enough of them.
bool SoundTest::WaitPasses(uint32_t n) {
  const uint32_t start = Status().threadPasses;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const MusicStatus s = Status();
    // A thread that has finished makes no more passes.
    if (s.threadPasses >= start + n || !s.threadExists || s.state == kMusicStopped) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void SoundTest::Frame(uint32_t ms) {
  clock.Advance(ms);
  manager.Update(ms / 1000.0);
  // A pass may already be under way when Update returns; waiting for two ensures that one whole
  // pass has seen the frame.
  WaitPasses(2);
  // A thread that has finished its fade-out is only reaped once it has returned: give it the time.
  if (Status().state == kMusicStopped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

int32_t SoundTest::MusicVolume() const { return manager.MusicBuffer()->GetVolume(); }

}  // namespace mvtest
