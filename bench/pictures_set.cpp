// Loading and drawing a large picture set (500 elements of every drawn kind) through the widget window
// and the render list, headless, over the generated sample data.
//   bench_pictures_set [data tree folder] [frames, 300]
// Prints the time to load the file (the first time, with its pictures, and again from the cache), the
// time of one update of the set, the time the set takes to draw a frame and the whole frame's time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/headless_engine.h"
#include "engine/qor.h"
#include "gui/deferred_delete.h"
#include "gui/pictures_set.h"
#include "gui/widget_manager.h"
#include "media/render_list.h"
#include "media/resource_manager.h"
#include "media/string_table.h"
#include "platform/platform_config.h"

namespace {

// Serves both as the number of elements written and as the least the loaded set must hold before
// anything is timed.
constexpr int kElements = 500;

// Wall time on a clock that never steps back, so waiting inside the driver counts here, unlike
// with ThreadSeconds.
double Ms(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// 500 elements over the test screen's pictures: pictures (some animated), buttons, texts, check boxes,
// sliders, sequences, touch areas and markers, spread over the screen.
std::string MakeSet() {
  std::string x = "<ElementsList fadein=\"0\" fadeout=\"0\">\n";
  const char* pictures[] = {"test\\star.png", "test\\dot.png", "test\\exclude.png", "test\\seq_1.png"};
  char line[512];
  for (int i = 0; i < kElements; ++i) {
    // 97 shares no factor with 1300, nor 53 with 700, so no two of the 500 elements get the same x
    // or the same y. Element 14 lands at 1358 % 1300 = 58 and 742 % 700 = 42.
    const int px = (i * 97) % 1300, py = (i * 53) % 700, id = i + 1;
    // Each ten elements hold four textures, two buttons, a text, a check box and a sequence; the
    // tenth alternates between slider (i = 9, 29) and touch area (i = 19, 39). Over 500 that makes
    // 200, 100, 50, 50, 50, 25 and 25.
    const int kind = i % 10;
    if (kind < 4) {
      std::snprintf(line, sizeof line, "<Texture id=\"%d\" fname=\"%s\" x=\"%d\" y=\"%d\"%s/>\n", id, pictures[i % 4], px,
                    py, i % 3 == 0 ? " rotating=\"3\" period_x=\"2\" a_x=\"10\"" : "");
    } else if (kind < 6) {
      std::snprintf(line, sizeof line,
                    "<Button id=\"%d\" fname=\"test\\button_play.png\" glow=\"test\\button_glow.png\" x=\"%d\" y=\"%d\" "
                    "scale=\"0.5\"/>\n",
                    id, px, py);
    } else if (kind == 6) {
      std::snprintf(line, sizeof line,
                    "<Text id=\"%d\" font=\"FONT_text\" txt=\"Element %d of the large set\" x=\"%d\" y=\"%d\"/>\n", id, id,
                    px, py);
    } else if (kind == 7) {
      std::snprintf(line, sizeof line,
                    "<Checkbox id=\"%d\" fname=\"test\\check_on.png\" fname_off=\"test\\check_off.png\" x=\"%d\" "
                    "y=\"%d\"/>\n",
                    id, px, py);
    } else if (kind == 8) {
      // The doubled percent sign leaves a literal %d in the file name written to the XML; only id,
      // x, y are filled in here.
      std::snprintf(line, sizeof line, "<Sequence id=\"%d\" fname=\"test\\seq_%%d.png\" x=\"%d\" y=\"%d\" fps=\"8\"/>\n",
                    id, px, py);
    } else if (i % 20 == 9) {
      std::snprintf(line, sizeof line,
                    "<Slider id=\"%d\" bar=\"test\\slider_bar.png\" slider=\"test\\slider_knob.png\" x=\"%d\" y=\"%d\"/>\n",
                    id, px, py);
    } else {
      std::snprintf(line, sizeof line, "<Touch id=\"%d\" x=\"%d\" y=\"%d\" width=\"50\" height=\"50\"/>\n", id, px, py);
    }
    x += line;
  }
  return x + "</ElementsList>\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string tree = argc > 1 ? argv[1] : MV_BUILT_DATA_TREE;
  if (!tree.empty() && tree.back() != '/') tree += '/';
  // Text that is not a number gives 0 and is raised to 1, so the divisions by frames below stay
  // defined.
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
  // The process id keeps runs going on at the same time from overwriting each other's file.
  const std::string file = "/tmp/mv_bench_pictures_set_" + std::to_string(::getpid()) + ".xml";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load reads it.
  std::ofstream(file) << MakeSet();
  if (!StartHeadlessEngine(tree, 1366, 768)) {
    std::fprintf(stderr, "bench_pictures_set: the engine did not start over %s\n", tree.c_str());
    return 1;
  }
  int rc = 0;
  {
    // These objects live in an inner block and are destroyed in reverse order at its end, the
    // widget manager first, while the engine still runs.
    CRenderList renderList;
    g_renderList = &renderList;
    CStringTable strings;
    g_stringTable = &strings;
    strings.Load();
    CResourceManager resources;
    g_resourceManager = &resources;
    resources.LoadFonts();
    CWidgetManager manager;
    g_widgetManager = &manager;
    manager.SetMainWindow(std::make_unique<CWidgetMainWnd>());

    auto t0 = std::chrono::steady_clock::now();
    auto set = std::make_unique<CPicturesSet>();
    const bool ok = set->Load(file.c_str());
    const double cold = Ms(t0);
    const int reloads = 20;
    t0 = std::chrono::steady_clock::now();
    // The first set stays alive throughout, and each pass also counts the construction and
    // destruction of its own set.
    for (int i = 0; i < reloads; ++i) {
      CPicturesSet again;
      again.Load(file.c_str());
    }
    const double warm = Ms(t0) / reloads;
    if (!ok || set->ElementCount() < kElements) {
      std::fprintf(stderr, "bench_pictures_set: the set did not load (%zu elements); is %s the data tree?\n",
                   set->ElementCount(), tree.c_str());
      rc = 1;
    } else {
      set->FadeIn(0);
      t0 = std::chrono::steady_clock::now();
      // A fixed step makes the work independent of real speed: 300 frames advance the set by five
      // seconds.
      for (int i = 0; i < frames; ++i) set->Update(1 / 60.0f, true);
      const double update = Ms(t0) / frames;
      double submit = 0;
      t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < frames; ++i) {
        if (!g_qor->Gfx_BeginScene()) break;
        g_qor->Gfx_Clear(0xFF000000);
        // Only RenderAll falls within this inner timer; the outer one also takes in beginning,
        // clearing and ending the scene.
        const auto s0 = std::chrono::steady_clock::now();
        renderList.RenderAll();
        submit += Ms(s0);
        g_qor->Gfx_EndScene();
      }
      const double frame = Ms(t0) / frames;
      std::printf("picture set of %zu elements\n", set->ElementCount());
      std::printf("  load, first (pictures loaded):  %8.3f ms\n", cold);
      std::printf("  load, again (pictures cached):  %8.3f ms\n", warm);
      std::printf("  update, per frame:              %8.3f ms\n", update);
      std::printf("  drawing the set, per frame:     %8.3f ms  (our code and the batch flushes it causes)\n",
                  submit / frames);
      std::printf("  frame drawn and presented:      %8.3f ms  (%d frames; the rest is the GL driver)\n", frame,
                  frames);
    }
    // The set goes first and the deferred deletes are flushed while the managers and their globals
    // still exist.
    set.reset();
    FlushDeferredDeletes();
    g_widgetManager = nullptr;
  }
  g_resourceManager = nullptr;
  g_stringTable = nullptr;
  g_renderList = nullptr;
  std::remove(file.c_str());
  // The engine is released only after the block's objects are gone, and the platform beneath it is
  // shut down last.
  g_qor->Release();
  g_qor = nullptr;
  plat::Shutdown();
  return rc;
}
