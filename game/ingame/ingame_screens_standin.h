// Stand-ins for what the out-of-game screens call of in-game play, which is
// not built yet: the generic message and question phase 12, the movie phase
// 67 and the event mode. Each keeps the name and signature
// of the real call and does the least its callers need; the units that own
// them replace this file (both together fail the link).
#pragma once

#include <cstdint>

class CWindowMsg;

// The parameters of phase 12.
struct PHASE12_PARAM {
    int16_t group;
    int16_t number;
    int32_t kind;         // 2 a plain message; else a choice (1: the cursor starts on the second answer)
    int16_t next_phase;   // after a plain message, or answer 1 (yes)
    int16_t no_phase;     // answers 2 and 4
    int16_t cancel_phase; // answer 3, or cancel on a plain message; -1 none
    void (*callback)(int answer);  // called with the answer when the phase ends; may be null
    CWindowMsg* window;   // an existing window to use; null: the phase's own
};
void Phase12ParamSet(const PHASE12_PARAM* param);
// Stand-in: no window is drawn; the pad answers. Up and down move between the
// two answers of a choice, decide takes the marked one (1 or 2), cancel
// answers 3 (a plain message: decide goes on, cancel takes the cancel phase
// when there is one).
int init_Phase12();
int one_Phase12();
int end_Phase12();
// The answer phase 12 took last (0 none yet) and the parameters set last.
int Phase12GetAnswer();
const PHASE12_PARAM* Phase12GetParam();

// Phase 67, the story movie. Stand-in: no movie plays; the phase returns at
// once to the phase it was linked under.
int init_Story_Movie();
int one_Story_Movie();
int end_Story_Movie();

