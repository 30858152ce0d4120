/*
 * Counts how often the photo sequence is started and ignores its definition; resetting does
 * nothing.
 */
#include "game/photo/finder_shot_standin.h"

namespace FinderShotStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace FinderShotStandin

namespace {
FinderShotStandin::State& S() { return FinderShotStandin::Get(); }
}  // namespace

void PhotoSeqReset() {}
void PhotoSeqStart(PHOTO_WRK_DEF*) { ++S().seqStarts; }
