// Resource costs over the built game, headless:
//   bench_resources [game folder] [rounds, 10]
// - opening "data.bin" (CResourcePack::Open: mapping it and reading its directory);
// - loading every .png/.jpg entry through CResourceManager::GetTexture, a fresh manager each round;
// - a page of text (about 2000 characters) in FONT_text: measured (GetStringWidth, WrapText) and drawn
//   (Render within a scene).
// Figures are printed, never checked.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/headless_engine.h"
#include "engine/qor.h"
#include "media/font.h"
#include "media/resource_manager.h"
#include "media/resource_pack.h"
#include "media/texture_info.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/gfx/device.h"
#include "platform/platform_config.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Runs fn n times; the mean time of one call in seconds.
template <class Fn>
double Mean(int n, Fn fn) {
  // One pair of clock readings spans all n calls, so reading the clock adds little to short ones.
  // n is the divisor and must be above zero; main keeps rounds at 1 or more. The lambdas capture
  // by reference, so what the last call wrote is left for the caller to print.
  const auto t0 = Clock::now();
  for (int i = 0; i < n; ++i) fn();
  return Seconds(t0) / n;
}

// Waits until the device has drawn everything queued so far.
void Finish() {
  plat::gfx::Device* device = nullptr;
  QorVertex* unused = nullptr;
  plat::Image img;
  // The picture is thrown away; reading it back forces the wait, since its pixels are final only
  // once the queued drawing is done.
  if (g_qor->Gfx_BeginExternal(&device, &unused)) device->ReadBackBuffer(&img);
  g_qor->Gfx_EndExternal();
}

// About 2000 characters of prose without line breaks, some beyond ASCII.
std::string Page() {
  const char* sentences[] = {
      "The quick brown fox jumps over the lazy dog. ",
      "Mirrowvale rebuilds itself one puzzle at a time, street by street and roof by roof. ",
      "Caf\xE9 owners, bakers and the old clockmaker all wait for their houses to come back. ",
      "Match three stones of a colour to clear them; bigger groups earn bonus coins! ",
      "0123456789 (brackets), [squares], {braces} & other signs: #, %, @, ~. "};
  std::string page;
  // Whole sentences are added in rotation until the size reaches 2000, so the page ends on a full
  // sentence and may run slightly over.
  for (int i = 0; page.size() < 2000; ++i) page += sentences[i % 5];
  return page;
}

void BenchPack(int rounds) {
  size_t entries = 0;
  // With the default 10 rounds this is 200 opens. The pack is built and destroyed inside the
  // lambda, so its destructor is part of the figure.
  const double open = Mean(rounds * 20, [&] {
    CResourcePack pack;
    pack.Open();
    entries = pack.EntryCount();
  });
  std::printf("CResourcePack::Open(\"data.bin\"): %.1f us (%zu entries)\n", open * 1e6, entries);
}

void BenchTextures(const std::string& folder, int rounds) {
  plat::fs::MappedFile file;
  PackDirectory dir;
  if (!file.Open(folder + CResourcePack::kFileName) || !ReadPackDirectory(file.Data(), file.Size(), &dir)) {
    std::printf("textures: data.bin does not read\n");
    return;
  }
  std::vector<std::string> names;
  uint64_t bytes = 0;
  for (const auto& [name, entry] : dir) {
    const size_t dot = name.rfind('.');
    // The match is case-sensitive and starts at the last dot: "a.b.png" gives ".png", while a name
    // without a dot gives an empty extension and is skipped.
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    if (ext != ".png" && ext != ".jpg") continue;
    names.push_back(name);
    bytes += entry.size;
  }
  double pixels = 0;
  size_t failed = 0;
  const double load = Mean(rounds, [&] {
    CResourceManager rm;
    // Reset each round, so the printed pixels and failures belong to the last round and are not
    // summed over all of them.
    pixels = 0;
    failed = 0;
    for (const std::string& name : names) {
      CTextureInfo* t = rm.GetTexture(name.c_str());
      if (!t) {
        ++failed;
        continue;
      }
      double w = 0, h = 0;
      t->GetSize(&w, &h);
      pixels += w * h;
    }
    // Waiting inside the timed part, while rm is still alive, counts the work that the loads left
    // queued on the device.
    Finish();
  });
  std::printf(
      "GetTexture of every picture in data.bin: %.2f ms for %zu pictures (%.0f KB packed, %.2f Mpixel",
      load * 1e3, names.size(), bytes / 1024.0, pixels / 1e6);
  std::printf(failed ? ", %zu failed)\n" : ")\n", failed);
}

void BenchText(int rounds) {
  CResourceManager rm;
  rm.LoadFonts();
  const CFont* font = rm.GetFont("FONT_text");
  if (!font) {
    std::printf("text: FONT_text does not load\n");
    return;
  }
  const std::string page = Page();
  std::string wrapped = page;
  font->WrapText(&wrapped, 1.0, 1200);
  size_t lines = 1;
  for (char c : wrapped) lines += c == '\n';

  const int n = rounds * 100;
  double width = 0;
  const double measure = Mean(n, [&] { width += font->GetStringWidth(page.c_str()); });
  const double wrap = Mean(n, [&] {
    // WrapText changes its string in place, so each call needs a fresh unwrapped copy; making that
    // copy is part of the figure.
    std::string s = page;
    font->WrapText(&s, 1.0, 1200);
  });
  std::printf(
      "CFont on a page of %zu characters: GetStringWidth %.1f us, WrapText to 1200 px %.1f us (%zu lines)\n",
      page.size(), measure * 1e6, wrap * 1e6, lines);

  // The scene alone, then with the page drawn; each frame waits for the device at the end of the run.
  auto frame = [&](bool text, double* renderSeconds) {
    if (!g_qor->Gfx_BeginScene()) return;
    g_qor->Gfx_Clear(0xFF000000);
    if (text) {
      const auto t0 = Clock::now();
      font->Render(40, 40, wrapped.c_str(), 0xFFFFFFFF);
      *renderSeconds += Seconds(t0);
    }
    g_qor->Gfx_EndScene();
  };
  const int frames = rounds * 5;
  double unused = 0, render = 0;
  // Three warm-up frames with the text keep first-use costs out of both runs; their Render time
  // goes into a variable that is not printed.
  for (int i = 0; i < 3; ++i) frame(true, &unused);
  Finish();
  const double empty = Mean(frames, [&] { frame(false, &unused); });
  // Drains the empty frames so that their leftover work is not charged to the run with text.
  Finish();
  const auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) frame(true, &render);
  Finish();
  const double full = Seconds(t0) / frames;
  std::printf("Render of the page: %.1f us in Render calls; a frame %.2f ms with it, %.2f ms empty\n",
              render / frames * 1e6, full * 1e3, empty * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string folder = argc > 1 ? argv[1] : MV_BUILT_GAME_DIR;
  if (folder.empty() || folder.back() != '/') folder += '/';
  // atoi gives 0 for text that is not a number, so "abc" and "-5" both end up as 1 round.
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;

  if (!StartHeadlessEngine(folder, 1366, 768)) return 1;
  int rc = 0;
  CResourcePack pack;
  if (!pack.Open()) {
    std::fprintf(stderr, "%s: no readable data.bin\n", folder.c_str());
    rc = 1;
  } else {
    // The hook is given the address of pack, so it is taken out again below while pack still
    // exists.
    InstallResourcePackHook(&pack);
    BenchPack(rounds);
    BenchTextures(folder, rounds);
    BenchText(rounds);
    InstallResourcePackHook(nullptr);
  }
  g_qor->Release();
  g_qor = nullptr;
  plat::Shutdown();
  return rc;
}
