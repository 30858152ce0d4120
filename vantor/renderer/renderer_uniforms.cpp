// The uniform block pushed with every draw: one record for the whole frame,
// 1152 bytes laid out for the shaders.
#include <cstring>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

// Holds the one uniform record and rebuilds its start values in place. Values go in by byte offset
// through memcpy, so each offset must match the shaders' layout and the caller must keep offset
// plus size within the block.
UniformBlock g_uniforms{};

namespace {

void PutFloats(size_t offset, std::initializer_list<float> values) {
    for (float v : values) {
        std::memcpy(g_uniforms.bytes + offset, &v, sizeof v);
        offset += sizeof v;
    }
}

void PutIdentity(size_t offset) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) PutFloats(offset + (row * 4 + column) * 4, {row == column ? 1.0f : 0.0f});
    }
}

}  // namespace

void PutUniformFloats(size_t offset, const float* values, size_t count) {
    std::memcpy(g_uniforms.bytes + offset, values, count * sizeof(float));
}

void ResetUniformBlock() {
    std::memset(g_uniforms.bytes, 0, sizeof g_uniforms.bytes);
    // Eight identity matrices fill bytes 0 to 511. The two 48-byte, three-row identities follow at
    // 512 and 560 and end at 608, where the next values start.
    for (size_t matrix = 0; matrix < 8; ++matrix) PutIdentity(matrix * 64);
    for (size_t rows : {512u, 560u}) PutFloats(rows, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    PutFloats(608, {1, 1, 1, 1});
    PutFloats(672, {1, 1});
    PutFloats(688, {640, 448});
    for (size_t pair : {712u, 728u, 752u, 768u, 888u, 992u}) PutFloats(pair, {1, 1});
    PutFloats(784, {640, 448});
    PutFloats(804, {0.6f, 1, 1});
    PutFloats(904, {1});
    PutFloats(912, {0.5f, 0.5f, 0.5f});
    // Must follow the identity loop, since it replaces matrices 1, 2 and 5 (offsets 64, 128 and
    // 320).
    if (g_renderer.cameras.valid) {
        PutUniformFloats(64, g_renderer.cameras.view, 16);
        PutUniformFloats(128, g_renderer.cameras.projection, 16);
        PutUniformFloats(320, g_renderer.cameras.view_projection, 16);
    }
}

}  // namespace VantorRenderer
