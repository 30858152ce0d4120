// The load-game machine: checks the card's game directory, lists the slots
// that hold a game, lets the player pick one and loads it. Nothing of a play
// file reaches the game before its size and checksum have been checked, and
// a console-layout file only after the save layer has converted and checked
// it.
#include "game/2d/menu_mouse.h"
#include "game/file/filetable.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/save_load_scr.h"
#include "game/player/player.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_game_internal.h"
#include "game/system/mc_path.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_save_codec.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

MC_GAME_WRK mc_load_wrk;

namespace {

using namespace McGame;

// These continue the plain step numbers 0 to 11 used in Step. The error step leads to the error
// wait, and both the wait and the done step finish the machine through state 3.
enum : uint8_t { kStepError = 12, kStepErrorWait = 13, kStepDone = 14 };

// Import turns this address into a host pointer to reach the event script it checks against.
constexpr uint32_t kEventDataAddress = 0xF82000;

// Only records the failure: the caller still has to leave its step and free any buffer. The
// message must be in place before kStepError runs, because that step derives the quiet flag from
// it.
void Fail(MC_GAME_WRK& w, uint32_t message) {
    w.message = message;
    w.step = kStepError;
}

// The message for a failed read.
uint32_t ReadFailure(int r) { return r == -3 ? 25 : (r == -2 ? 24 : 15); }

void Select(MC_GAME_WRK& w) {
    // Input is ignored until the message window is open, so a press made during the opening cannot
    // pick a slot.
    if (!SaveLoadScrMsgIsOpen()) return;
    Vantor_MenuBox box;
    if (Vantor_MenuMouseBegin(2, nullptr) && SaveLoadScrMouseBox(&box.x, &box.y, &box.width, &box.height)) {
        // The box moves one mouse step along x per slot, so with slot 3 selected it is shifted by
        // three steps.
        box.x += SaveLoadScrMouseStep() * w.selected;
        w.selected = static_cast<uint8_t>(
            MenuMouseStepList(w.selected, &box, SaveLoadScrMouseStep(), 0, MC_PLAY_SLOT_NUM, McLoadGameMouseCan));
    }
    if (const int d = Direction()) {
        int slot = w.selected;
        for (int tries = 0; tries < MC_PLAY_SLOT_NUM; ++tries) {
            // Adding the slot count keeps the remainder from going negative: with five slots,
            // going back from 0 gives (0 - 1 + 5) % 5 = 4. If no other slot is used, the search
            // comes back to the starting slot and neither the selection nor the sound changes.
            slot = (slot + d + MC_PLAY_SLOT_NUM) % MC_PLAY_SLOT_NUM;
            if (w.slot_flag[slot] == MC_SLOT_USED) break;
        }
        if (w.slot_flag[slot] == MC_SLOT_USED && slot != w.selected) {
            w.selected = static_cast<uint8_t>(slot);
            PlaySe(SND_SE_CURSOR);
        }
    }
    // The sound is left open here because it depends on whether the slot holds a game.
    if (Decide(-1)) {
        if (w.slot_flag[w.selected] != MC_SLOT_USED) {
            PlaySe(SND_SE_REFUSE);
            return;
        }
        PlaySe(SND_SE_DECIDE);
        w.message = 14;
        // Each prompt starts on no, whatever was answered the last time.
        w.choice = 1;
        w.step = 7;
    } else if (Cancel()) {
        // Finishes without setting restore, which Main cleared on its first call, so the caller
        // sees that nothing was loaded.
        w.state = 3;
    }
}

// Steps that read the head or the system data: 1 once the file is unpacked,
// -1 after a failure (the error step is set), 0 while reading.
int ReadUnpack(MC_GAME_WRK& w, int row, uint32_t blank_message) {
    int code = 0;
    const ReadResult r = ReadStep(w, row, &code);
    if (r == kReading) return 0;
    if (r == kReadFailed) Fail(w, ReadFailure(code));
    if (r == kReadBroken) Fail(w, 25);
    if (r == kReadBlank) Fail(w, blank_message);
    if (r == kReadGood) Unpack(w, row);
    // Reached on success and failure alike, after Unpack has finished with the buffer; only a read
    // still running keeps it.
    BufferFree(w);
    return r == kReadGood ? 1 : -1;
}

// The play file chosen: its size on the card decides whether it is read:
// this program's own layout, or the European console's, which is converted.
void PlayFileStart(MC_GAME_WRK& w) {
    // Files 0 and 1 are the system data and the head, so slot 3 is row 5, named "Mura3Play3".
    const int row = w.selected + 2;
    char name[MC_NAME_MAX];
    std::snprintf(name, sizeof name, "Mura3Play%d", w.selected);
    const uint32_t on_card = GetMemoryCardCheckDirEntrySize(name);
    if (on_card != VantorSave::NativeSize() && on_card != VantorSave::kConsoleSlotSize) return Fail(w, 52);
    BufferFree(w);
    // The native size is used for a console file too: that file is smaller, and Import writes its
    // converted form back into this same buffer.
    w.buffer = GetDataMemoryArea(static_cast<int>(VantorSave::NativeSize()));
    if (!w.buffer) return Fail(w, 15);
    // Kept so that PlayFileLoaded can tell a console file from a native one.
    w.read_size = static_cast<int32_t>(on_card);
    char path[MC_NAME_MAX];
    MemoryCardSetFilePath(path, kKind, row);
    MemoryCardFileLoadInit(kPort, kSlot, path, w.buffer, w.read_size);
    w.step = 11;
}

// Converts a console-layout play file in the load buffer to the native
// layout and checks it against the event script the game has loaded.
bool Import(MC_GAME_WRK& w) {
    const auto* bytes = static_cast<const uint8_t*>(w.buffer);
    const std::vector<uint8_t> console(bytes, bytes + w.read_size);
    std::vector<uint8_t> native;
    std::string error;
    void* characters = nullptr;
    PlyrWrkSaveGet(&characters);
    VantorSave::SetCharacterRecords(characters);
    // Only the size is taken from the file table, since the script itself is already in memory;
    // the event mode decides which of the two files it came from.
    const int event_file = EventGetMode() == 2 ? 2669 : 2667;
    const int event_size = GetFileSize(event_file);
    // PrepareLoaded runs only on a successful conversion, so error holds the reason of whichever
    // call failed.
    const bool ok = VantorSave::ToNative(console, native, error) &&
                    VantorSave::PrepareLoaded(native, Vantor_GetHostPointer(kEventDataAddress),
                                              event_size > 0 ? static_cast<size_t>(event_size) : 0, error);
    if (!ok) {
        Vantor_LogPrintf("PS2 save import rejected: %s\n", error.c_str());
        return false;
    }
    // Relies on the converted data being no longer than NativeSize(), the size PlayFileStart
    // allocated.
    std::memcpy(w.buffer, native.data(), native.size());
    return true;
}

void PlayFileLoaded(MC_GAME_WRK& w) {
    const int row = w.selected + 2;
    const int size = static_cast<int>(VantorSave::NativeSize());
    // The order matters: each test runs only if those before it passed, and unpacking into the
    // game comes last. A native file skips Import, while a converted one still goes through the
    // same checksum and blank tests.
    const bool usable = (w.read_size != static_cast<int32_t>(VantorSave::kConsoleSlotSize) || Import(w)) &&
                        MemoryCardCheckFileBroken(w.buffer, size) && !MemoryCardCheckNewFileLoad(w.buffer, size) &&
                        DevelopMemoryCardLoadData(w.buffer, kKind, row, size);
    BufferFree(w);
    if (!usable) return Fail(w, 52);
    EventAfterLoad();
    w.message = 16;
    w.counter = 0;
    w.step = kStepDone;
}

// Steps 0 and 1 check the directory, 2 and 3 read the head, 4 and 5 fetch pictures, 6 and 7 let
// the player pick and confirm, 8 and 9 read the system data, and 10 and 11 read the play file.
void Step(MC_GAME_WRK& w) {
    switch (w.step) {
        case 0: {
            char search[MC_NAME_MAX];
            MemoryCardMakeSearchDirPath(search, kKind);
            MemoryCardCheckInit(kPort, kSlot, search);
            // ErrorWait can send the machine back here with a different card, and SetSlotFlags
            // never clears a flag, so the old card's slots must go now.
            std::memset(w.slot_flag, MC_SLOT_EMPTY, sizeof w.slot_flag);
            w.step = 1;
            break;
        }
        case 1: {
            const int r = MemoryCardCheckMain();
            if (r == 0) break;
            if (r == 1) {
                if (MemoryCardCheckDirBroken(kKind))
                    w.step = 2;
                else
                    Fail(w, 25);
            } else if (r == -1) {
                // Begins the check again from step 0 without showing a message.
                w.step = 0;
            } else {
                Fail(w, r == -20 ? 1 : r == -6 ? 25 : (r == -4 || r == -2) ? 24 : 2);
            }
            break;
        }
        case 2:
            if (ReadStart(w, 1))
                w.step = 3;
            else
                Fail(w, 15);
            break;
        case 3:
            // Covers both a read in progress and a failure; in the latter case the error step is
            // already set and must not be overwritten.
            if (ReadUnpack(w, 1, 33) <= 0) break;
            SetSlotFlags(w);
            if (UsedSlots(w))
                w.step = 4;
            else
                Fail(w, 33);
            break;
        case 4:
            for (int slot = 0; slot < MC_PLAY_SLOT_NUM; ++slot) {
                if (w.slot_flag[slot] == MC_SLOT_USED)
                    PictureLoad(w, slot, 3);
                else
                    PictureFree(w, slot);
            }
            // Starts the watcher that steps 5 to 7 poll through Watch.
            MemoryCardCheckEveryFrameInit(kPort, kSlot);
            w.step = 5;
            break;
        case 5:
            if (Watch(w, 24, kStepError)) break;
            if (AllUsedPicturesReady(w)) {
                w.message = 34;
                w.selected = static_cast<uint8_t>(FirstUsedSlot(w));
                w.step = 6;
            }
            break;
        case 6:
            // Select runs only if the watcher found nothing, since it could otherwise replace the
            // error step just set.
            if (!Watch(w, 24, kStepError)) Select(w);
            break;
        case 7: {
            if (Watch(w, 24, kStepError)) break;
            const int answer = YesNo(w);
            if (answer > 0) {
                w.message = 29;
                w.step = 8;
            } else if (answer < 0) {
                w.message = 34;
                w.step = 6;
            }
            break;
        }
        case 8:
            // From here to step 11 the watcher is not polled; card trouble shows up in the result
            // codes of the reads.
            if (ReadStart(w, 0))
                w.step = 9;
            else
                Fail(w, 15);
            break;
        case 9:
            if (ReadUnpack(w, 0, 51) <= 0) break;
            w.message = 32;
            w.step = 10;
            break;
        case 10:
            PlayFileStart(w);
            break;
        case 11: {
            const int r = MemoryCardFileLoadMain();
            if (r == 0) break;
            if (r < 0) {
                BufferFree(w);
                Fail(w, r == -3 ? 52 : (r == -2 ? 24 : 15));
            } else {
                PlayFileLoaded(w);
            }
            break;
        }
        case kStepError:
            // Messages 24 and below 2 get no minimum display time, so a -20 from the watcher may
            // replace them at once.
            ErrorEntry(w, w.message == 24 || w.message < 2, kStepErrorWait);
            break;
        case kStepErrorWait:
            if (ErrorWait(w, false, SaveLoadScrMsgIsOpen())) w.state = 3;
            break;
        case kStepDone:
            ++w.counter;
            // The frame count runs even while the window is closed, so the machine finishes after
            // 150 frames without any input.
            if ((SaveLoadScrMsgIsOpen() && (Decide(SND_SE_DECIDE) || Cancel())) || w.counter >= 150) {
                title_start_flg.restore = 1;
                w.state = 3;
            }
            break;
    }
}

}  // namespace

void McLoadGameInit(void) { Begin(mc_load_wrk); }

int McLoadGameMain(void) { return Main(mc_load_wrk, title_start_flg.restore, Step); }

void McLoadGameEnd(void) { End(mc_load_wrk); }

int McLoadGameMouseCan(int slot) {
    // The range is tested before the flag array is indexed, so an out-of-range slot simply answers
    // 0.
    return slot >= 0 && slot < MC_PLAY_SLOT_NUM && mc_load_wrk.slot_flag[slot] == MC_SLOT_USED;
}
