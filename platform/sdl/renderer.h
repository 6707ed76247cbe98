// renderer.h -- which of SDL's renderers draws the window
#pragma once

#include <SDL.h>

#include <string_view>

#include "platform/sdl/options.h"

namespace platform::sdl::renderer {

// A renderer for the window as the setting asks; null (SDL_GetError says why) when none
// can be made. Where GL would only be a software rasteriser, SDL's software renderer
// shown without GL costs a fraction of the CPU and memory.
SDL_Renderer* Create(SDL_Window* window, options::Renderer wanted);
// The GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(std::string_view gl_renderer);

}  // namespace platform::sdl::renderer
