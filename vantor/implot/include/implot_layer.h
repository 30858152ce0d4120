// The plotting layer's arithmetic, apart for tests.
#pragma once

namespace VantorPlot {

struct Range {
    double min;
    double max;
};

// Index of point i of `count` read with `offset` (ImPlot's ring rule).
inline int RingIndex(int i, int count, int offset) {
    if (count <= 0) return 0;
    const int o = ((offset % count) + count) % count;
    return (o + i) % count;
}

// The range that shows [data_min, data_max] within the constraint
// [limit_min, limit_max]; an empty or flat range is widened to a span of 1
// (kept inside the constraint where it allows).
Range FitRange(double data_min, double data_max, double limit_min, double limit_max);

}  // namespace VantorPlot
