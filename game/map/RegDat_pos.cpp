// Region searches by position: which registered files hold a position, and
// the section of a rectangle of a kind that holds it.
#include "game/map/RegDat.h"

#include "game/map/map_hit.h"

namespace {

// A file holds a position when one of its rectangles of this kind does.
constexpr int kOutline = 6;

bool Excluded(int slot) {
    for (int i = 0; i < RegDatNoRegNum; ++i)
        if (RegDatNoRegList[i] == slot) return true;
    return false;
}

// Whether the slot's file lies on the floor (-1 any) and is not excluded.
bool Searchable(const REG_DAT_BUFF& b, int slot, int floor) {
    return (floor == -1 || b.top->floor == floor) && !Excluded(slot);
}

// A slot without such rectangles has a count of 0 or less, so the loop does not run and the
// position counts as outside.
bool InOutline(int slot, const float* pos) {
    REG_DAT_VEC* v = RegDatGetVecPtr(slot, kOutline);
    for (int i = RegDatGetVecNum(slot, kOutline); i > 0; --i, v = RegDatNextVec(v))
        if (RegDatCheckHitRect(v, pos)) return true;
    return false;
}

}  // namespace

// Answers the slot itself when exactly one file holds the position, -1 for none, -3 for several
// and -2 when all 32 slots do. The slots found stay in RegDatHitList until the next call, which
// also happens inside RegDatGetRectAndStat.
int RegDatGetBuffIDG(int floor, const float* pos) {
    RegDatHitNum = 0;
    for (int slot = 0; slot < REG_DAT_SLOTS; ++slot) {
        const REG_DAT_BUFF& b = RegDatBuff[slot];
        if (b.top != nullptr && Searchable(b, slot, floor) && InOutline(slot, pos))
            RegDatHitList[RegDatHitNum++] = slot;
    }
    if (RegDatHitNum == 1) return RegDatHitList[0];
    if (RegDatHitNum == 0) return -1;
    return RegDatHitNum == REG_DAT_SLOTS ? -2 : -3;
}

int* RegDatGetHitList() { return RegDatHitList; }
int RegDatGetHitNum() { return RegDatHitNum; }

// Tests one slot and leaves the hit list alone; -1 marks a bad or free slot, apart from 0 for a
// miss.
int RegDatCheckBuffPos(int slot, int floor, const float* pos) {
    const REG_DAT_BUFF* b = RegDatGetBuffListPtr(slot);
    if (b == nullptr || b->top == nullptr) return -1;
    return Searchable(*b, slot, floor) && InOutline(slot, pos) ? 1 : 0;
}

REG_DAT_ST* RegDatGetRectAndStat2(REG_DAT_VEC** out, const REG_DAT_ST* preferred, int slot, const float* pos,
                                  int kind) {
    if (out != nullptr) *out = nullptr;
    REG_DAT_ST* held = nullptr;
    REG_DAT_VEC* heldVec = nullptr;
    REG_DAT_VEC* v = RegDatGetVecPtr(slot, kind);
    for (int i = RegDatGetVecNum(slot, kind); i > 0; --i, v = RegDatNextVec(v)) {
        if (!RegDatCheckHitRect(v, pos)) continue;
        REG_DAT_ST* st = RegDatGetStPtr(slot, v->st);
        // Where rectangles overlap, the preferred section wins even if it comes later in the run;
        // otherwise the first hit is kept.
        if (st != nullptr && st == preferred) {
            if (out != nullptr) *out = v;
            return st;
        }
        if (held == nullptr) held = st, heldVec = v;
    }
    if (out != nullptr) *out = heldVec;
    return held;
}

REG_DAT_ST* RegDatGetRectAndStat(REG_DAT_VEC** out, const REG_DAT_ST* preferred, int floor, const float* pos,
                                 int kind) {
    const int found = RegDatGetBuffIDG(floor, pos);
    // A single file needs no choice between slots. The negative answers for several files fall
    // through to the hit list that the call has just filled.
    if (found >= 0) return RegDatGetRectAndStat2(out, preferred, found, pos, kind);
    if (out != nullptr) *out = nullptr;
    REG_DAT_ST* held = nullptr;
    REG_DAT_VEC* heldVec = nullptr;
    if (found == -1) return nullptr;
    for (int i = 0; i < RegDatHitNum; ++i) {
        REG_DAT_VEC* v = nullptr;
        REG_DAT_ST* st = RegDatGetRectAndStat2(&v, preferred, RegDatHitList[i], pos, kind);
        if (st == nullptr) continue;
        // Without a preference the first slot with a section decides. With one, the remaining
        // slots are still searched for it, and the first section found is only the fallback.
        if (st == preferred || preferred == nullptr) {
            if (out != nullptr) *out = v;
            return st;
        }
        if (held == nullptr) held = st, heldVec = v;
    }
    if (out != nullptr) *out = heldVec;
    return held;
}

REG_DAT_ST* RegDatGetStat(int floor, const float* pos, int kind) {
    return RegDatGetRectAndStat(nullptr, nullptr, floor, pos, kind);
}

int RegDatCheckSameRectStat(const REG_DAT_ST* st, int floor, const float* pos, int kind) {
    // Passing `st` as the preferred section makes this right for overlaps: it answers 1 even when
    // another section's rectangle is hit first.
    return st != nullptr && RegDatGetRectAndStat(nullptr, st, floor, pos, kind) == st ? 1 : 0;
}
