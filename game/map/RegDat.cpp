// Region file registration, the slots' sections and rectangles, and the
// label searches.
#include "game/map/RegDat.h"

#include <cstring>
#include <vector>

#include "game/map/map_file_check.h"
#include "game/map/map_hit.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

// A slot is in use while its `top` is set. The slots point into the callers' files and own none of
// that memory.
REG_DAT_BUFF RegDatBuff[REG_DAT_SLOTS];
int RegDatHitList[REG_DAT_SLOTS];
int RegDatHitNum;
// Slots left out of the position searches; label searches do not look at this list.
int RegDatNoRegList[REG_DAT_SLOTS];
int RegDatNoRegNum;

namespace {

constexpr int kLabelFile = 1000;
constexpr uint32_t kMinStSize = sizeof(REG_DAT_ST);
constexpr uint32_t kMinVecSize = sizeof(REG_DAT_VEC);

template <class T>
T* At(uint32_t address) {
    // Works on the header's table words only after registration has turned them from offsets into
    // addresses.
    return reinterpret_cast<T*>(Vantor_GetHostPointer(address));
}

REG_DAT_BUFF* Slot(int slot) { return slot >= 0 && slot < REG_DAT_SLOTS ? &RegDatBuff[slot] : nullptr; }
REG_DAT_BUFF* Used(int slot) {
    REG_DAT_BUFF* b = Slot(slot);
    return b != nullptr && b->top != nullptr ? b : nullptr;
}

// Forgets the file without releasing or restoring it: its table words stay addresses and its
// corners stay moved. With findLeft at -1 a label search on the slot finds nothing.
void Free(REG_DAT_BUFF& b) {
    b = {};
    b.findSt = -1;
    b.findLeft = -1;
}

// Sections and rectangles vary in length, so each is reached through the size of the one before.
// Check's minimum sizes keep such a walk moving forward.
REG_DAT_ST* NextSt(REG_DAT_ST* st) { return reinterpret_cast<REG_DAT_ST*>(reinterpret_cast<uint8_t*>(st) + st->size); }
REG_DAT_VEC* NextVec(REG_DAT_VEC* v) {
    return reinterpret_cast<REG_DAT_VEC*>(reinterpret_cast<uint8_t*>(v) + v->size);
}

// Sections of at least 8 bytes with kinds 0-25 and rectangles of at least
// 80 bytes naming existing sections, all inside the file; the rectangles,
// which registration rewrites, apart from header and sections. The kind of
// each rectangle in file order goes to `vecKinds`.
bool Check(MapFileCheck& c, const REG_DAT_HEAD* h, std::vector<uint8_t>& vecKinds) {
    // The header must be accepted before its counts are read, so the order of these tests matters.
    if (!c.Part(0, 1, sizeof(REG_DAT_HEAD), true) || h->stNum < 0 || h->vecNum < 0) return false;
    std::vector<uint8_t> stKinds;
    uint32_t at = 0;
    if (!c.Table(h->stTop, 0, 0, false, &at)) return false;
    for (int32_t i = 0; i < h->stNum; ++i) {
        // The fixed part must fit before its size word can be read; Part below then covers the
        // whole section with its kind-specific data.
        if (!c.Fits(at, 1, sizeof(REG_DAT_ST))) return false;
        const auto* st = reinterpret_cast<const REG_DAT_ST*>(c.At(at));
        if (st->kind >= REG_DAT_KINDS || st->size < kMinStSize || !c.Part(at, 1, st->size, false)) return false;
        stKinds.push_back(static_cast<uint8_t>(st->kind));
        at += st->size;
    }
    if (!c.Table(h->vecTop, 0, 0, false, &at)) return false;
    for (int32_t i = 0; i < h->vecNum; ++i) {
        if (!c.Fits(at, 1, kMinVecSize)) return false;
        const auto* v = reinterpret_cast<const REG_DAT_VEC*>(c.At(at));
        if (v->size < kMinVecSize || v->st < 0 || v->st >= h->stNum || !c.Part(at, 1, v->size, true)) return false;
        // Safe as an index only because v->st was tested against stNum just above.
        vecKinds.push_back(stKinds[v->st]);
        at += v->size;
    }
    return c.Apart();
}

// Adds a difference to the corners in the file itself, so calls add up. Height is forced to 0 and
// the fourth component to 1, whatever the file held.
void MoveCorners(REG_DAT_BUFF& b, float dx, float dz) {
    REG_DAT_VEC* v = At<REG_DAT_VEC>(b.top->vecTop);
    for (int32_t i = 0; i < b.top->vecNum; ++i, v = NextVec(v)) {
        for (float* corner : v->v) {
            corner[0] += dx;
            corner[1] = 0.0f;
            corner[2] += dz;
            corner[3] = 1.0f;
        }
    }
}

}  // namespace

void RegDatInit() {
    for (REG_DAT_BUFF& b : RegDatBuff) Free(b);
    RegDatHitNum = 0;
    RegDatNoRegNum = 0;
}

int RegDatRegist(void* file, uint32_t size) {
    int slot = 0;
    while (slot < REG_DAT_SLOTS && RegDatBuff[slot].top != nullptr) ++slot;
    if (slot == REG_DAT_SLOTS) {
        Vantor_LogPrintf("RegDatRegist: no free slot for registration file %p\n", file);
        return -2;
    }
    REG_DAT_BUFF& b = RegDatBuff[slot];
    Free(b);
    MapFileCheck c(file, size);
    // Comes before Check, which reads the header through the raw pointer.
    if (!c.InMemory()) {
        Vantor_LogPrintf("RegDatRegist: registration file %p is not in EE memory\n", file);
        return -2;
    }
    auto* h = static_cast<REG_DAT_HEAD*>(file);
    std::vector<uint8_t> kinds;
    if (!Check(c, h, kinds)) {
        Vantor_LogPrintf("RegDatRegist: registration file %p (%u bytes) is damaged\n", file, size);
        return -2;
    }
    // From here the words are console addresses, which At expects. The same bytes no longer pass
    // as a fresh file, so they have to be loaded again before another registration.
    h->vecTop += c.address();
    h->stTop += c.address();
    b.top = h;
    b.size = size;
    // Each kind's first run of rectangles; a greater kind met first means none.
    REG_DAT_VEC* first = At<REG_DAT_VEC>(h->vecTop);
    // For rectangles of kinds 0, 0, 2, 2, 1 in file order, kind 0 gets a run of 2 and kind 2 a run
    // of 2. Kind 1 meets a 2 first and stays at null and 0. Files therefore need their rectangles
    // sorted by kind.
    for (int k = 0; k < REG_DAT_KINDS; ++k) {
        REG_DAT_VEC* v = first;
        for (size_t i = 0; i < kinds.size() && kinds[i] <= k; ++i, v = NextVec(v)) {
            if (kinds[i] != k) continue;
            b.vecTop[k] = v;
            while (i < kinds.size() && kinds[i] == k) ++b.vecNum[k], ++i;
            break;
        }
    }
    // The file's corners come without the header's offset. Adding it here makes corners and header
    // agree, which RegDatSetOffset relies on when it applies only a difference.
    MoveCorners(b, h->offset[0], h->offset[2]);
    return slot;
}

void RegDatSetOffset(int slot, float x, float y, float z) {
    REG_DAT_BUFF* b = Used(slot);
    if (b == nullptr) return;
    // The move needs the old offset, so it precedes the header update. Going from x 100 to x 130
    // shifts each corner by 30. The y value is stored but moves nothing.
    MoveCorners(*b, x - b->top->offset[0], z - b->top->offset[2]);
    b->top->offset[0] = x;
    b->top->offset[1] = y;
    b->top->offset[2] = z;
}

void RegDatDeleteBuffList(int slot) {
    if (REG_DAT_BUFF* b = Slot(slot)) Free(*b);
}

void RegDatDeleteAllBuffList() {
    for (REG_DAT_BUFF& b : RegDatBuff) Free(b);
}

void RegDatAddNoRegistList(int slot) {
    // Slots beyond the 32nd entry are dropped. Repeats are not filtered and use up room, though
    // they do not change what is excluded.
    if (RegDatNoRegNum < REG_DAT_SLOTS) RegDatNoRegList[RegDatNoRegNum++] = slot;
}

void RegDatResetNoRegistList() { RegDatNoRegNum = 0; }

REG_DAT_HEAD* RegDatGetTopAddr(int slot) {
    REG_DAT_BUFF* b = Slot(slot);
    return b != nullptr ? b->top : nullptr;
}

void RegDatSetTopAddr(int slot, REG_DAT_HEAD* file) {
    REG_DAT_BUFF* b = Slot(slot);
    if (b == nullptr) return;
    if (file == nullptr) {
        Free(*b);
        return;
    }
    // The size is taken from the slot that already holds the file, since the caller supplies none.
    for (const REG_DAT_BUFF& other : RegDatBuff) {
        if (other.top != file) continue;
        b->top = file;
        b->size = other.size;
        return;
    }
    Vantor_LogPrintf("RegDatSetTopAddr: registration file %p is not registered\n", static_cast<void*>(file));
}

REG_DAT_BUFF* RegDatGetBuffListPtr(int slot) { return Slot(slot); }

REG_DAT_ST* RegDatGetStPtr(int slot, int index) {
    REG_DAT_BUFF* b = Used(slot);
    if (b == nullptr || index < 0 || index >= b->top->stNum) return nullptr;
    // Walks from the first section, so the cost grows with the index.
    REG_DAT_ST* st = At<REG_DAT_ST>(b->top->stTop);
    while (index-- > 0) st = NextSt(st);
    return st;
}

REG_DAT_ST* RegDatNextSt(REG_DAT_ST* st) { return st != nullptr ? NextSt(st) : nullptr; }

uint32_t RegDatGetStLabel(int slot, int index) {
    const REG_DAT_ST* st = RegDatGetStPtr(slot, index);
    return st != nullptr ? st->label : 0;
}

REG_DAT_VEC* RegDatGetVecPtr(int slot, int kind) {
    const REG_DAT_BUFF* b = Slot(slot);
    return b != nullptr && kind >= 0 && kind < REG_DAT_KINDS ? b->vecTop[kind] : nullptr;
}

// Gives -1 for a bad slot or kind and 0 for a free slot. Loops that count down while above 0
// handle both without touching the pointer.
int RegDatGetVecNum(int slot, int kind) {
    const REG_DAT_BUFF* b = Slot(slot);
    return b != nullptr && kind >= 0 && kind < REG_DAT_KINDS ? b->vecNum[kind] : -1;
}

// Does not know where the table ends; the caller has to count with RegDatGetVecNum or
// RegDatGetVecNumAll.
REG_DAT_VEC* RegDatNextVec(REG_DAT_VEC* vec) { return vec != nullptr ? NextVec(vec) : nullptr; }

REG_DAT_VEC* RegDatGetVecPtrStart(int slot) {
    const REG_DAT_BUFF* b = Used(slot);
    return b != nullptr ? At<REG_DAT_VEC>(b->top->vecTop) : nullptr;
}

int RegDatGetVecNumAll(int slot) {
    const REG_DAT_BUFF* b = Used(slot);
    return b != nullptr ? b->top->vecNum : -1;
}

// Starts the walk that RegDatGetNextStPtr continues. The position is kept in the slot, so a second
// walk on the same slot replaces the first.
void RegDatGetStPtrStart(int slot, int kind) {
    REG_DAT_BUFF* b = Used(slot);
    if (b == nullptr) return;
    b->walkKind = kind;
    b->walkCount = 0;
    b->walkNext = At<REG_DAT_ST>(b->top->stTop);
}

REG_DAT_ST* RegDatGetNextStPtr(int slot) {
    REG_DAT_BUFF* b = Used(slot);
    if (b == nullptr) return nullptr;
    while (b->walkCount < b->top->stNum) {
        REG_DAT_ST* st = b->walkNext;
        ++b->walkCount;
        // Steps on only while another section remains, so walkNext does not pass the last one.
        if (b->walkCount < b->top->stNum) b->walkNext = NextSt(st);
        if (st->kind == b->walkKind) return st;
    }
    return nullptr;
}

int RegDatCheckHitRect(const REG_DAT_VEC* vec, const float* pos) { return HcBaseIsInRectXZ(pos, vec->v); }

int RegDatBuffID4Label(int label) {
    // Label 12034 belongs to file 12, section 34. When several slots hold the same file number,
    // the lowest slot wins.
    for (int slot = 0; slot < REG_DAT_SLOTS; ++slot)
        if (RegDatBuff[slot].top != nullptr && RegDatBuff[slot].top->fileNo == label / kLabelFile) return slot;
    return -1;
}

int RegDatGetStID4Label(int slot, int label) {
    const REG_DAT_BUFF* b = Used(slot);
    if (b == nullptr) return -1;
    if (b->top->fileNo != label / kLabelFile) return -2;
    const int index = label % kLabelFile;
    // The lower bound matters for negative labels: -5 / 1000 is 0 and would match file number 0,
    // but the remainder -5 is refused here.
    return index >= 0 && index < b->top->stNum ? index : -3;
}

REG_DAT_ST* RegDatGetStPtr4Label(int slot, int label) {
    const int index = RegDatGetStID4Label(slot, label);
    return index >= 0 ? RegDatGetStPtr(slot, index) : nullptr;
}

// An unknown file gives slot -1, which the next call turns into null, so no test is needed in
// between.
REG_DAT_ST* RegDatGetStPtr4Label2(int label) { return RegDatGetStPtr4Label(RegDatBuffID4Label(label), label); }

REG_DAT_ST* RegDatGetStPtr4Label3(int label, int kind) {
    REG_DAT_ST* st = RegDatGetStPtr4Label2(label);
    return st != nullptr && st->kind == kind ? st : nullptr;
}

// Prepares the search that RegDatVecNextFind continues, limited to the run of the section's kind.
// A bad slot, a foreign label and a missing section all answer -2; -4 means the kind has no
// rectangles.
int RegDatVecFind4Label(int slot, int label) {
    const REG_DAT_ST* st = RegDatGetStPtr4Label(slot, label);
    if (st == nullptr) return -2;
    // The slot can index the table directly, because a section was found through it.
    REG_DAT_BUFF& b = RegDatBuff[slot];
    if (st->kind >= REG_DAT_KINDS || b.vecNum[st->kind] == 0) return -4;
    if (b.vecTop[st->kind] == nullptr) return -5;
    b.findSt = label % kLabelFile;
    b.findLeft = b.vecNum[st->kind];
    b.findNext = b.vecTop[st->kind];
    return 0;
}

REG_DAT_VEC* RegDatVecNextFind(int slot) {
    REG_DAT_BUFF* b = Used(slot);
    if (b == nullptr) return nullptr;
    while (b->findLeft > 0) {
        REG_DAT_VEC* v = b->findNext;
        // Counts down before stepping, so findNext stays on the last rectangle of the run instead
        // of moving beyond it.
        if (--b->findLeft > 0) b->findNext = NextVec(v);
        if (v->st == b->findSt) return v;
    }
    return nullptr;
}
