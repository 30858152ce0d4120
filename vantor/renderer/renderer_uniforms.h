// The uniform block pushed with every draw.
#pragma once

#include <cstdint>

namespace VantorRenderer {

// 1152 bytes laid out for the shaders. Owned by renderer_uniforms.cpp,
// which writes the start values when the device starts; the camera calls
// write the current camera's matrices, the passes and the draw loop the
// values of each pass and draw just before it is recorded. A pass that
// draws with other values (the visibility depth) puts the block back
// afterwards.
struct UniformBlock {
    alignas(16) uint8_t bytes[1152];
};

}  // namespace VantorRenderer
