// Visibility probes: whether a world point is hidden behind the scene,
// answered from a depth image of an earlier frame.
#pragma once

#include <cstdint>

namespace VantorRenderer {

// One probe: the point last asked for (pixel of the 640x448 frame and its
// depth) and the answer of a finished read-back.
struct VisibilityProbe {
    int32_t x, y;
    float reference;
    bool requested;
    float depth;
    float result_reference;
    bool has_result;
};
constexpr int32_t kVisibilityProbes = 160;

// Owned by renderer_visibility.cpp. The frame begin takes the results of a
// finished read-back and clears every request; a probe not asked for again
// during a frame loses its result then, and every result goes when the view
// extents change (a new generation). The depth image is recorded by the
// last present of a frame and read back after it was presented; a
// submission that fails drops it (renderer_frame.cpp). The probes are
// switched off for the process once their depth image, its read-back or
// their pipeline (renderer_pipelines.cpp) cannot be had.
struct VisibilityState {
    VisibilityProbe probes[kVisibilityProbes] = {};
    uint64_t generation = 0;
    bool supported = true;
    bool depth_recorded = false;
};

}  // namespace VantorRenderer
