/*
 * Drives a list of step functions, at most one call per Run, where the step's return value decides
 * whether index stays, advances, jumps or ends.
 */
#include "game/common/step_seq.h"

void STEP_SEQ::Add(const step_fn* list) {
    for (int i = 0; list[i] != nullptr && count < kMaxSteps; ++i) steps[count++] = list[i];
}

// Only records the target; Run moves there when a step returns 1. A function not in the list
// leaves jump as it was.
void STEP_SEQ::Jump(step_fn f) {
    for (int i = 0; i < count; ++i) {
        if (steps[i] == f) {
            jump = i;
            return;
        }
    }
}

int STEP_SEQ::Run() {
    if (done || index >= count) return 1;
    switch (steps[index](this)) {
        case 1:
            if (jump != -1) {
                index = jump;
                jump = -1;
            } else {
                ++index;
            }
            return 0;
        case 2:
            // Parking index at count keeps Run returning 1, yet steps added later would still run;
            // done blocks them until Clear.
            index = count;
            return 1;
        case 3:
            done = 1;
            return 1;
        case 4:
            return 1;
        default:
            return 0;
    }
}

step_fn STEP_SEQ::GetFunc() const {
    if (done || index < 0 || index >= count) return nullptr;
    return steps[index];
}

void STEP_SEQ::Clear() {
    for (step_fn& s : steps) s = nullptr;
    count = 0;
    index = 0;
    done = 0;
}
