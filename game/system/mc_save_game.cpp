// The save-game machine: checks the card's game directory (offering to make
// it, to replace a broken one or to format the card), lists the slots, lets
// the player pick one and writes the system data, the play file and then the
// play-data head. Each file is written beside the old one and takes its place
// only once it is whole, so a save cut off at any point leaves every file
// either as it was or as the new save has it.
#include "game/2d/menu_mouse.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/save_scr.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_game_internal.h"
#include "game/system/mc_path.h"

#include <cstring>

// The one work record behind all the functions below, so only one save can be in progress at a
// time.
MC_GAME_WRK mc_save_wrk;

namespace {

using namespace McGame;

// The gaps are in use: steps 0 to 5, 7 to 11 and 17 are written as plain numbers, and several
// named steps have a second half at + 1, such as 13 for kStepWrite. A new step must avoid these
// numbers too.
enum : uint8_t {
    kStepSelect = 6,
    kStepWrite = 12,
    kStepError = 14,
    kStepErrorWait = 15,
    kStepReload = 16,
    kStepDone = 18,
    kStepReplaceAsk = 19,
    kStepDelete = 21,
    kStepMakeAsk = 23,
    kStepMake = 25,
    kStepFirstWrite = 27,
    kStepFormatAsk = 29,
    kStepFormat = 31,
    kStepFormatted = 33,
};

// The files of a save, in the order they are written: the play-data head
// last, so that it names the slot only once the play file is in place.
constexpr int kWriteOrder[3] = {0, -1, 1};  // -1: the slot's play file

void Go(MC_GAME_WRK& w, uint32_t message, uint8_t step) {
    w.message = message;
    w.step = step;
}

// Puts the choice back to 1, so the cursor position of an earlier question doesn't carry over into
// this one.
void Ask(MC_GAME_WRK& w, uint32_t message, uint8_t step) {
    w.choice = 1;
    Go(w, message, step);
}

// The directory is broken: offer to replace it when a new one fits.
void Broken(MC_GAME_WRK& w) {
    if (MemoryCardCheckEmptyBroken(kKind))
        Ask(w, 22, kStepReplaceAsk);
    else
        Go(w, 23, kStepError);
}

void Select(MC_GAME_WRK& w) {
    // The used slots and one more row for a new save, up to five: two used slots give 3 rows, five
    // give 5.
    w.rows = static_cast<uint8_t>(UsedSlots(w) + 1 < MC_PLAY_SLOT_NUM ? UsedSlots(w) + 1 : MC_PLAY_SLOT_NUM);
    if (!SaveScrMsgIsOpen()) return;
    Vantor_MenuBox box;
    if (Vantor_MenuMouseBegin(2, nullptr) && SaveScrMouseBox(&box.x, &box.y, &box.width, &box.height)) {
        // The box is that of the first row, so it is moved down by the selected row before the
        // mouse is tested against it.
        box.x += SaveScrMouseStep() * w.selected;
        w.selected = static_cast<uint8_t>(MenuMouseStepList(w.selected, &box, SaveScrMouseStep(), 0, w.rows, nullptr));
    }
    if (const int d = Direction()) {
        // Adding the row count keeps the value from going negative when moving up from the top:
        // with 3 rows, (0 - 1 + 3) % 3 is 2. With a single row the result is the same row, and no
        // cursor sound plays.
        const int row = (w.selected + d + w.rows) % w.rows;
        if (row != w.selected) {
            w.selected = static_cast<uint8_t>(row);
            PlaySe(SND_SE_CURSOR);
        }
    }
    if (Decide(SND_SE_DECIDE)) {
        // A slot that holds a save gets message 11, any other message 31; step 7 waits for the
        // answer to both.
        const bool used = w.selected < MC_PLAY_SLOT_NUM && w.slot_flag[w.selected] == MC_SLOT_USED;
        Ask(w, used ? 11 : 31, 7);
    } else if (Cancel()) {
        // State 3 is how each way out of this machine is marked, after a finished save, a refusal
        // or an error.
        w.state = 3;
    }
}

// Packs and starts writing the next file of the save into the chosen slot.
bool WriteStart(MC_GAME_WRK& w) {
    const int slot = w.selected;
    // Play files start at row 2, so slot 3 is row 5. The three writes for that slot are rows 0, 5
    // and 1.
    const int row = kWriteOrder[w.writes] < 0 ? slot + 2 : kWriteOrder[w.writes];
    // Repeated for each of the three files, so the slot's record is current when the last write
    // packs it.
    SetMemoryCardPlayDataHead(slot);
    const int size = GetMemoryCardDataSize(kKind, row);
    BufferFree(w);
    w.buffer = GetDataMemoryArea(size);
    if (!w.buffer) return false;
    // EventEnd and EventAfterSave enclose the packing. A failed allocation returns before either
    // is called, so they stay paired.
    EventEnd();
    SetMemoryCardSaveDataToBuff(w.buffer, kKind, row);
    EventAfterSave();
    char path[MC_NAME_MAX];
    MemoryCardSetFilePath(path, kKind, row);
    // The buffer now belongs to the running write and must stay allocated until
    // MemoryCardFileSaveMain gives a result; Write frees it then.
    MemoryCardFileSaveInit(kPort, kSlot, path, w.buffer, size);
    return true;
}

void WriteFailed(MC_GAME_WRK& w) {
    BufferFree(w);
    w.slot_flag[w.selected] = MC_SLOT_WRITE_FAILED;
    // WriteStart has already marked the slot as saved in memory, so the record is cleared again.
    // Otherwise the head table would go on listing a save that failed.
    MemoryCardPlayDataHeadClear(w.selected);
    Go(w, 7, kStepError);
}

// Steps first (start a write) and first + 1 (wait for it) of a save's three
// writes; after the last the slot holds the game.
void Write(MC_GAME_WRK& w, uint8_t first, uint32_t done_message) {
    if (w.step == first) {
        if (WriteStart(w))
            w.step = first + 1;
        else
            WriteFailed(w);
        return;
    }
    // 0 means still writing, a negative value failure and a positive one success.
    const int r = MemoryCardFileSaveMain();
    if (r == 0) return;
    if (r < 0) return WriteFailed(w);
    BufferFree(w);
    // With first at 12 the steps run 12, 13, 12, 13, 12, 13, with writes going from 0 to 3, and
    // then on to the reload.
    if (++w.writes < 3) {
        w.step = first;
        return;
    }
    w.slot_flag[w.selected] = MC_SLOT_USED;
    Go(w, done_message, kStepReload);
}

// A yes/no step that goes on to yes_step with yes_message, or ends on no.
void Confirm(MC_GAME_WRK& w, uint32_t yes_message, uint8_t yes_step) {
    // 0 means no answer yet, and the step is simply run again.
    const int answer = YesNo(w);
    if (answer > 0)
        Go(w, yes_message, yes_step);
    else if (answer < 0)
        w.state = 3;
}

// Runs one case per call. Card work is started in one step and polled in the next, so no case
// waits in a loop; a result of 0 leaves the step as it is.
void Step(MC_GAME_WRK& w) {
    switch (w.step) {
        case 0: {
            char search[MC_NAME_MAX];
            MemoryCardMakeSearchDirPath(search, kKind);
            MemoryCardCheckInit(kPort, kSlot, search);
            MemoryCardCheckEveryFrameInit(kPort, kSlot);
            // Flags of an earlier check are dropped here, because step 1 can come back to this
            // step and a blank head file sets no flags of its own.
            std::memset(w.slot_flag, MC_SLOT_EMPTY, sizeof w.slot_flag);
            w.writes = 0;
            w.step = 1;
            break;
        }
        case 1: {
            const int r = MemoryCardCheckMain();
            if (r == 0) break;
            // True means the directory is good, in the same sense as MemoryCardCheckFileBroken.
            // Only then is the head file read; a check that succeeds without it still counts as
            // broken.
            if (r == 1 && MemoryCardCheckDirBroken(kKind)) {
                w.step = 2;
            } else if (r == 1 || r == -6) {
                Broken(w);
            } else if (r == -20) {
                Go(w, 1, kStepError);
            } else if (r == -4) {
                // Nothing is there to replace, so the question is whether to make the directory,
                // asked only if it would fit.
                if (MemoryCardCheckEmpty(kKind))
                    Ask(w, 21, kStepMakeAsk);
                else
                    Go(w, 23, kStepError);
            } else if (r == -2) {
                Ask(w, 3, kStepFormatAsk);
            } else if (r == -1) {
                // Starts the whole check over from step 0 without showing a message.
                w.step = 0;
            } else {
                Go(w, 2, kStepError);
            }
            break;
        }
        case 2:
            if (ReadStart(w, 1))
                w.step = 3;
            else
                Go(w, 2, kStepError);
            break;
        case 3: {
            int code = 0;
            const ReadResult r = ReadStep(w, 1, &code);
            if (r == kReading) break;
            if (r == kReadGood) {
                Unpack(w, 1);
                SetSlotFlags(w);
            } else if (r == kReadBlank) {
                // A head never written names no slot, whatever an earlier card's did.
                MemoryCardPlayDataHeadInit();
            }
            if (r == kReadGood || r == kReadBlank) {
                // With no used slot there are no pictures to wait for, so the list opens at once.
                if (UsedSlots(w))
                    w.step = 4;
                else
                    Go(w, 10, kStepSelect);
            } else if (r == kReadBroken || code == -3) {
                Broken(w);
            } else if (code == -2) {
                Ask(w, 3, kStepFormatAsk);
            } else {
                Go(w, 2, kStepError);
            }
            // Freed only here, after all branches, because Unpack still reads from the buffer.
            BufferFree(w);
            break;
        }
        case 4:
            for (int slot = 0; slot < MC_PLAY_SLOT_NUM; ++slot) {
                if (w.slot_flag[slot] == MC_SLOT_USED)
                    GameDataSaveMcSnapLoadSlot(slot);
                else
                    PictureFree(w, slot);
            }
            w.step = 5;
            break;
        case 5:
            // When Watch reports true the rest of the case is skipped, so the error step handed to
            // it isn't overwritten. The later steps that call it follow the same rule.
            if (Watch(w, 13, kStepError)) break;
            // The list opens only when the picture of each used slot is ready.
            if (AllUsedPicturesReady(w)) {
                w.selected = static_cast<uint8_t>(FirstUsedSlot(w));
                Go(w, 10, kStepSelect);
            }
            break;
        case kStepSelect:
            if (!Watch(w, 13, kStepError)) Select(w);
            break;
        case 7: {
            if (Watch(w, 13, kStepError)) break;
            const int answer = YesNo(w);
            if (answer > 0) {
                w.writes = 0;
                Go(w, 30, 8);
            } else if (answer < 0) {
                Go(w, 10, kStepSelect);
            }
            break;
        }
        case 8:
            MemoryCardCheckEveryFrameInit(kPort, kSlot);
            w.step = 9;
            break;
        case 9:
            if (Watch(w, 13, kStepError)) break;
            // The picture is released only after the screen reports the slot faded out, not while
            // it may still be on view.
            if (SaveScrIsSlotFadedOut()) {
                PictureFree(w, w.selected);
                w.step = 10;
            }
            break;
        case 10:
            // Row 0 is read back before it is rewritten, so that what the card holds can be merged
            // into the new system data.
            if (ReadStart(w, 0))
                w.step = 11;
            else
                Go(w, 7, kStepError);
            break;
        case 11: {
            int code = 0;
            const ReadResult r = ReadStep(w, 0, &code);
            if (r == kReading) break;
            if (r == kReadGood) {
                // Unpack overwrites the live title-menu record, so it is backed up before and
                // merged after. The first write then packs the merged result. A blank file has
                // nothing to merge and skips this.
                TitleMenuItemOpenBackup();
                Unpack(w, 0);
                TitleMenuItemOpenMerge();
            }
            if (r == kReadGood || r == kReadBlank) {
                w.writes = 0;
                Go(w, 30, kStepWrite);
            } else {
                // A broken file or code -3 gives message 25, code -2 gives 13 and other failures
                // 7. None of these has written anything yet.
                Go(w, r == kReadBroken || code == -3 ? 25 : (code == -2 ? 13 : 7), kStepError);
            }
            BufferFree(w);
            break;
        }
        case kStepWrite:
        case kStepWrite + 1:
            Write(w, kStepWrite, 8);
            break;
        case kStepError:
            w.writes = 0;
            ErrorEntry(w, w.message < 2, kStepErrorWait);
            break;
        case kStepErrorWait:
            if (ErrorWait(w, true, SaveScrMsgIsOpen())) w.state = 3;
            break;
        case kStepReload:
            // Loads the picture again from the new save; step 17 holds back the final step until
            // it is ready.
            GameDataSaveMcSnapLoadSlot(w.selected);
            w.step = 17;
            break;
        case 17:
            if (PictureReady(w, w.selected)) w.step = kStepDone;
            break;
        case kStepDone:
            if (SaveScrMsgIsOpen() && (Decide(SND_SE_DECIDE) || Cancel())) {
                // Set only when the player leaves after a completed save, not on the cancel or
                // error exits. McSaveGameMain passes the same flag to Main.
                title_start_flg.start_menu = 1;
                w.state = 3;
            }
            break;
        case kStepReplaceAsk:
            // Asks again on entry, so the choice is 1 when the following step first looks for an
            // answer. The make and format questions do the same.
            Ask(w, 22, kStepReplaceAsk + 1);
            break;
        case kStepReplaceAsk + 1:
            if (!Watch(w, 13, kStepError)) Confirm(w, 18, kStepDelete);
            break;
        case kStepDelete:
            MemoryCardDirDelInit(kPort, kSlot, kKind);
            w.step = kStepDelete + 1;
            break;
        case kStepDelete + 1: {
            const int r = MemoryCardDirDelMain();
            // Once the old directory is gone the new one is made without another question.
            if (r > 0)
                Go(w, 18, kStepMake);
            else if (r < 0)
                Go(w, 19, kStepError);
            break;
        }
        case kStepMakeAsk:
            Ask(w, 21, kStepMakeAsk + 1);
            break;
        case kStepMakeAsk + 1:
            if (!Watch(w, 13, kStepError)) Confirm(w, 18, kStepMake);
            break;
        case kStepMake: {
            BufferFree(w);
            const int size = GetMemoryCardDirSize(kKind);
            w.buffer = GetDataMemoryArea(size);
            if (!w.buffer) {
                Go(w, 19, kStepError);
                break;
            }
            // The buffer is in use until MemoryCardNewMakeMain gives a result, so it is freed in
            // the next step and not here.
            MemoryCardNewMakeInit(kPort, kSlot, kKind, w.buffer, size);
            w.step = kStepMake + 1;
            break;
        }
        case kStepMake + 1: {
            const int r = MemoryCardNewMakeMain();
            if (r == 0) break;
            BufferFree(w);
            if (r < 0) {
                Go(w, 19, kStepError);
                break;
            }
            // A new directory holds no saves, so the table is emptied and the first save goes into
            // slot 0 without asking: rows 0, 2 and 1.
            MemoryCardPlayDataHeadInit();
            w.writes = 0;
            w.selected = 0;
            Go(w, 30, kStepFirstWrite);
            break;
        }
        case kStepFirstWrite:
        case kStepFirstWrite + 1:
            Write(w, kStepFirstWrite, 20);
            break;
        case kStepFormatAsk:
            Ask(w, 3, kStepFormatAsk + 1);
            break;
        case kStepFormatAsk + 1: {
            const int r = MemoryCardCheckEveryFrameMain();
            // Polled directly instead of through Watch, because -2 is the very result that led to
            // this question and must not end it.
            if (r < 0 && r != -2) {
                Go(w, r == -1 || r == -20 ? 1 : 2, kStepError);
                break;
            }
            const int answer = YesNo(w);
            if (answer > 0)
                Go(w, 4, kStepFormat);
            else if (answer < 0)
                w.state = 3;
            break;
        }
        case kStepFormat:
            MemoryCardFormatInit(kPort, kSlot);
            w.step = kStepFormat + 1;
            break;
        case kStepFormat + 1: {
            const int r = MemoryCardFormatMain();
            if (r > 0)
                Go(w, 57, kStepFormatted);
            else if (r < 0)
                Go(w, 5, kStepError);
            break;
        }
        case kStepFormatted:
            // Keeps message 57 up for a while: the count starts at 1 and reaches 60 on the 59th
            // call of the next step, which then goes on to make the directory.
            w.counter = 1;
            w.step = kStepFormatted + 1;
            break;
        case kStepFormatted + 1:
            if (++w.counter >= 60) Go(w, 18, kStepMake);
            break;
    }
}

}  // namespace

void McSaveGameInit(void) { Begin(mc_save_wrk); }

int McSaveGameMain(void) { return Main(mc_save_wrk, title_start_flg.start_menu, Step); }

void GameDataSaveEnd(void) { End(mc_save_wrk); }

void GameDataSaveMcSnapLoadSlot(int slot) {
    // The slot may come from outside this machine, so it is checked before it picks a picture.
    if (slot < 0 || slot >= MC_PLAY_SLOT_NUM) return;
    PictureLoad(mc_save_wrk, slot, 5);
}
