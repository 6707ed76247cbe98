// renderer_test.cpp -- which GL drivers count as rasterising on the CPU
#include "platform/sdl/renderer.h"

#include <gtest/gtest.h>

namespace {

TEST(Renderer, SoftwareRasterisersAreToldFromGpus) {
  struct Case {
    const char* gl_renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      // A GPU whose shader compiler is LLVM is still a GPU.
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sdl::renderer::IsSoftwareRasteriser(c.gl_renderer), c.software)
        << c.gl_renderer;
  }
}

}  // namespace
