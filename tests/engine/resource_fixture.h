#pragma once
// The engine created over a scratch program folder, for the resource-file tests of the engine and media.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/qor.h"
#include "engine/qor_impl.h"
#include "engine/resource_pack_hook.h"
#include "platform/fs.h"
#include "platform/platform_config.h"
#include "platform/scratch_folder.h"

namespace mvtest {

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root.path().empty());
    plat::PlatformConfig c;
    c.headless = true;
    c.programFolder = root.path();
    ASSERT_TRUE(plat::Initialise(c));
    plat::fs::ClearNoCaseCache();
    g_qor = QorCreate(QOR_VERSION);
    ASSERT_NE(g_qor, nullptr);
  }
  void TearDown() override {
    SetResourcePackHook(nullptr, nullptr);
    while (Qor_Impl::Instance()) Qor_Impl::Instance()->Release();
    if (plat::Initialised()) plat::Shutdown();
    g_qor = nullptr;
  }

  // The whole resource as a string; "<null>" when Resource_Load fails. The size must match the bytes.
  std::string Load(const std::string& name) {
    uint32_t size = 12345;
    void* data = g_qor->Resource_Load(name.c_str(), &size);
    if (!data) {
      EXPECT_EQ(size, 0u) << name;
      return "<null>";
    }
    std::string out(static_cast<const char*>(data), size);
    g_qor->Resource_Free(data);
    return out;
  }

  ScratchFolder root;
};

}  // namespace mvtest
