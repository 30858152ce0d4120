// Stand-ins for what the shot calls of units not built yet: the flying
// spirits' check and the random ghosts' stay timer (ghosts), the damage
// particles and the lens deform effect (effects), the photographable
// subjects, the film projector's watch flags, and the photo storage and
// the photo sequence. Each keeps the name and signature of the real call
// and records what it was given in FinderShotStandin for tests; the units
// that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

struct ENE_WRK;
struct PHOTO_WRK_DEF;

void PhotoFlyChk();
void RandGhostCntReset(ENE_WRK* ghost);
// The finder end point the damage particles fly to.


// Photo storage and the photo sequence.
int GetSavePhotoNo();
void AddPhotoData(int slot, int score, int place, int chapter, int mode, const uint8_t* clock,
                  const int16_t* subjects, int count);
void PhotoSeqReset();
void PhotoSeqStart(PHOTO_WRK_DEF* def);

namespace FinderShotStandin {

struct State {
    int flyChecks = 0;
    int randResets = 0;
    int photos = 0;      // AddPhotoData calls
    int lastScore = -1;
    int lastSubjectCount = 0;
    int16_t lastSubjects[60] = {};  // 15 entries of {spare, number, kind, spare}
    int seqStarts = 0;
};
State& Get();

}  // namespace FinderShotStandin
