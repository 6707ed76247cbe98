// renderer.h -- which of SDL's renderers draws the window
#pragma once

#include <SDL.h>

#include <string_view>

#include "platform/sdl/options.h"

namespace platform::sdl::renderer {

// A renderer for the window as the setting asks; null (SDL_GetError says why) when none
// can be made. Where GL would only be a software rasteriser, SDL's software renderer
// shown without GL costs a fraction of the CPU and memory: auto takes it then, and the
// accelerated one asked for says so on stderr.
SDL_Renderer* Create(SDL_Window* window, options::Renderer wanted);
// The window's flags for the renderer Create will give it: a GL renderer on a window made
// without GL would make SDL destroy the window and make it again.
Uint32 WindowFlags(options::Renderer wanted);
// The GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(std::string_view gl_renderer);

}  // namespace platform::sdl::renderer
