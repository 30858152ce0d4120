// Region lists: the region slots of one room buffer, acted on together.
#include "game/graph3d/model_object.h"
#include "game/map/MapRoomFile.h"
#include "game/map/RegDat.h"
#include "vantor/vantor_log.h"

namespace {

constexpr int kList = 16;

// Hands over the list index along with the slot, so that RegListDelete can clear an entry while
// the loop runs. Entries of -1 are gaps, not the end of the list.
template <class F>
void ForUsed(const int8_t* list, F f) {
    for (int i = 0; i < kList; ++i)
        if (list[i] != -1) f(i, static_cast<int>(list[i]));
}

}  // namespace

void RegListClear(int8_t* list) {
    for (int i = 0; i < kList; ++i) list[i] = -1;
}

void RegListRegist(void* regions, uint32_t size, const float* offset, int8_t* list) {
    // Only empties the list. Slots noted there earlier stay registered, so RegListDelete has to
    // come first when the list is in use.
    RegListClear(list);
    if (regions == nullptr) return;
    int n = MdlPk4Count(regions, size);
    if (n > kList) {
        Vantor_LogPrintf("RegListRegist: %d region files, the first %d kept\n", n, kList);
        n = kList;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t bytes = 0;
        void* file = MdlPk4Entry(regions, i, size, &bytes);
        const int slot = file != nullptr ? RegDatRegist(file, bytes) : -1;
        // A failed file leaves its -1 in place, so list index i keeps matching pack entry i.
        if (slot < 0) continue;
        list[i] = static_cast<int8_t>(slot);
        // Replaces the offset from the file's header; as only the difference is applied, the two
        // do not add up.
        RegDatSetOffset(slot, offset[0], offset[1], offset[2]);
    }
}

void RegListDelete(int8_t* list) {
    ForUsed(list, [&](int i, int slot) {
        RegDatDeleteBuffList(slot);
        list[i] = -1;
    });
}

// Takes the slots out of the position searches until RegDatResetNoRegistList is called.
void RegListExe(const int8_t* list) {
    ForUsed(list, [](int, int slot) { RegDatAddNoRegistList(slot); });
}

int RegListCheck(const int8_t* list, int label) {
    int found = 0;
    ForUsed(list, [&](int, int slot) { found |= RegDatGetStPtr4Label(slot, label) != nullptr ? 1 : 0; });
    return found;
}

int RegListFindLabel(const int8_t* list, int label) {
    for (int i = 0; i < kList; ++i) {
        if (list[i] == -1) continue;
        const REG_DAT_HEAD* top = RegDatGetTopAddr(list[i]);
        // Compares the header's own label word, not the file number that RegListCheck's labels are
        // built on.
        if (top != nullptr && top->label == static_cast<uint32_t>(label)) return static_cast<uint8_t>(list[i]);
    }
    return -1;
}

int RegListGetBuffID(const int8_t* list, int floor, const float* pos) {
    int found = 0;
    ForUsed(list, [&](int, int slot) { found |= RegDatCheckBuffPos(slot, floor, pos) == 1 ? 1 : 0; });
    return found;
}

void RegListSetOffset(const int8_t* list, float x, float y, float z) {
    ForUsed(list, [&](int, int slot) { RegDatSetOffset(slot, x, y, z); });
}
