// Stand-ins for the random ghosts' release calls that model wrappers use to
// free memory, until the ghosts are built: they count their calls.
#pragma once

void RandGhostReleaseAll();
void RandGhostCandleRelease();

namespace RandGhostStandin {
struct Calls {
    int releaseAll = 0;
    int candleRelease = 0;
};
Calls& Get();
}  // namespace RandGhostStandin
