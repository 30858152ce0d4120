// The text of the overlay's performance summary, one line at a time.
#pragma once

#include <string>
#include <vector>

namespace VantorUi {

struct PerformanceStats;

// The first line, with the renderer's camera motion and geometry coverage
// (negative: unknown, shown as "--").
std::string SummaryFirstLine(const PerformanceStats& stats, float camera_motion, float coverage);
// The lines after the first, headings included.
std::vector<std::string> SummaryDetailLines(const PerformanceStats& stats);

}  // namespace VantorUi
