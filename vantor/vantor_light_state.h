// The per-draw light block the mesh bridge fills and the lit mesh shaders
// read as their uniform block 1 ("Lights" in
// resources/shaders/glsl/include/lights.glsl): 159 vectors of four 32-bit
// values, vector k at bytes 16k..16k+15, components x, y, z, w. The renderer
// copies a block whole and reads only its mode word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace VantorRenderer {

struct VantorLightState {
    uint32_t words[636];
};

// Where each part of the block starts, in vectors.
namespace LightBlock {
inline constexpr int kHeader = 0;           // kinds (bit 0 spot, bit 1 point), 1, mode flags, 0
inline constexpr int kCounts = 1;           // spot lanes, point slots (signed)
inline constexpr int kAmbient = 2;          // the directional material image's vector 0
inline constexpr int kDirDirection = 3;     // 3 lights
inline constexpr int kDirHalf = 6;          // 3 lights
inline constexpr int kDirDiffuse = 9;       // 3 lights; w of the first: material alpha 0..128
inline constexpr int kDirSpecular = 12;     // 3 lights
inline constexpr int kSpotPosition = 15;    // 16 lanes each from here on
inline constexpr int kSpotDirection = 31;
inline constexpr int kSpotDiffuse = 47;
inline constexpr int kSpotSpecular = 63;
inline constexpr int kSpotCone = 79;
inline constexpr int kPointPosition = 95;
inline constexpr int kPointDiffuse = 111;
inline constexpr int kPointSpecular = 127;
inline constexpr int kPointPower = 143;
inline constexpr int kVectors = 159;
inline constexpr int kLanes = 16;

// Words of the header.
inline constexpr int kKindsWord = 0;
inline constexpr int kLitWord = 1;
inline constexpr int kModeWord = 2;
inline constexpr int kSpotCountWord = 4;
inline constexpr int kPointCountWord = 5;
// Mode flags: bit 0 every light per fragment, bit 1 spots, bit 2 points.
inline constexpr uint32_t kModeSpots = 2;
inline constexpr uint32_t kModeAll = 7;
}  // namespace LightBlock

static_assert(sizeof(VantorLightState) == 2544, "the light block is shared with the shaders");
static_assert(sizeof(VantorLightState) == 16 * LightBlock::kVectors);
static_assert(LightBlock::kDirDirection == LightBlock::kAmbient + 1);
static_assert(LightBlock::kDirHalf == LightBlock::kDirDirection + 3);
static_assert(LightBlock::kDirDiffuse == LightBlock::kDirHalf + 3);
static_assert(LightBlock::kDirSpecular == LightBlock::kDirDiffuse + 3);
static_assert(LightBlock::kSpotPosition == LightBlock::kDirSpecular + 3);
static_assert(LightBlock::kSpotDirection == LightBlock::kSpotPosition + LightBlock::kLanes);
static_assert(LightBlock::kSpotDiffuse == LightBlock::kSpotDirection + LightBlock::kLanes);
static_assert(LightBlock::kSpotSpecular == LightBlock::kSpotDiffuse + LightBlock::kLanes);
static_assert(LightBlock::kSpotCone == LightBlock::kSpotSpecular + LightBlock::kLanes);
static_assert(LightBlock::kPointPosition == LightBlock::kSpotCone + LightBlock::kLanes);
static_assert(LightBlock::kPointDiffuse == LightBlock::kPointPosition + LightBlock::kLanes);
static_assert(LightBlock::kPointSpecular == LightBlock::kPointDiffuse + LightBlock::kLanes);
static_assert(LightBlock::kPointPower == LightBlock::kPointSpecular + LightBlock::kLanes);
static_assert(LightBlock::kVectors == LightBlock::kPointPower + LightBlock::kLanes);
static_assert(LightBlock::kModeWord == 4 * LightBlock::kHeader + 2, "the renderer reads the third word");

// Vector k of a block as four floats.
inline void SetLightVector(VantorLightState& s, int k, const float v[4]) { std::memcpy(&s.words[4 * k], v, 16); }
inline void GetLightVector(const VantorLightState& s, int k, float v[4]) { std::memcpy(v, &s.words[4 * k], 16); }

}  // namespace VantorRenderer
