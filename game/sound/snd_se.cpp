// Sound effects: the table of loaded banks with their reference counts, and
// effects played from them by sound id.
#include "game/sound/snd_bank.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/snd_ctrl_local.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"

namespace {

// A handle of -1 marks a free entry. The count is the number of loads not yet matched by a
// release.
struct SND_SE_BANK {
    int32_t handle = -1;
    int16_t file = -1;
    int16_t count = 0;
};

SND_SE_BANK snd_se_bank[SND_SE_BANK_MAX];

constexpr int kNoVoiceResult = -3;

int Resolve(int file) { return file == -1 ? SND_DEFAULT_BANK : file; }

// Compares with the 16-bit number kept in the entry, so file numbers must stay within 0..32767 to
// be found.
SND_SE_BANK* Find(int file) {
    for (SND_SE_BANK& e : snd_se_bank)
        if (e.handle != -1 && e.file == file) return &e;
    return nullptr;
}

void Empty(SND_SE_BANK& e) { e = SND_SE_BANK{}; }

}  // namespace

void SndSeBankClearTable(void) {
    for (SND_SE_BANK& e : snd_se_bank) Empty(e);
}

int SndSeBankLoad(int file) {
    file = Resolve(file);
    const int size = GetFileSize(file);
    if (size == -1 || size == 0) {
        FileLoadNoteAbsent(file);
        return -2;
    }
    if (SndBankGetFreeBankNum() == 0) return -2;
    if (SND_SE_BANK* e = Find(file)) {
        // Each successful load needs its own release: after two loads the first SndSeBankRelease
        // returns 0 and the second closes the bank.
        ++e->count;
        return SndBankIsReady(e->handle) ? 0 : -1;
    }
    for (SND_SE_BANK& e : snd_se_bank) {
        if (e.handle != -1) continue;
        const int bank = SndBankNew(file, file + 1, 0);
        if (bank < 0) return -2;
        e.handle = bank;
        e.file = int16_t(file);
        e.count = 1;
        // A new bank is reported as loading; poll SndSeBankIsLoaded until it is ready.
        return -1;
    }
    return -2;
}

// A file not in the table counts as loaded, so a wait on a bank whose load was refused still ends.
int SndSeBankIsLoaded(int file) {
    const SND_SE_BANK* e = Find(Resolve(file));
    return !e || SndBankIsReady(e->handle) ? 1 : 0;
}

int SndSeBankIsEntry(int file) { return Find(Resolve(file)) ? 1 : 0; }

// The count goes down even when the bank stays open. With force the bank closes whatever other
// loads still count on it.
int SndSeBankRelease(int file, int force) {
    SND_SE_BANK* e = Find(Resolve(file));
    if (!e) return 0;
    --e->count;
    if (e->count > 0 && !force) return 0;
    SndBankRelease(e->handle);
    Empty(*e);
    return 1;
}

int SndSeBankReleaseAfterPlay(int voice_handle, int file, int force) {
    SND_SE_BANK* e = file == -1 ? nullptr : Find(file);
    if (!e) return 0;
    --e->count;
    if (e->count > 0 && !force) return 0;
    if (snd_utilAutoRelease(voice_handle, e->handle) != 0) {
        ++e->count;  // nobody took the release: the entry stays as it was
        return 0;
    }
    // The entry goes at once although the bank is still open for the voice: SndSePlay no longer
    // finds the file, and a new load opens another bank.
    Empty(*e);
    return 1;
}

// Closes banks whatever their count, so every load made before is void.
void SndSeBankReleaseAll(int all) {
    for (SND_SE_BANK& e : snd_se_bank) {
        if (e.handle == -1 || (!all && e.file == SND_DEFAULT_BANK)) continue;
        SndBankRelease(e.handle);
        Empty(e);
    }
}

int SndSePlay(uint32_t id, int volume, int pitch, int fade_frames, SND_3D_SET* set, int) {
    // For 0x1A9B0003 the upper half is file 6811 and the lower half sound 3.
    const SND_SE_BANK* e = Find(int(id >> 16));
    if (!e || !SndBankIsReady(e->handle)) return kNoVoiceResult;
    const int handle =
        SndBankPlay(e->handle, int(id & 0xFFFF), 1, 0, SndConvVolume(volume), pitch, fade_frames, set);
    // Folds every failure of the bank player into one negative result that callers can test.
    return handle == SND_NO_VOICE || handle <= 0 ? kNoVoiceResult : handle;
}

int SndSeAutoPlay(uint32_t id, int volume, int pitch, int fade_frames, SND_3D_SET* set, int) {
    // Both a bank slot and an automatic slot are needed, so both are checked before anything is
    // opened.
    if (SndBankGetFreeBankNum() == 0 || GetVacantAutoBDWrk() < 0) return 0;
    const int file = int(id >> 16);
    return snd_utilAutoBDPlay(file, file + 1, 1, 0, SndConvVolume(volume), pitch, fade_frames, set) == 0 ? 1 : 0;
}

void SndSeFadeStop(int handle, int frames) { SndBufFadeStop(handle, frames); }
// The buffer player works on the 0..16383 scale, so 127 must become 16383 here as it does when the
// sound starts.
void SndSeVolFade(int handle, int volume, int frames) { SndBufVolFade(handle, SndConvVolume(volume), frames); }
void SndSeFadePitch(int handle, int pitch, int frames) { SndBufFadePitch(handle, pitch, frames); }
void SndSeSetPosition(int handle, float* position) { SndBufSetPosition(handle, position); }
int SndSeIsPlaying(int handle) { return SndBufIsPlaying(handle); }
void SndAllBufStop(void) { SndBufAllStop(); }

int SndSeIsLoop(uint32_t id) {
    const SND_SE_BANK* e = Find(int(id >> 16));
    return e ? SndBankIsLoopSnd(e->handle, int(id & 0xFFFF)) : 0;
}
