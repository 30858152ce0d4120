#include "game/photo/finder_shot_standin.h"

#include <algorithm>
#include <cstring>

namespace FinderShotStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace FinderShotStandin

namespace {
FinderShotStandin::State& S() { return FinderShotStandin::Get(); }
}  // namespace

void PhotoFlyChk() { ++S().flyChecks; }
void RandGhostCntReset(ENE_WRK*) { ++S().randResets; }
int GetSavePhotoNo() { return 0; }
void AddPhotoData(int, int score, int, int, int, const uint8_t*, const int16_t* subjects, int count) {
    ++S().photos;
    S().lastScore = score;
    S().lastSubjectCount = count;
    std::memcpy(S().lastSubjects, subjects, sizeof(int16_t) * 4 * std::clamp(count, 0, 15));
}
void PhotoSeqReset() {}
void PhotoSeqStart(PHOTO_WRK_DEF*) { ++S().seqStarts; }
