// Feeds arbitrary bytes, sized exactly, to the readers of the room effect
// files as one file of that size: the map-particle box file, the lanterns'
// flow file (and a lookup over its grid at points derived from the input)
// and their lip file. Every box, cell and record read must lie in the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/effect/effect_lantern.h"
#include "game/effect/effect_obj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);  // exactly the file's bytes
    const uint8_t* begin = file.data();
    float sum = 0.0f;

    int keep = -1;
    const int boxes = EffMapSclUsableBoxes(begin, size, &keep);
    if (boxes >= 0) {
        if (keep < 0 || keep > boxes || 16 + size_t(boxes) * 32 > size) std::abort();
        for (int i = 0; i < boxes; ++i) {
            float box[8];
            std::memcpy(box, begin + 16 + 32 * size_t(i), sizeof box);
            sum += box[0] + box[7];
        }
    }

    LANTERN_FLOW_GRID grid{};
    if (LanternFlowParse(begin, size, &grid) == 1) {
        if (grid.cols < 0 || grid.cols > 30 || grid.rows < 0 || grid.rows > 30) std::abort();
        if (32 + size_t(grid.rows) * 240 > size) std::abort();
        const float probes[][2] = {{0, 0}, {-1, -1}, {1e30f, 1e30f}, {-1e30f, 3}, {NAN, 0}};
        for (const auto& p : probes) {
            float xz[2];
            if (LanternFlowSample(grid, p[0] * grid.cell_w, p[1] * grid.cell_d, xz)) sum += xz[0] + xz[1];
        }
        for (int i = 0; i < 32; ++i) {
            float xz[2];
            const float u = (float(i % 31) - 0.49f) * grid.cell_w, v = (float(i / 2) - 0.49f) * grid.cell_d;
            if (LanternFlowSample(grid, u, v, xz)) sum += xz[0] + xz[1];
        }
    }

    const float offset[4] = {1, 2, 3, 0};
    for (int which = 0; which < 5; ++which) {
        float centre[4], radius;
        if (LanternLipPoint(begin, size, which, offset, centre, &radius)) sum += centre[0] + radius;
    }
    for (int i = 0; i < 40; ++i) {
        float rec[8];
        if (LanternLipStart(begin, size, i, rec)) sum += rec[0] + rec[7];
    }
    if (sum == 12345.678f) std::abort();  // keeps the reads
    return 0;
}
