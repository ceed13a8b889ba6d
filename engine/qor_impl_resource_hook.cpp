// The hook through which Resource_Load asks the packed resource file first.
#include "engine/resource_pack_hook.h"

namespace {
ResourcePackExtract g_extract = nullptr;
void* g_context = nullptr;
}  // namespace

void SetResourcePackHook(ResourcePackExtract extract, void* context) {
  g_extract = extract;
  g_context = extract ? context : nullptr;
}

void* ExtractFromResourcePack(const char* name, uint32_t* size) {
  return g_extract ? g_extract(g_context, name, size) : nullptr;
}
