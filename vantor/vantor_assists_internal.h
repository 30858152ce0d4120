// For tests: puts the assist back to its state at process start (switch off,
// the environment not yet read).
#pragma once

namespace VantorAssistsTest {
void Reset();
}
