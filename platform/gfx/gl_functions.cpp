/*
 * Fills the pointer table through SDL_GL_GetProcAddress, walking the macro list in order and
 * stopping at the first name that comes back null, so the pointers after it keep their earlier
 * values.
 */
#include "platform/gfx/gl_functions.h"

#include <SDL.h>

namespace plat::gfx {

bool GlFunctions::Load(std::string* error) {
#define MV_GL_LOAD(ret, name, ...)                                            \
  name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) {                                                                \
    if (error) *error = "OpenGL function gl" #name " is missing";             \
    return false;                                                             \
  }
  MV_GL_FUNCTIONS(MV_GL_LOAD)
#undef MV_GL_LOAD
  return true;
}

}  // namespace plat::gfx
