// Stand-ins for what the shot calls of units not built yet: the photo
// sequence. Each keeps the name and signature of the real call
// and records what it was given in FinderShotStandin for tests; the units
// that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

struct ENE_WRK;
struct PHOTO_WRK_DEF;


// The photo sequence.
void PhotoSeqReset();
void PhotoSeqStart(PHOTO_WRK_DEF* def);

namespace FinderShotStandin {

struct State {
    int seqStarts = 0;
};
State& Get();

}  // namespace FinderShotStandin
