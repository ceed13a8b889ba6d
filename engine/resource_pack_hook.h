#pragma once
// The packed resource file lives in the media layer; Resource_Load reaches it through this hook, which
// the program's entry installs once the pack is open.
#include <cstdint>

// Returns a new buffer holding the entry of exactly this name (std::malloc'ed, released with
// Resource_Free) and stores its size, or null when the pack has no such entry.
using ResourcePackExtract = void* (*)(void* context, const char* name, uint32_t* size);

// Replaces the hook; a null function removes it (every lookup then goes to the loose files).
void SetResourcePackHook(ResourcePackExtract extract, void* context);
// Asks the installed hook; null without one.
void* ExtractFromResourcePack(const char* name, uint32_t* size);
