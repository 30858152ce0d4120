// Motion interpolation: how the game frame's draws pair with the previous
// presented frame's, for the extra presents that blend between the two.
#pragma once

#include <cstdint>
#include <vector>

namespace VantorRenderer {

// Owned by renderer_motion.cpp (its snapshots of the draws and vertex
// positions stay private to it). The results are emptied, and the coverage
// set to -1, at the start of every game frame's presents, when the frame's
// commands are turned into streamed geometry and when geometry
// interpolation is switched off; the snapshot taken before the extra
// presents fills them, and they hold through the frame's presents.
struct Interpolation {
    // For each of the frame's draws the previous frame's draw it pairs
    // with; -1 none.
    std::vector<int32_t> pairs;
    uint32_t paired = 0;
    // The vertex positions of paired and borrowing draws may be blended.
    bool vertices_valid = false;
    // Share of the 3D draws (shadow casters aside) that found a partner;
    // -1 without any.
    float coverage = -1.0f;
};

}  // namespace VantorRenderer
