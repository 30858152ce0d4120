/*
 * Keeps a saved table of sound banks per room and turns a room's row into loaded banks on a room
 * change. Registering and deleting only edit the table; ev_seChangeRoom fills the loaded set that
 * ev_se_toggle selects and then flips the toggle, so ev_seIsReady looks at the other index and the
 * next change replaces the older set. ev_seInit has to run before the other calls, as zeroed slots
 * would read as bank 0 and not as free.
 */
#include "game/ingame/ev_se.h"

#include "game/sound/snd_ctrl.h"
#include "vantor/vantor_log.h"

EV_SE_FILE ev_se_reg_files[EV_SE_ROOM_NUM][EV_SE_FILE_NUM];
EV_SE_FILE ev_se_loaded[2][EV_SE_FILE_NUM];
int ev_se_toggle;

static_assert(sizeof(ev_se_reg_files) == 2400);

namespace {

constexpr EV_SE_FILE kFree{-1, 0};

EV_SE_FILE* SeRoom(int room) {
    if (room >= 0 && room < EV_SE_ROOM_NUM) return ev_se_reg_files[room];
    Vantor_LogPrintf("<<warning>> event sounds: room %d is outside 0..%d\n", room, EV_SE_ROOM_NUM - 1);
    return nullptr;
}

void SeSetRelease(EV_SE_FILE* set) {
    for (int i = 0; i < EV_SE_FILE_NUM; ++i) {
        if (set[i].bank != -1) SndSeBankRelease(set[i].bank, 0);
        set[i] = kFree;
    }
}

}  // namespace

// Slots are overwritten here without a release, so banks still loaded must go through ev_seRelease
// first.
void ev_seInit() {
    for (auto& room : ev_se_reg_files)
        for (EV_SE_FILE& e : room) e = kFree;
    for (auto& set : ev_se_loaded)
        for (EV_SE_FILE& e : set) e = kFree;
    ev_se_toggle = 0;
}

void ev_seRelease() {
    for (auto& set : ev_se_loaded) SeSetRelease(set);
    ev_se_toggle = 0;
}

void ev_seRegisterFile(int room, int bank, int flag) {
    EV_SE_FILE* files = SeRoom(room);
    if (!files) return;
    for (int i = 0; i < EV_SE_FILE_NUM; ++i) {
        if (files[i].bank != -1) continue;
        files[i] = EV_SE_FILE{bank, flag};
        return;
    }
    Vantor_LogPrintf("<<warning>> event sounds: room %d holds %d banks, bank %d refused\n", room, EV_SE_FILE_NUM,
                     bank);
}

void ev_seDeleteFile(int room, int bank) {
    EV_SE_FILE* files = SeRoom(room);
    if (!files) return;
    for (int i = 0; i < EV_SE_FILE_NUM; ++i) {
        if (files[i].bank != bank) continue;
        // Closing the gap keeps the used slots in front and in order: 5, 8, 9 without 8 becomes 5,
        // 9.
        for (int j = i; j + 1 < EV_SE_FILE_NUM; ++j) files[j] = files[j + 1];
        files[EV_SE_FILE_NUM - 1] = kFree;
        return;
    }
}

void ev_seChangeRoom(int room) {
    const EV_SE_FILE* files = SeRoom(room);
    if (!files) return;
    EV_SE_FILE* set = ev_se_loaded[ev_se_toggle & 1];
    SeSetRelease(set);
    for (int i = 0; i < EV_SE_FILE_NUM; ++i) {
        if (files[i].bank < 0) continue;
        // A load answered with -2 leaves the slot free, so ev_seIsReady does not wait for that
        // bank and no release is sent for it later.
        if (SndSeBankLoad(files[i].bank) != -2) set[i] = files[i];
    }
    ev_seFlipToggle();
}

int ev_seIsReady() {
    for (const EV_SE_FILE& e : ev_se_loaded[(ev_se_toggle & 1) ^ 1])
        if (e.bank != -1 && e.wait != 0 && SndSeBankIsLoaded(e.bank) == 0) return 0;
    return 1;
}

void ev_seFlipToggle() { ev_se_toggle ^= 1; }

int ev_seSetSave(void** out) {
    *out = ev_se_reg_files;
    return int(sizeof(ev_se_reg_files));
}
