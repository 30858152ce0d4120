// The projection of the parts-deform grids, shared with the large-hit fan:
// a point through a screen matrix to GS drawing coordinates and through a
// clip matrix to its clip bits.
#pragma once

#include <cstdint>

enum : int {
    PDEF_CLIP_XP = 1,
    PDEF_CLIP_XN = 2,
    PDEF_CLIP_YP = 4,
    PDEF_CLIP_YN = 8,
    PDEF_CLIP_ZP = 16,
    PDEF_CLIP_ZN = 32,
};

// (x, y, z, 1) by the screen matrix to s: out x, y = 16 s.xy / s.w
// (sixteenths of a pixel, truncated), out z = s.z / s.w (truncated), out w
// = the bits of s.w; by the clip matrix to c: out_depth (when given) = c.z /
// c.w (0 for c.w 0). Returns the clip bits of c against |c.w|.
int CalcPartsDeformXYZ(int32_t* out, const float* point, const float (*screen)[4], const float (*clip)[4],
                       float* out_depth);
