/*
 * Saves and loads the album on a memory card, as two state machines that advance one step per call
 * and share most of their steps. PhaseOne opens the screen, calls the side's main until it returns
 * 1, then closes the screen and asks for the phase it came from. That main is Top, which gets the
 * card buffer, runs the slot choice and hands over to SaveCard or LoadCard. Card work comes in
 * pairs: one step starts an operation, the next polls it while the result is 0. What the steps
 * share, such as the cursor, the scan index, the file pass and one state per album, lives in the
 * side's ALBUM_CARD_CTRL.
 */
#include "game/outgame/album_card.h"

#include <cstring>

#include "game/2d/layout_wdw.h"
#include "game/2d/menu_mouse.h"
#include "game/outgame/album_card_scr.h"
#include "game/outgame/album_mem.h"
#include "game/outgame/album_view.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_path.h"
#include "game/system/mc_save.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

// One control block per side, put back to its defaults by CtrlInit each time the side's phase
// opens, so nothing chosen in one visit carries over to the next.
ALBUM_CARD_CTRL album_save_ctrl{};
ALBUM_CARD_CTRL album_load_ctrl{};

namespace {

// The port is the player's choice (c.port, 0 or 1), while the slot within it is fixed.
constexpr int kCardSlot = 0;
// The two files of a card album. WriteStart uses its pass counter directly as the row, so the
// header must stay 0 and the data 1.
constexpr int kRowHeader = 0, kRowData = 1;
// Both come to one and a half seconds: 75 frames at 50 a second, 90 at 60.
constexpr int kErrorFramesPal = 75, kErrorFrames = 90;
constexpr int kFormatDoneFrames = 59;

// Card messages.
enum : int32_t {
    // Message numbers. ErrorEnd compares them by order, so kMsgChecking and kMsgNoCard must stay
    // the two lowest.
    kMsgChecking = 0,
    kMsgNoCard = 1,
    kMsgCardError = 2,
    kMsgFormatAsk = 3,
    kMsgFormatting = 4,
    kMsgFormatFailed = 5,
    kMsgSaveSlot = 6,
    kMsgSaveFailed = 7,
    kMsgSaved = 8,
    kMsgOverwriteAsk = 11,
    kMsgLoadSlot = 12,
    kMsgUnformattedWatch = 13,
    kMsgLoadAsk = 14,
    kMsgLoadFailed = 15,
    kMsgLoaded = 16,
    kMsgMakeAsk = 26,
    kMsgNoRoom = 38,
    kMsgSaveList = 39,
    kMsgDamagedAsk = 40,
    kMsgSaving = 41,
    kMsgLoadList = 42,
    kMsgDamaged = 43,
    kMsgLoading = 44,
    kMsgNoAlbum = 45,
    kMsgMakeFailed = 47,
    kMsgPreparing = 48,
    kMsgFormatted = 57,
};

// Save card steps.
enum : uint8_t {
    // A step that starts an operation or a question is followed by the step that polls or answers
    // it. LoadCard shares the numbers 0 to 9 and 14 to 16 and has no case for those from 17 up.
    kStepInfo = 0,
    kStepInfoWait = 1,
    kStepScan = 2,
    kStepScanWait = 3,
    kStepHeader = 4,
    kStepHeaderWait = 5,
    kStepListStart = 6,
    kStepList = 7,
    kStepCheck = 8,
    kStepCheckWait = 9,
    kStepOverwriteAsk = 10,
    kStepOverwriteAnswer = 11,
    kStepWrite = 12,
    kStepWriteWait = 13,
    kStepError = 14,
    kStepErrorWait = 15,
    kStepDone = 16,
    kStepDamagedAsk = 17,
    kStepDamagedAnswer = 18,
    kStepDelete = 19,
    kStepDeleteWait = 20,
    kStepMakeAsk = 21,
    kStepMakeAnswer = 22,
    kStepMake = 23,
    kStepMakeWait = 24,
    kStepFormatAsk = 25,
    kStepFormatAnswer = 26,
    kStepFormat = 27,
    kStepFormatWait = 28,
    kStepFormatted = 29,
    kStepFormattedWait = 30,
};

// Load card steps that differ from the save side's numbering.
enum : uint8_t {
    // These reuse 10 to 13, which mean overwrite question and write on the save side, so a step
    // number can be read only together with its side.
    kLoadAsk = 10,
    kLoadAnswer = 11,
    kLoadRead = 12,
    kLoadReadWait = 13,
};

// Outlives the load's control block. PhaseOne sets it to 1 after a completed load and does not put
// it back to 0, so a cancelled load leaves the value it found.
int load_result = 0;

struct ALBUM_CARD_PHASE {
    int step;
    int16_t back;  // the phase to return to
};
// PhaseInit replaces the -1 before PhaseOne uses it.
ALBUM_CARD_PHASE save_phase{0, -1};
ALBUM_CARD_PHASE load_phase{0, -1};

void Se(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }
bool CardDecide() { return CheckPadTrgPlaySe(static_cast<int>(pad_key[0]), static_cast<int>(SND_SE_DECIDE), 0) != 0; }
bool CardCancel() { return CheckPadTrgPlaySe(static_cast<int>(pad_key[1]), static_cast<int>(SND_SE_CANCEL), 0) != 0; }
bool CancelRepeat() {
    return CheckPadRptPlaySe(static_cast<int>(pad_key[1]), static_cast<int>(SND_SE_CANCEL), 0) != 0;
}
// Repeat and Trigger pass -1 for the sound; their callers play the cursor sound themselves, once
// the move is known.
bool Repeat(int mask) { return CheckPadRptPlaySe(mask, -1, 0) != 0; }
bool Trigger(int mask) { return CheckPadTrgPlaySe(mask, -1, 0) != 0; }

// List index 0..4 to the card's album number 1..5. This is the kind the card functions take, not
// the cover kind in ALBUM_INFO, which runs 1..8.
int Kind(int album) { return album + 1; }

// Message and step change together so the window matches the work. The new step runs on the next
// call, because SaveCard and LoadCard switch on the step they read at entry.
void Go(ALBUM_CARD_CTRL& c, int32_t message, uint8_t step) {
    c.message = message;
    c.card_step = step;
}

// The choice is 0 for yes and 1 for no, so a question opens on no and a hasty press of the decide
// button does not overwrite, delete or format.
void Ask(ALBUM_CARD_CTRL& c, int32_t message, uint8_t step) {
    c.yes_no = 1;
    Go(c, message, step);
}

// Has to run before the steps that poll the card with MemoryCardCheckEveryFrameMain; that is why
// the list and the questions each have a start step of their own.
void WatchStart(const ALBUM_CARD_CTRL& c) { MemoryCardCheckEveryFrameInit(c.port, kCardSlot); }

// The watch after a list or question step's own work.
void Watch(ALBUM_CARD_CTRL& c, int32_t unformatted) {
    // Zero or more leaves the step alone. A negative result overrides whatever the step has just
    // chosen: -2 gives the caller's message for an unformatted card, -1 and -20 no card, the rest
    // a card error.
    const int r = MemoryCardCheckEveryFrameMain();
    if (r >= 0) return;
    Go(c, r == -2 ? unformatted : (r == -1 || r == -20 ? kMsgNoCard : kMsgCardError), kStepError);
}

// A yes/no answer: 1 yes, -1 no or cancel, 0 none yet.
int Answer(ALBUM_CARD_CTRL& c, bool right_repeats, bool cancel_repeats) {
    // Both directions are read before the test, so left and right in the same call flip the choice
    // once, not twice. The flip comes before the decide test, so a press in the same call answers
    // with the new choice.
    const bool left = Repeat(PAD_LEFT);
    const bool right = right_repeats ? Repeat(PAD_RIGHT) : Trigger(PAD_RIGHT);
    if (left || right) {
        c.yes_no ^= 1;
        Se(SND_SE_CURSOR);
    }
    if (CardDecide()) return c.yes_no == 0 ? 1 : -1;
    if (cancel_repeats ? CancelRepeat() : CardCancel()) return -1;
    return 0;
}

// Filling by bytes works because each state is a single byte.
void ClearStates(ALBUM_CARD_CTRL& c) { std::memset(c.state, ALBUM_CARD_NONE, sizeof c.state); }

// A damaged album counts as present: the load list shows it and the cursor may stand on it, though
// LoadList refuses to load it.
int FirstPresent(const ALBUM_CARD_CTRL& c) {
    for (int i = 0; i < ALBUM_CARD_NUM; ++i)
        if (c.state[i] != ALBUM_CARD_NONE) return i;
    return -1;
}

void* Buffer() { return GetAlbumMemAddr(); }

// A file of the album's kind fits the card buffer.
bool Fits(int size) { return size > 0 && size <= ALBUM_MEM_SIZE; }

// ---- Shared steps --------------------------------------------------------------

void ScanStart(ALBUM_CARD_CTRL& c) {
    // Looks for the directory of the album at c.scan; ScanWait files the result under the same
    // index, so c.scan must not move in between.
    char path[64];
    MemoryCardMakeSearchDirPath(path, Kind(c.scan));
    MemoryCardCheckInit(c.port, kCardSlot, path);
    c.card_step = kStepScanWait;
}

void ScanWait(ALBUM_CARD_CTRL& c, bool save) {
    const int r = MemoryCardCheckMain();
    if (r == 0) return;
    // Bound to the current album here, so the increment of c.scan further down does not shift it.
    uint8_t& state = c.state[c.scan];
    // MemoryCardCheckDirBroken answers non-zero for a directory that is whole, the reverse of what
    // its name suggests. A found directory that fails it is kept as damaged, not dropped from the
    // list.
    if (r == 1)
        state = MemoryCardCheckDirBroken(Kind(c.scan)) ? ALBUM_CARD_VALID : ALBUM_CARD_DAMAGED;
    else if (r == -6)
        state = ALBUM_CARD_DAMAGED;
    else if (r == -4)
        state = ALBUM_CARD_NONE;
    else if (r == -2)
        return save ? Ask(c, kMsgFormatAsk, kStepFormatAsk) : Go(c, kMsgNoAlbum, kStepError);
    else
        return Go(c, r == -20 ? kMsgNoCard : kMsgCardError, kStepError);
    // The step repeats for the indexes 0 to 4. When c.scan reaches 5 it goes back to 0, since the
    // header pass walks the same albums again.
    if (++c.scan < ALBUM_CARD_NUM) {
        c.card_step = kStepScan;
        return;
    }
    // Loading needs at least one album to point at, so an empty card ends here. Saving goes on,
    // since an empty row is a place to save to.
    if (!save) {
        const int first = FirstPresent(c);
        if (first < 0) return Go(c, kMsgNoAlbum, kStepError);
        c.cursor = static_cast<int8_t>(first);
    }
    c.scan = 0;
    AlbumSlotInfoClearAll();
    c.card_step = kStepHeader;
}

void HeaderStart(ALBUM_CARD_CTRL& c) {
    const int kind = Kind(c.scan);
    const int size = GetMemoryCardDataSize(kind, kRowHeader);
    char path[64];
    MemoryCardSetFilePath(path, kind, kRowHeader);
    // A size that does not fit is passed as 0, so the load is never asked to put more into the
    // buffer than it holds. HeaderWait tests the size again, so such a file cannot pass as good.
    MemoryCardFileLoadInit(c.port, kCardSlot, path, Buffer(), Fits(size) ? size : 0);
    c.card_step = kStepHeaderWait;
}

void HeaderWait(ALBUM_CARD_CTRL& c, bool save) {
    const int r = MemoryCardFileLoadMain();
    if (r == 0) return;
    uint8_t& state = c.state[c.scan];
    if (r == 1) {
        const int kind = Kind(c.scan);
        const int size = GetMemoryCardDataSize(kind, kRowHeader);
        // MemoryCardCheckFileBroken is non-zero for a file that holds, MemoryCardCheckNewFileLoad
        // for one that was made but never written. An album made but never saved therefore does
        // not count as good.
        const bool good = Fits(size) && MemoryCardCheckFileBroken(Buffer(), size) &&
                          !MemoryCardCheckNewFileLoad(Buffer(), size);
        // The header is unpacked only after the checks, and only for an album whose directory
        // passed the scan. In this step a state can only go from valid to damaged; an absent album
        // stays absent whatever its read returns.
        if (good && state == ALBUM_CARD_VALID && DevelopMemoryCardLoadData(Buffer(), kind, kRowHeader, size))
            AlbumSlotInfoSetCur(c.scan);
        else if (state == ALBUM_CARD_VALID)
            state = ALBUM_CARD_DAMAGED;
    } else if (r >= -5 && r <= -3) {
        // A header that cannot be read spoils just its own album. The scan goes on, and an absent
        // album, which has no header to read, keeps its state.
        if (state == ALBUM_CARD_VALID) state = ALBUM_CARD_DAMAGED;
    } else if (r == -2) {
        return Go(c, kMsgNoAlbum, kStepError);
    } else {
        return Go(c, kMsgCardError, kStepError);
    }
    if (++c.scan < ALBUM_CARD_NUM) {
        c.card_step = kStepHeader;
        return;
    }
    if (save) {
        // The save list starts at the top whatever the rows hold, while the load list starts at
        // the first present album.
        c.cursor = 0;
        AlbumCurInfoStamp();
        return Go(c, kMsgSaveList, kStepListStart);
    }
    const int first = FirstPresent(c);
    if (first < 0) return Go(c, kMsgNoAlbum, kStepError);
    c.cursor = static_cast<int8_t>(first);
    Go(c, kMsgLoadList, kStepListStart);
}

// Runs once on entering an error. States, headers and cursor are dropped because the card may be
// changed while the message is up; the way back to a list is a new scan from kStepInfo.
void ErrorEnd(ALBUM_CARD_CTRL& c, bool save) {
    c.scan = 0;
    ClearStates(c);
    AlbumSlotInfoClearAll();
    c.cursor = 0;
    WatchStart(c);
    // No card, and on the load side no album, describe the card as it is now and may be replaced
    // at once. Other messages report something that happened, so they get a countdown in which a
    // pulled card cannot replace them.
    const bool quiet = c.message <= kMsgNoCard || (!save && c.message == kMsgNoAlbum);
    c.countdown = quiet ? 0 : (GetPALMode() ? kErrorFramesPal : kErrorFrames);
    c.card_step = kStepErrorWait;
}

void ErrorWait(ALBUM_CARD_CTRL& c, bool save, bool window_open) {
    // Back to the slot choice. card_step keeps its value, which does no harm because SlotChoice
    // sets it to kStepInfo before the card steps run again.
    if (window_open && (CardDecide() || CardCancel())) {
        c.mode = 0;
        c.message = save ? kMsgSaveSlot : kMsgLoadSlot;
        return;
    }
    if (c.countdown > 0) --c.countdown;
    const int r = MemoryCardCheckEveryFrameMain();
    // The card is examined again from the start. On the save side an unformatted card takes this
    // way too, since kStepInfo leads on to the format question; the load side has nothing to offer
    // and just shows that there is no album.
    if (r == -1 || (r == -2 && save)) return Go(c, kMsgChecking, kStepInfo);
    if (r == -2) c.message = kMsgNoAlbum;
    // With a countdown of 90, a missing card can change the message from the 90th call on, because
    // the countdown is lowered before this test.
    if (r == -20 && c.countdown == 0) c.message = kMsgNoCard;
    // The watch has given a result, so it is started again to be able to report the next change.
    if (r != 0) WatchStart(c);
}

void Done(ALBUM_CARD_CTRL& c) {
    if (CardDecide() || CardCancel()) c.top_step = 3;
}

// The card-slot choice.
void SlotChoice(ALBUM_CARD_CTRL& c, bool window_open) {
    if (!window_open) return;
    // With two ports, up and down do the same: the port flips between 0 and 1.
    if (Repeat(PAD_UP) || Repeat(PAD_DOWN)) {
        c.port ^= 1;
        Se(SND_SE_CURSOR);
    }
    if (CardDecide()) {
        // The access port is set before any card step runs, and kStepInfo makes sure that results
        // from the other port are not reused.
        MemoryCardSetAccessPort(c.port);
        c.mode = 1;
        c.card_step = kStepInfo;
    } else if (CardCancel()) {
        c.top_step = 3;
    }
}

// The list's mouse: rows 40 pixels apart from the list item's box.
void ListMouse(ALBUM_CARD_CTRL& c, int (*box_of)(float*, float*, float*, float*), float step, int (*may_pick)(int)) {
    Vantor_MenuBox box{};
    if (!Vantor_MenuMouseBegin(2, nullptr) || !box_of(&box.x, &box.y, &box.width, &box.height)) return;
    // The box is moved to the cursor's row before the step function compares it with the mouse:
    // with a step of 40 and the cursor on row 3 it goes down by 120.
    box.y += step * static_cast<float>(c.cursor);
    c.cursor = static_cast<int8_t>(MenuMouseStepList(c.cursor, &box, 0.0f, step, ALBUM_CARD_NUM, may_pick));
}

// Top steps shared by both sides: the buffer, the run, the end.
int Top(ALBUM_CARD_CTRL& c, bool save, void (*card)(ALBUM_CARD_CTRL&), bool slot_window_open) {
    // Steps 0 and 1 request the buffer and wait for it, 2 is the work and 3 the end. Leaving goes
    // through step 3, so the buffer is released in one place, on the call after the player asked
    // to leave.
    switch (c.top_step) {
        case 0:
            AlbumMemInit(ALBUM_MEM_SIZE, __FILE__, __LINE__);
            c.top_step = 1;
            return 0;
        case 1: {
            const int r = AlbumMemMain();
            if (r == 0) return 0;
            c.top_step = 2;
            if (r < 0) {
                // No buffer: the card error stays until the player leaves.
                c.mode = 1;
                // kStepDone touches neither the card nor the buffer; it only waits for a button
                // and then moves to the end step.
                Go(c, kMsgCardError, kStepDone);
                return 0;
            }
            c.message = save ? kMsgSaveSlot : kMsgLoadSlot;
            return 0;
        }
        case 2:
            if (c.mode == 0)
                SlotChoice(c, slot_window_open);
            else
                card(c);
            return 0;
        default:
            AlbumMemFree(__FILE__, __LINE__);
            return 1;
    }
}

// ---- Saving --------------------------------------------------------------------

int SavePick(int) { return 1; }

// Writes one of the album's two files, header on pass 0 and data on pass 1. Both go through the
// same buffer, so the second is packed only after WriteWait has seen the first one finished.
void WriteStart(ALBUM_CARD_CTRL& c) {
    const int kind = Kind(c.cursor);
    const int row = c.file_pass;
    const int size = GetMemoryCardDataSize(kind, row);
    c.message = kMsgSaving;
    if (!Fits(size) || Buffer() == nullptr) {
        c.state[c.cursor] = ALBUM_CARD_DAMAGED;
        AlbumSlotInfoClear(c.cursor);
        return Go(c, kMsgSaveFailed, kStepError);
    }
    SetMemoryCardSaveDataToBuff(Buffer(), kind, row);
    char path[64];
    MemoryCardSetFilePath(path, kind, row);
    MemoryCardFileSaveInit(c.port, kCardSlot, path, Buffer(), size);
    // Counted when the write starts, so WriteWait sees 1 after the header and goes round again,
    // and 2 after the data and finishes. Whoever enters kStepWrite for a new save must set the
    // pass to 0 first.
    ++c.file_pass;
    c.card_step = kStepWriteWait;
}

void WriteWait(ALBUM_CARD_CTRL& c) {
    const int r = MemoryCardFileSaveMain();
    if (r == 0) return;
    if (r < 0) {
        c.state[c.cursor] = ALBUM_CARD_DAMAGED;
        AlbumSlotInfoClear(c.cursor);
        return Go(c, kMsgSaveFailed, kStepError);
    }
    if (c.file_pass < 2) {
        c.card_step = kStepWrite;
        return;
    }
    // The row becomes valid only after both files are written; a failure in either marks it
    // damaged and clears its header.
    c.state[c.cursor] = ALBUM_CARD_VALID;
    AlbumSlotInfoSetCur(c.cursor);
    Go(c, kMsgSaved, kStepDone);
}

void SaveCheckWait(ALBUM_CARD_CTRL& c) {
    const int r = MemoryCardCheckMain();
    if (r == 0) return;
    const int kind = Kind(c.cursor);
    // The directory is whole here, but the header pass may still have marked the album damaged.
    // Then it is deleted and made anew instead of being overwritten.
    if (r == 1 && MemoryCardCheckDirBroken(kind)) {
        if (c.state[c.cursor] == ALBUM_CARD_DAMAGED)
            Ask(c, kMsgDamagedAsk, kStepDamagedAsk);
        else
            Ask(c, kMsgOverwriteAsk, kStepOverwriteAsk);
    } else if (r == 1 || r == -6) {
        // A broken album is offered for replacement only if MemoryCardCheckEmptyBroken agrees. An
        // absent one is tested with MemoryCardCheckEmpty instead, as nothing of it is on the card
        // yet.
        if (MemoryCardCheckEmptyBroken(kind))
            Ask(c, kMsgDamagedAsk, kStepDamagedAsk);
        else
            Go(c, kMsgNoRoom, kStepError);
    } else if (r == -4) {
        if (MemoryCardCheckEmpty(kind))
            Ask(c, kMsgMakeAsk, kStepMakeAsk);
        else
            Go(c, kMsgNoRoom, kStepError);
    } else if (r == -20 || r == -1) {
        Go(c, kMsgNoCard, kStepError);
    } else if (r == -2) {
        Ask(c, kMsgFormatAsk, kStepFormatAsk);
    } else {
        Go(c, kMsgCardError, kStepError);
    }
}

// A question that goes on to yes_step with yes_message, or back to the list.
void Question(ALBUM_CARD_CTRL& c, bool right_repeats, int32_t yes_message, uint8_t yes_step) {
    const int answer = Answer(c, right_repeats, true);
    if (answer > 0) {
        // Only the overwrite question goes straight to writing. The delete and make answers reach
        // it through kStepMakeWait, which sets the pass to 0 itself.
        if (yes_step == kStepWrite) c.file_pass = 0;
        Go(c, yes_message, yes_step);
    } else if (answer < 0) {
        Go(c, kMsgSaveList, kStepListStart);
    }
}

void SaveList(ALBUM_CARD_CTRL& c) {
    // Input waits until the list has slid in.
    if (!AlbumSaveScrListIsIn()) return;
    ListMouse(c, AlbumSaveScrMouseBox, AlbumSaveScrMouseStep(), SavePick);
    if (Repeat(PAD_UP)) {
        // Adding the count before the remainder keeps the value from going negative: from row 0,
        // (0 + 5 - 1) % 5 gives 4.
        c.cursor = static_cast<int8_t>((c.cursor + ALBUM_CARD_NUM - 1) % ALBUM_CARD_NUM);
        Se(SND_SE_CURSOR);
    } else if (Repeat(PAD_DOWN)) {
        c.cursor = static_cast<int8_t>((c.cursor + 1) % ALBUM_CARD_NUM);
        Se(SND_SE_CURSOR);
    }
    if (CardDecide()) {
        Ask(c, kMsgChecking, kStepCheck);
    } else if (CardCancel()) {
        c.mode = 0;
        c.message = kMsgSaveSlot;
    }
}

void SaveCard(ALBUM_CARD_CTRL& c) {
    // Kept because the switch changes card_step, while the watch at the end must go by the step
    // that ran. The start steps are thus not polled in the call that starts the watch.
    const uint8_t step = c.card_step;
    switch (step) {
        case kStepInfo:
            MemoryCardGetCardInfoInit(c.port, kCardSlot);
            Go(c, kMsgChecking, kStepInfoWait);
            break;
        case kStepInfoWait: {
            const int r = MemoryCardGetCardInfoMain();
            if (r == 0) break;
            // A result of 1 or -1 only says that a card answered; whether it is formatted is asked
            // separately. Without a format the player gets the question instead of a scan.
            if ((r == 1 || r == -1) && GetAccessMemoryCardFormat()) {
                c.scan = 0;
                Go(c, kMsgChecking, kStepScan);
            } else if (r == 1 || r == -1 || r == -2) {
                Ask(c, kMsgFormatAsk, kStepFormatAsk);
            } else {
                Go(c, r == -20 ? kMsgNoCard : kMsgCardError, kStepError);
            }
            break;
        }
        case kStepScan: ScanStart(c); break;
        case kStepScanWait: ScanWait(c, true); break;
        case kStepHeader: HeaderStart(c); break;
        case kStepHeaderWait: HeaderWait(c, true); break;
        case kStepListStart:
            WatchStart(c);
            Go(c, kMsgSaveList, kStepList);
            break;
        case kStepList: SaveList(c); break;
        case kStepCheck: {
            char path[64];
            MemoryCardMakeSearchDirPath(path, Kind(c.cursor));
            MemoryCardCheckInit(c.port, kCardSlot, path);
            Go(c, kMsgChecking, kStepCheckWait);
            break;
        }
        case kStepCheckWait: SaveCheckWait(c); break;
        case kStepOverwriteAsk:
            WatchStart(c);
            Ask(c, kMsgOverwriteAsk, kStepOverwriteAnswer);
            break;
        case kStepOverwriteAnswer: Question(c, true, kMsgSaving, kStepWrite); break;
        case kStepWrite: WriteStart(c); break;
        case kStepWriteWait: WriteWait(c); break;
        case kStepError: ErrorEnd(c, true); break;
        case kStepErrorWait: ErrorWait(c, true, AlbumSaveScrMsgIsOpen() != 0); break;
        case kStepDone: Done(c); break;
        case kStepDamagedAsk:
            WatchStart(c);
            Ask(c, kMsgDamagedAsk, kStepDamagedAnswer);
            break;
        case kStepDamagedAnswer: Question(c, false, kMsgPreparing, kStepDelete); break;
        // The longest way to a save. A damaged album runs through steps 17, 18, 19, 20, 23 and 24,
        // then 12 and 13 twice, once for each file, and ends at 16.
        case kStepDelete:
            MemoryCardAllFileDelInit(c.port, kCardSlot, Kind(c.cursor));
            Go(c, kMsgPreparing, kStepDeleteWait);
            break;
        case kStepDeleteWait: {
            const int r = MemoryCardAllFileDelMain();
            if (r == 0) break;
            Go(c, kMsgPreparing, r == 1 ? kStepMake : kStepError);
            break;
        }
        case kStepMakeAsk:
            WatchStart(c);
            Ask(c, kMsgMakeAsk, kStepMakeAnswer);
            break;
        case kStepMakeAnswer: Question(c, true, kMsgPreparing, kStepMake); break;
        case kStepMake:
            MemoryCardNewMakeInit(c.port, kCardSlot, Kind(c.cursor), Buffer(), ALBUM_MEM_SIZE);
            // Stamped here as well as in HeaderWait, because a card formatted right after
            // kStepInfoWait comes here without passing the header scan.
            AlbumCurInfoStamp();
            Go(c, kMsgPreparing, kStepMakeWait);
            break;
        case kStepMakeWait: {
            const int r = MemoryCardNewMakeMain();
            if (r == 0) break;
            if (r == 1) {
                c.file_pass = 0;
                Go(c, kMsgSaving, kStepWrite);
            } else {
                Go(c, kMsgMakeFailed, kStepError);
            }
            break;
        }
        case kStepFormatAsk:
            WatchStart(c);
            Ask(c, kMsgFormatAsk, kStepFormatAnswer);
            break;
        case kStepFormatAnswer: {
            const int answer = Answer(c, true, false);
            // Leaves before the watch below, which could otherwise put an error over the slot
            // message.
            if (answer < 0) {
                c.mode = 0;
                c.message = kMsgSaveSlot;
                break;
            }
            if (answer > 0) Go(c, kMsgFormatting, kStepFormat);
            // This step polls for itself and not through Watch, because -2, an unformatted card,
            // is the very state the question is about and must not end it. A card pulled in the
            // same call as a yes still wins over the format.
            const int r = MemoryCardCheckEveryFrameMain();
            if (r == -1 || r == -20)
                Go(c, kMsgNoCard, kStepError);
            else if (r < 0 && r != -2)
                Go(c, kMsgCardError, kStepError);
            break;
        }
        case kStepFormat:
            MemoryCardFormatInit(c.port, kCardSlot);
            Go(c, kMsgFormatting, kStepFormatWait);
            break;
        case kStepFormatWait: {
            const int r = MemoryCardFormatMain();
            if (r == 0) break;
            Go(c, r == 1 ? kMsgFormatted : kMsgFormatFailed, r == 1 ? kStepFormatted : kStepError);
            break;
        }
        case kStepFormatted:
            // Counting from 1 and leaving when the count exceeds 59, the message stays for 59
            // calls of the waiting step. Then the album under the cursor is made and saved without
            // a return to the list.
            c.format_wait = 1;
            Go(c, kMsgFormatted, kStepFormattedWait);
            break;
        case kStepFormattedWait:
            if (++c.format_wait > kFormatDoneFrames) Go(c, kMsgPreparing, kStepMake);
            break;
        default: break;
    }
    const bool watched = step == kStepList || step == kStepOverwriteAnswer || step == kStepDamagedAnswer ||
                         step == kStepMakeAnswer;
    // The mode test matters when the player has just cancelled to the slot choice: the watch must
    // not then replace that message with a card error.
    if (watched && c.mode == 1) Watch(c, kMsgUnformattedWatch);
}

// ---- Loading -------------------------------------------------------------------

int LoadPick(int row) { return album_load_ctrl.state[row] != ALBUM_CARD_NONE; }

// The next present album from the cursor in direction dir, cyclically.
int NextPresent(const ALBUM_CARD_CTRL& c, int dir) {
    for (int k = 1; k <= ALBUM_CARD_NUM; ++k) {
        // The second remainder is needed because C++ keeps the sign: from row 0 upwards, -1 % 5 is
        // -1, and adding 5 makes it 4. With albums on rows 1 and 3 and the cursor on 3, going down
        // tries 4 and 0 and stops at 1. The fifth try is the cursor's own row, so a lone album
        // keeps the cursor.
        const int i = ((c.cursor + dir * k) % ALBUM_CARD_NUM + ALBUM_CARD_NUM) % ALBUM_CARD_NUM;
        if (c.state[i] != ALBUM_CARD_NONE) return i;
    }
    return c.cursor;
}

void LoadList(ALBUM_CARD_CTRL& c) {
    if (!AlbumLoadScrListIsIn()) return;
    const int before = c.cursor;
    ListMouse(c, AlbumLoadScrMouseBox, AlbumLoadScrMouseStep(), LoadPick);
    if (Repeat(PAD_UP))
        c.cursor = static_cast<int8_t>(NextPresent(c, -1));
    else if (Repeat(PAD_DOWN))
        c.cursor = static_cast<int8_t>(NextPresent(c, 1));
    // Compared with the row at entry, so mouse and pad moves sound alike and a press that finds no
    // other album stays silent.
    if (c.cursor != before) Se(SND_SE_CURSOR);
    // The decide button is read without a sound, since the sound depends on the row: a damaged
    // album gets the refusal.
    if (CheckPadTrgPlaySe(static_cast<int>(pad_key[0]), -1, 0)) {
        if (c.state[c.cursor] == ALBUM_CARD_VALID) {
            Se(SND_SE_DECIDE);
            Go(c, kMsgChecking, kStepCheck);
        } else {
            Se(SND_SE_REFUSE);
            Go(c, kMsgDamaged, kStepError);
        }
    } else if (CardCancel()) {
        c.mode = 0;
        c.message = kMsgLoadSlot;
    }
}

void LoadCheckWait(ALBUM_CARD_CTRL& c) {
    const int r = MemoryCardCheckMain();
    if (r == 0) return;
    // The card is looked at again although the scan found the album valid; what it holds now
    // decides whether the question is asked.
    if (r == 1 && MemoryCardCheckDirBroken(Kind(c.cursor)))
        Ask(c, kMsgLoadAsk, kLoadAsk);
    else if (r == 1 || r == -6)
        Go(c, kMsgDamaged, kStepError);
    else if (r == -20 || r == -1)
        Go(c, kMsgNoCard, kStepError);
    else if (r == -4 || r == -2)
        Go(c, kMsgNoAlbum, kStepError);
    else
        Go(c, kMsgCardError, kStepError);
}

void ReadStart(ALBUM_CARD_CTRL& c) {
    const int kind = Kind(c.cursor);
    const int size = GetMemoryCardDataSize(kind, kRowData);
    char path[64];
    MemoryCardSetFilePath(path, kind, kRowData);
    MemoryCardFileLoadInit(c.port, kCardSlot, path, Buffer(), Fits(size) ? size : 0);
    // Cleared before each read, so only a read that completes can report a loaded album.
    c.loaded = 0;
    Go(c, kMsgLoading, kLoadReadWait);
}

// The album is taken only from a file whose checksum holds, that was
// written, and whose record is in range; anything else leaves it as it was.
void ReadWait(ALBUM_CARD_CTRL& c) {
    const int r = MemoryCardFileLoadMain();
    if (r == 0) return;
    if (r == 1) {
        const int kind = Kind(c.cursor);
        const int size = GetMemoryCardDataSize(kind, kRowData);
        // The order matters: the size must fit before the checksum runs over that many bytes, and
        // the record is examined before DevelopMemoryCardLoadData unpacks it.
        const bool good = Fits(size) && MemoryCardCheckFileBroken(Buffer(), size) &&
                          !MemoryCardCheckNewFileLoad(Buffer(), size) && AlbumFileCheck(Buffer());
        if (good && DevelopMemoryCardLoadData(Buffer(), kind, kRowData, size)) {
            AlbumCurInfoSetSlot(c.cursor);
            // Read by PhaseOne after the screen has closed, which is when the result is passed on.
            c.loaded = 1;
            Go(c, kMsgLoaded, kStepDone);
        } else {
            Go(c, kMsgDamaged, kStepError);
        }
    } else if (r == -3) {
        Go(c, kMsgDamaged, kStepError);
    } else if (r == -2) {
        Go(c, kMsgNoAlbum, kStepError);
    } else {
        Go(c, kMsgLoadFailed, kStepError);
    }
}

void LoadCard(ALBUM_CARD_CTRL& c) {
    const uint8_t step = c.card_step;
    switch (step) {
        case kStepInfo:
            MemoryCardGetCardInfoInit(c.port, kCardSlot);
            Go(c, kMsgChecking, kStepInfoWait);
            break;
        case kStepInfoWait: {
            const int r = MemoryCardGetCardInfoMain();
            if (r == 0) break;
            if ((r == 1 || r == -1) && GetAccessMemoryCardFormat()) {
                c.scan = 0;
                Go(c, kMsgChecking, kStepScan);
            } else if (r == 1 || r == -1 || r == -2) {
                Go(c, kMsgNoAlbum, kStepError);
            } else {
                Go(c, r == -20 ? kMsgNoCard : kMsgCardError, kStepError);
            }
            break;
        }
        case kStepScan: ScanStart(c); break;
        case kStepScanWait: ScanWait(c, false); break;
        case kStepHeader: HeaderStart(c); break;
        case kStepHeaderWait: HeaderWait(c, false); break;
        case kStepListStart:
            WatchStart(c);
            Go(c, kMsgLoadList, kStepList);
            break;
        case kStepList: LoadList(c); break;
        case kStepCheck: {
            char path[64];
            MemoryCardMakeSearchDirPath(path, Kind(c.cursor));
            MemoryCardCheckInit(c.port, kCardSlot, path);
            Go(c, kMsgChecking, kStepCheckWait);
            break;
        }
        case kStepCheckWait: LoadCheckWait(c); break;
        case kLoadAsk:
            WatchStart(c);
            Ask(c, kMsgLoadAsk, kLoadAnswer);
            break;
        case kLoadAnswer: {
            const int answer = Answer(c, true, false);
            if (answer > 0)
                Go(c, kMsgLoading, kLoadRead);
            else if (answer < 0)
                Go(c, kMsgLoadList, kStepListStart);
            break;
        }
        case kLoadRead: ReadStart(c); break;
        case kLoadReadWait: ReadWait(c); break;
        case kStepError: ErrorEnd(c, false); break;
        case kStepErrorWait: ErrorWait(c, false, AlbumLoadScrMsgIsOpen() != 0); break;
        case kStepDone: Done(c); break;
        default: break;
    }
    // The load side never formats, so an unformatted card is reported simply as one without an
    // album.
    if ((step == kStepList || step == kLoadAnswer) && c.mode == 1) Watch(c, kMsgNoAlbum);
}

void CtrlInit(ALBUM_CARD_CTRL& c) {
    c = ALBUM_CARD_CTRL{};
    // The choice starts on no here too, as Ask leaves it.
    c.yes_no = 1;
    MemoryCardExeInit();
}

// The phase steps shared by both sides.
struct PHASE_OPS {
    // The tables below fill this by position, and several members share a signature, so two
    // entries in the wrong order would still compile.
    void (*ctrl_init)();
    void (*scr_init)();
    void (*scr_in)(int);
    int (*scr_is_in_end)();
    void (*scr_main)();
    int (*main)();
    void (*scr_close)();
    int (*scr_out_wait)();
    void (*scr_release)();
    void (*end)();
};

// One step per call. Each step waits for the screen before the next one: the logic does not run
// until the screen is in, and the screen is released only after it has gone out.
int PhaseOne(ALBUM_CARD_PHASE& p, const PHASE_OPS& ops, bool load) {
    switch (p.step) {
        case 0:
            ops.ctrl_init();
            ops.scr_init();
            p.step = 1;
            break;
        case 1:
            ops.scr_in(AlbumGetOpenArg());
            p.step = 2;
            break;
        case 2:
            if (ops.scr_is_in_end()) p.step = 3;
            break;
        case 3:
            // The screen's main runs before the logic, so the logic's window tests see this call's
            // state.
            ops.scr_main();
            if (ops.main() == 1) {
                YesNoReqClose(1);
                SlotSelReqClose(1);
                ops.scr_close();
                p.step = 4;
            }
            break;
        case 4:
            if (ops.scr_out_wait()) {
                ops.scr_release();
                p.step = 5;
            }
            break;
        case 5:
            ops.end();
            // Taken from the load control block, which keeps its value until the next CtrlInit.
            if (load && album_load_ctrl.loaded == 1) AlbumLoadResultSet(1);
            GetGPhaseCtrl()->SetNext(p.back, 0);
            AlbumViewSetFadeLayer(p.back);
            // Step 6 has no case, so further calls do nothing and the phase change is requested
            // once. PhaseInit sets the step back to 0 for the next visit.
            p.step = 6;
            return 1;  // the request is taken
        default: break;
    }
    return 0;
}

const PHASE_OPS kSaveOps = {AlbumSaveCtrlInit, AlbumSaveScrInit, AlbumSaveScrIn,   AlbumSaveScrIsInEnd,
                            AlbumSaveScrMain,  AlbumSaveMain,    AlbumSaveScrClose, AlbumSaveScrOutWait,
                            AlbumSaveScrRelease, AlbumSaveEnd};
const PHASE_OPS kLoadOps = {AlbumLoadCtrlInit, AlbumLoadScrInit, AlbumLoadScrIn,   AlbumLoadScrIsInEnd,
                            AlbumLoadScrMain,  AlbumLoadMain,    AlbumLoadScrClose, AlbumLoadScrOutWait,
                            AlbumLoadScrRelease, AlbumLoadEnd};

int PhaseInit(ALBUM_CARD_PHASE& p) {
    p.step = 0;
    // Relies on current still naming the phase that was running before this one; PhaseOne returns
    // there.
    p.back = GetGPhaseCtrl()->current;
    return 1;
}

}  // namespace

// Covers both halves of each question, since the Ask step already shows the message one call
// before the answer is read.
bool AlbumSaveIsQuestionStep(int step) {
    switch (step) {
        case kStepOverwriteAsk:
        case kStepOverwriteAnswer:
        case kStepDamagedAsk:
        case kStepDamagedAnswer:
        case kStepMakeAsk:
        case kStepMakeAnswer:
        case kStepFormatAsk:
        case kStepFormatAnswer: return true;
        default: return false;
    }
}

bool AlbumLoadIsQuestionStep(int step) { return step == kLoadAsk || step == kLoadAnswer; }

void AlbumSaveCtrlInit() { CtrlInit(album_save_ctrl); }
int AlbumSaveMain() { return Top(album_save_ctrl, true, SaveCard, AlbumSaveScrSlotSelIsOpen() != 0); }
// Closes what CtrlInit opened with MemoryCardExeInit; PhaseOne calls it once the screen has been
// released.
void AlbumSaveEnd() { MemoryCardEnd(); }
void AlbumLoadCtrlInit() { CtrlInit(album_load_ctrl); }
int AlbumLoadMain() { return Top(album_load_ctrl, false, LoadCard, AlbumLoadScrSlotSelIsOpen() != 0); }
void AlbumLoadEnd() { MemoryCardEnd(); }
void AlbumLoadResultSet(int result) { load_result = result; }
int AlbumLoadResultGet() { return load_result; }

int init_Album_Save() { return PhaseInit(save_phase); }
int one_Album_Save() { return PhaseOne(save_phase, kSaveOps, false); }
int end_Album_Save() { return 1; }
int init_Album_Load() { return PhaseInit(load_phase); }
int one_Album_Load() { return PhaseOne(load_phase, kLoadOps, true); }
int end_Album_Load() { return 1; }
