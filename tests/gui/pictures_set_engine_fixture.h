#pragma once
// The headless engine over a scratch program folder, with the services a picture set uses: resource
// manager, string table, render list and a widget manager with a main window.
#include <fstream>
#include <memory>
#include <string>

#include "engine/gfx_fixture.h"
#include "gui/deferred_delete.h"
#include "gui/widget_manager.h"
#include "media/render_list.h"
#include "media/resource_manager.h"
#include "media/string_table.h"
#include "platform/fs.h"
#include "platform/pixels.h"
#include "support/service_guard.h"

namespace mvtest {

class PicturesSetEngineTest : public GfxTest {
 protected:
  void TearDown() override {
    FlushDeferredDeletes();
    services.Restore();
    GfxTest::TearDown();
  }

  void Write(const std::string& rel, const std::string& bytes) {
    const std::filesystem::path p = folder / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    plat::fs::ClearNoCaseCache();
  }
  void Picture(const std::string& rel, int w, int h, uint32_t argb) {
    plat::Image img;
    img.w = w;
    img.h = h;
    img.argb.assign(static_cast<size_t>(w) * static_cast<size_t>(h), argb);
    std::filesystem::create_directories((folder / rel).parent_path());
    ASSERT_TRUE(plat::SavePng(img, (folder / rel).string()));
    plat::fs::ClearNoCaseCache();
  }
  // A font "F" whose every letter A-Z is a white 10 x 20 cell.
  void Font() {
    std::string table(2048, '\0');
    for (int c = 'A'; c <= 'z'; ++c) {
      const size_t at = static_cast<size_t>(c - 33) * 8;
      const uint16_t v[4] = {1, 1, 10, 20};
      for (int i = 0; i < 4; ++i) {
        table[at + 2 * i] = static_cast<char>(v[i] & 0xFF);
        table[at + 2 * i + 1] = static_cast<char>(v[i] >> 8);
      }
    }
    Write("fonts/f.fnt", table);
    Picture("fonts/f.png", 16, 32, 0xFFFFFFFF);
    Write("fonts/fonts.xml", "<font name=\"F\" tex=\"f.png\" fnt=\"f.fnt\" marginw=\"0\"/>\n");
  }
  // Starts the engine on the logical screen and makes the services.
  void StartServices() {
    config.textureSurfacesPow2 = true;
    ASSERT_TRUE(Start(true, 1366, 768)) << g_qor->System_GetErrorMessage();
    renderList = std::make_unique<CRenderList>();
    services.Install(g_renderList, renderList);
    strings = std::make_unique<CStringTable>();
    services.Install(g_stringTable, strings);
    strings->Load();
    resources = std::make_unique<CResourceManager>();
    services.Install(g_resourceManager, resources);
    resources->LoadFonts();
    manager = std::make_unique<CWidgetManager>();
    services.Install(g_widgetManager, manager);
    manager->SetMainWindow(std::make_unique<CWidgetMainWnd>());
  }
  // One frame drawn through the render list onto a cleared back buffer.
  plat::Image Draw(uint32_t clear) {
    EXPECT_TRUE(g_qor->Gfx_BeginScene());
    g_qor->Gfx_Clear(clear);
    g_renderList->RenderAll();
    g_qor->Gfx_EndScene();
    return BackBuffer();
  }

  std::unique_ptr<CRenderList> renderList;
  std::unique_ptr<CStringTable> strings;
  std::unique_ptr<CResourceManager> resources;
  std::unique_ptr<CWidgetManager> manager;
  ServiceGuard services;  // after the services it deletes
};

}  // namespace mvtest
