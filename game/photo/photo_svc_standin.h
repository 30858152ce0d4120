// Stand-ins for what the camera calls of units that are not built yet: the
// finder scale of the camera's parameters. Each keeps the name and signature of the real
// call and records what it was given for tests; the unit that owns it
// replaces this file (both together fail the link).
#pragma once

// The finder's scale for a character and finder level (255 the current
// ones): the stand-in's scale, 1.0 unless set.
float PlyrGetFinderScale(int ch, int level);

namespace PhotoSvcStandin {

struct State {
    float finderScale = 1.0f;
};
State& Get();

}  // namespace PhotoSvcStandin
