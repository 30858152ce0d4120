// Stand-ins for the subject glow and the deform parameter rows; see the
// header.
#include "game/effect/eff_subject_standin.h"

#include <cstring>

#include "game/effect/effect.h"
#include "game/game_standin_log.h"

namespace EffSubjectStandin {

namespace {
// These serve as handles: the slot at an index stands for the glow record at the same index in
// State.
EFFECT_CONT glow_slots[16];
}  // namespace

State& Get() {
    static State s;
    return s;
}

// A slot whose glow was cut gives null until that record is taken again.
Glow* Find(const EFFECT_CONT* slot) {
    for (int i = 0; i < 16; ++i)
        if (slot == &glow_slots[i] && Get().glows[i].live) return &Get().glows[i];
    return nullptr;
}

// Ends the live glows and zeroes the counters, so handles given out earlier are no longer found.
void Reset() { Get() = {}; }

}  // namespace EffSubjectStandin

namespace {
EffSubjectStandin::State& Glows() { return EffSubjectStandin::Get(); }
}  // namespace

EFFECT_CONT* EffKind1EReq(float strength, const float* position) {
    StandinLog("EffKind1EReq");
    // Counted before the search, so a request that finds no free record is included.
    ++Glows().requests;
    for (int i = 0; i < 16; ++i) {
        EffSubjectStandin::Glow& g = Glows().glows[i];
        // The first free record is taken; with all 16 live the caller gets null.
        if (g.live) continue;
        g.live = 1;
        g.rate = strength;
        // Four floats are read from the position. Without one the record keeps its zeros, since
        // Reset and a cut both clear it.
        if (position) std::memcpy(g.pos, position, sizeof g.pos);
        return &EffSubjectStandin::glow_slots[i];
    }
    return nullptr;
}

int EffKind1ESetRate(float strength, EFFECT_CONT* slot) {
    EffSubjectStandin::Glow* g = EffSubjectStandin::Find(slot);
    if (g == nullptr) return 0;
    g->rate = strength;
    return 1;
}

int EffKind1ECut(EFFECT_CONT* slot) {
    StandinLog("EffKind1ECut");
    EffSubjectStandin::Glow* g = EffSubjectStandin::Find(slot);
    if (g == nullptr) return 0;
    *g = {};
    // Counts cuts of live glows; a second cut of the same slot returns 0 above.
    ++Glows().cuts;
    return 1;
}

// The rotation is the identity here, whatever the camera does. A position of (5, 3, 20) gives the
// centre (5, 2, 10, 1).
void EffKind1EMatrix(float* centre, float (*rotation)[4], const float* position) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) rotation[i][j] = i == j ? 1.0f : 0.0f;
    centre[0] = position[0];
    centre[1] = position[1] - 1.0f;
    centre[2] = position[2] - 10.0f;
    centre[3] = 1.0f;
}

const EFF_PDEFORM_PRM* EffPDeformPrmGet(int row) {
    static const EFF_PDEFORM_PRM rows[3] = {
        {19, 71, 0.4f, 0.8f, {0.4f, 0.4f}, 128, 128, 128},
        {24, 43, 0.4f, 0.8f, {0.865f, 0.17f}, 130, 145, 155},
        {23, 55, 0.5f, 1.0f, {1.0f, 1.0f}, 96, 144, 160},
    };
    // A row outside 0 to 2 falls back to row 0, so the result is never null, and the static table
    // keeps it valid.
    return &rows[row >= 0 && row < 3 ? row : 0];
}
