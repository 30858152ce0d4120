/*
 * Provides the steps that the load and save machines share, all working on the MC_GAME_WRK passed
 * in. Main moves a machine through its start-up frames and then runs its step function once per
 * call. A card read goes through ReadStart, then ReadStep each frame while it returns kReading,
 * then Unpack and BufferFree. Waiting steps poll the card with Watch, and ErrorEntry followed by
 * ErrorWait handles the time after a failure.
 */
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/map/map_save.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_game_internal.h"
#include "game/system/mc_path.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

#include <cstring>

namespace McGame {

namespace {

// The two pictures of a slot that holds a game, -1 for none.
void PictureFiles(int slot, int32_t files[2]) {
    if (GetMemoryCardPlayDataFinderFlg(slot)) {
        files[0] = 2072;
        files[1] = 2127;
        return;
    }
    const int snap = MapSnapGetNo(GetMemoryCardPlayDataArea(slot), GetMemoryCardPlayDataChapter(slot));
    files[0] = snap < 0 ? -1 : 4927 + snap;
    // Values of 0 or less share file 2113 with value 1; value 2 gives 2114.
    const int b02 = GetMemoryCardPlayDataB02(slot);
    files[1] = b02 <= 0 ? 2113 : 2112 + b02;
}

}  // namespace

void Begin(MC_GAME_WRK& w) {
    // Overwrites the whole record, pointers included, so End must have released the buffers of an
    // earlier run first.
    w = MC_GAME_WRK{};
    w.choice = 1;
    for (auto& row : w.picture_file)
        for (int32_t& f : row) f = -1;
    MemoryCardExeInit();
    MemoryCardSetAccessPort(kPort);
}

// The step function first runs on the third call. When it sets state 3, that call still returns 0
// and the next one returns 1.
int Main(MC_GAME_WRK& w, int32_t& flag, void (*step)(MC_GAME_WRK& w)) {
    switch (w.state) {
        case 0:
            flag = 0;
            w.state = 1;
            break;
        case 1:
            w.state = 2;
            break;
        case 2:
            step(w);
            break;
        default:
            return 1;
    }
    return 0;
}

void End(MC_GAME_WRK& w) {
    BufferFree(w);
    PictureFreeAll(w);
    MemoryCardEnd();
}

void PlaySe(int id) { SndSePlay(static_cast<uint32_t>(id), 100, 4096, 0, nullptr, 0); }

bool Decide(int sound) { return CheckPadTrgPlaySe(pad_key[0], sound, 0) != 0; }

bool Cancel() { return CheckPadTrgPlaySe(pad_key[1], SND_SE_CANCEL, 0) != 0; }

int Direction() {
    if (CheckPadRptPlaySe(kPadPrevious, -1, 0)) return -1;
    if (CheckPadRptPlaySe(kPadNext, -1, 0)) return 1;
    return 0;
}

void PictureFree(MC_GAME_WRK& w, int slot) {
    for (int k = 0; k < 2; ++k) {
        // A load still in flight writes into this buffer, so it has to be stopped before the
        // memory is given back.
        void*& buffer = w.picture[k][slot];
        if (buffer && !FileLoadIsEnd2(w.picture_file[k][slot], buffer))
            FileLoadCancelWait2(w.picture_file[k][slot], buffer);
        LiberateDataMemoryArea(&buffer);
        w.picture_file[k][slot] = -1;
    }
}

void PictureFreeAll(MC_GAME_WRK& w) {
    for (int slot = 0; slot < MC_PLAY_SLOT_NUM; ++slot) PictureFree(w, slot);
}

void PictureLoad(MC_GAME_WRK& w, int slot, int first_priority) {
    PictureFree(w, slot);
    int32_t files[2];
    PictureFiles(slot, files);
    for (int k = 0; k < 2; ++k) {
        // A slot without a file, or without memory for it, keeps a null picture, which
        // PictureReady counts as ready so that it cannot hold up the screen.
        w.picture[k][slot] = files[k] >= 0 ? GetDataMemoryArea(GetFileSize(files[k])) : nullptr;
        if (!w.picture[k][slot]) continue;
        w.picture_file[k][slot] = files[k];
        FileLoadReqEE(files[k], w.picture[k][slot], k == 0 ? first_priority : 3);
    }
}

bool PictureReady(const MC_GAME_WRK& w, int slot) {
    for (int k = 0; k < 2; ++k)
        if (w.picture[k][slot] && !FileLoadIsEnd2(w.picture_file[k][slot], w.picture[k][slot])) return false;
    return true;
}

bool AllUsedPicturesReady(const MC_GAME_WRK& w) {
    for (int slot = 0; slot < MC_PLAY_SLOT_NUM; ++slot)
        if (w.slot_flag[slot] == MC_SLOT_USED && !PictureReady(w, slot)) return false;
    return true;
}

int UsedSlots(const MC_GAME_WRK& w) {
    int used = 0;
    for (uint8_t f : w.slot_flag) used += f == MC_SLOT_USED;
    return used;
}

int FirstUsedSlot(const MC_GAME_WRK& w) {
    for (int slot = 0; slot < MC_PLAY_SLOT_NUM; ++slot)
        if (w.slot_flag[slot] == MC_SLOT_USED) return slot;
    // Slot 0 is also the answer when no slot is used, so check UsedSlots first.
    return 0;
}

void SetSlotFlags(MC_GAME_WRK& w) {
    // Flags are only raised here, so a caller that wants a fresh list clears them beforehand.
    for (int slot = 0; slot < MC_PLAY_SLOT_NUM; ++slot)
        if (GetMemoryCardPlayDataFlg(slot) && w.slot_flag[slot] != MC_SLOT_WRITE_FAILED)
            w.slot_flag[slot] = MC_SLOT_USED;
}

bool ReadStart(MC_GAME_WRK& w, int row) {
    BufferFree(w);
    const int size = GetMemoryCardDataSize(kKind, row);
    w.buffer = GetDataMemoryArea(size);
    if (!w.buffer) return false;
    char path[MC_NAME_MAX];
    MemoryCardSetFilePath(path, kKind, row);
    MemoryCardFileLoadInit(kPort, kSlot, path, w.buffer, size);
    return true;
}

ReadResult ReadStep(const MC_GAME_WRK& w, int row, int* code) {
    const int r = MemoryCardFileLoadMain();
    *code = r;
    if (r == 0) return kReading;
    if (r < 0) return kReadFailed;
    const int size = GetMemoryCardDataSize(kKind, row);
    char path[MC_NAME_MAX];
    MemoryCardSetFilePath(path, kKind, row);
    // The path starts with "/", so a slash is always found; "/BESLES-71942MURA-BD/Mura3System"
    // gives "Mura3System", the name looked up in the directory listing.
    const char* name = std::strrchr(path, '/') + 1;
    if (GetMemoryCardCheckDirEntrySize(name) != static_cast<uint32_t>(size) ||
        !MemoryCardCheckFileBroken(w.buffer, size))
        return kReadBroken;
    return MemoryCardCheckNewFileLoad(w.buffer, size) ? kReadBlank : kReadGood;
}

void Unpack(const MC_GAME_WRK& w, int row) {
    DevelopMemoryCardLoadData(w.buffer, kKind, row, GetMemoryCardDataSize(kKind, row));
}

void BufferFree(MC_GAME_WRK& w) { LiberateDataMemoryArea(&w.buffer); }

bool Watch(MC_GAME_WRK& w, uint32_t unformatted, uint8_t error_step) {
    const int r = MemoryCardCheckEveryFrameMain();
    if (r >= 0) return false;
    w.message = r == -2 ? unformatted : (r == -1 || r == -20 ? 1 : 2);
    w.step = error_step;
    return true;
}

int YesNo(MC_GAME_WRK& w) {
    // With two answers either direction flips the choice, and a decide press in the same frame
    // already takes the flipped one.
    if (Direction()) {
        w.choice ^= 1;
        Vantor_LogPrintf("card: choice %s\n", w.choice == 0 ? "yes" : "no");
        PlaySe(SND_SE_CURSOR);
    }
    if (Decide(SND_SE_DECIDE)) return w.choice == 0 ? 1 : -1;
    if (Cancel()) return -1;
    return 0;
}

void ErrorEntry(MC_GAME_WRK& w, bool quiet, uint8_t next_step) {
    PictureFreeAll(w);
    w.selected = 0;
    MemoryCardCheckEveryFrameInit(kPort, kSlot);
    // 75 frames at 50 Hz and 90 at 60 Hz both last 1.5 seconds.
    w.timer = quiet ? 0 : (GetPALMode() ? 75 : 90);
    w.step = next_step;
}

bool ErrorWait(MC_GAME_WRK& w, bool restart_unformatted, bool window_open) {
    if (window_open && (Decide(SND_SE_DECIDE) || Cancel())) return true;
    if (w.timer > 0) --w.timer;
    const int r = MemoryCardCheckEveryFrameMain();
    // The restart leaves the watcher alone, while other non-zero results start it again below so
    // that the next frame polls afresh.
    if (r == -1 || (r == -2 && restart_unformatted)) {
        w.message = 0;
        w.step = 0;
        return false;
    }
    if (r == -2) w.message = 24;
    // Until the timer runs out, -20 leaves the original message on screen long enough to be read.
    if (r == -20 && w.timer == 0) w.message = 1;
    if (r != 0) MemoryCardCheckEveryFrameInit(kPort, kSlot);
    return false;
}

}  // namespace McGame
