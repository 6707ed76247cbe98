// renderer.cpp -- which of SDL's renderers draws the window
#include "platform/sdl/renderer.h"

#include <dirent.h>
#include <unistd.h>

#include <array>
#include <string>
#include <string_view>

namespace platform::sdl::renderer {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;

// Without a render node the GL library can only rasterise on the CPU; looking costs nothing,
// where loading GL to ask it maps some 50 MB.
bool HasRenderNode() {
  DIR* folder = opendir("/dev/dri");
  if (folder == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.starts_with("renderD") && access(("/dev/dri/" + name).c_str(), R_OK | W_OK) == 0) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

// A GL renderer's GL_RENDERER; empty for any other renderer. SDL's GL renderers leave their
// context current.
std::string GlRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
  const std::string_view name = info.name;
  if (!name.starts_with("opengl")) return {};
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return {};
  const unsigned char* text = get_string(kGlRenderer);
  return text == nullptr ? std::string{} : reinterpret_cast<const char*>(text);
}

// Drivers whose windows have a framebuffer of their own; SDL shows the others' (Wayland's, the
// console's) through GL, and only once it is asked whether it may.
bool HasWindowFramebuffer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver == nullptr ? "" : driver;
  return name == "x11" || name == "dummy" || name == "offscreen";
}

SDL_Renderer* Software(SDL_Window* window) {
  // Shown through the window system's own framebuffer, not through GL, where it has one.
  if (HasWindowFramebuffer()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* Accelerated(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  return renderer != nullptr ? renderer : Software(window);
}

// The accelerated renderer the player asked for, which they may not know costs more here.
SDL_Renderer* AcceleratedAsAsked(SDL_Window* window) {
  SDL_Renderer* renderer = Accelerated(window);
  const std::string gl_renderer = GlRendererOf(renderer);
  if (IsSoftwareRasteriser(gl_renderer)) {
    options::Warn("--renderer accelerated: OpenGL here is " + gl_renderer +
                  ", which draws on the CPU; --renderer auto draws the same for a fraction of "
                  "the CPU and memory");
  }
  return renderer;
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view gl_renderer) {
  constexpr std::array<std::string_view, 4> kNames = {"llvmpipe", "softpipe", "swrast",
                                                      "Software Rasterizer"};
  for (const std::string_view name : kNames) {
    if (gl_renderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

Uint32 WindowFlags(options::Renderer wanted) {
  switch (wanted) {
    case options::Renderer::kSoftware:
      return 0;
    case options::Renderer::kAccelerated:
      return SDL_WINDOW_OPENGL;
    case options::Renderer::kAuto:
      break;
  }
  return HasRenderNode() ? SDL_WINDOW_OPENGL : 0;
}

SDL_Renderer* Create(SDL_Window* window, options::Renderer wanted) {
  switch (wanted) {
    case options::Renderer::kSoftware:
      return Software(window);
    case options::Renderer::kAccelerated:
      return AcceleratedAsAsked(window);
    case options::Renderer::kAuto:
      break;
  }
  if (!HasRenderNode()) return Software(window);
  SDL_Renderer* renderer = Accelerated(window);
  if (renderer == nullptr || !IsSoftwareRasteriser(GlRendererOf(renderer))) return renderer;
  SDL_DestroyRenderer(renderer);
  return Software(window);
}

}  // namespace platform::sdl::renderer
