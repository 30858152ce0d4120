// Effect sounds from banks loaded on demand.
#include "game/effect/effect_snd_list.h"

#include "game/sound/snd_bank.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/sound3d.h"

SINGLE_LINK_LIST snd_bank_list_a;
SINGLE_LINK_LIST snd_bank_list_b;
SINGLE_LINK_LIST snd_bank_list_c;

const SND_BANK_LIST_OPS snd_bank_list_engine_ops = {
    SndBankNew, SndBankIsReady, SndBankRelease, SndBankIsLoopSnd, SndBankPlay,
    SndBufStop, SndBufFadeStop, SndBufPause,    SndBufRestart,    SndBufIsPlaying,
};
// Engine calls on banks and voices go through this writable copy. Handles and voices in the lists
// belong to the table that made them, so replace it only while the lists are empty.
SND_BANK_LIST_OPS snd_bank_list_ops = snd_bank_list_engine_ops;

namespace {

template <class T>
T* Body(SLL_CELL* cell) {
    return static_cast<T*>(SingleLinkListCellBodyPtr(cell));
}

// The pointer leads into the list cell, so it must not be kept once that entry is removed.
SND_BANK_LIST_BANK* FindBank(int file) {
    for (SLL_CELL* c = snd_bank_list_a.head; c != nullptr; c = c->next)
        if (Body<SND_BANK_LIST_BANK>(c)->file == file) return Body<SND_BANK_LIST_BANK>(c);
    return nullptr;
}

// Removes every cell of `list` for which `match` holds.
template <class T, class F>
void RemoveIf(SINGLE_LINK_LIST* list, F match) {
    SLL_CELL* c = list->head;
    while (c != nullptr) {
        // Taken before the removal, after which the cell can't be read. For the same reason
        // `match` must not remove cells from the list being walked; it may change the item or
        // other lists.
        SLL_CELL* next = c->next;
        if (match(*Body<T>(c))) SingleLinkListRemove(list, c);
        c = next;
    }
}

bool Started(const SND_BANK_LIST_PLAY& p) { return p.voice != -1; }

// When the engine returns -1 the request still counts as not started, and the play step tries it
// again. The position set is a local that points into the request, and is passed only if the
// request has a position.
int StartVoice(const SND_BANK_LIST_BANK& bank, SND_BANK_LIST_PLAY& p) {
    SND_3D_SET set{p.pos, nullptr, nullptr};
    const int looping = snd_bank_list_ops.bank_is_loop(bank.handle, p.sound);
    return snd_bank_list_ops.bank_play(bank.handle, p.sound, p.param, looping, 12800, 4096, 0,
                                       p.has_pos ? &set : nullptr);
}

// A bank is ready once it says so; the flag keeps the answer.
bool BankReady(SND_BANK_LIST_BANK& bank) {
    // The engine is asked only until its first yes, and never for a bank that has no handle yet.
    if (!bank.ready && bank.handle != -1 && snd_bank_list_ops.bank_is_ready(bank.handle)) bank.ready = 1;
    return bank.ready != 0;
}

}  // namespace

void SndBankListInit() {
    SingleLinkListInit(&snd_bank_list_a, sizeof(SND_BANK_LIST_BANK));
    SingleLinkListInit(&snd_bank_list_b, sizeof(SND_BANK_LIST_RELEASE));
    SingleLinkListInit(&snd_bank_list_c, sizeof(SND_BANK_LIST_PLAY));
}

void SndBankListLoadReq(int file) {
    // A release still pending would otherwise close the bank at a later release step, although it
    // has just been asked for again.
    SndBankListReleaseReqCancel(file);
    if (FindBank(file) != nullptr) return;
    SND_BANK_LIST_BANK bank{file, -1, 0};
    SLL_CELL* cell = SingleLinkListAddEnd(&snd_bank_list_a, &bank);
    // The bank is opened only after its cell exists, so a failed add leaves no open bank whose
    // handle nobody holds. File 21, for example, is opened with header file 20.
    if (cell != nullptr) Body<SND_BANK_LIST_BANK>(cell)->handle = snd_bank_list_ops.bank_new(file, file - 1, -1);
}

int SndBankListIsBank(int file) { return FindBank(file) != nullptr; }

int SndBankListGetBank(int file) {
    const SND_BANK_LIST_BANK* b = FindBank(file);
    return b ? b->handle : -1;
}

// Gives the stored flag without asking the engine; the flag changes in the ready update or the
// play step.
int SndBankListIsReady(int file) {
    const SND_BANK_LIST_BANK* b = FindBank(file);
    return b ? b->ready : 0;
}

void SndBankListReadyUpdate() {
    for (SLL_CELL* c = snd_bank_list_a.head; c != nullptr; c = c->next) BankReady(*Body<SND_BANK_LIST_BANK>(c));
}

// The handle goes with the entry, so a caller that wants the bank closed must release it first, as
// the release step does.
void SndBankListRemoveBank(int file) {
    RemoveIf<SND_BANK_LIST_BANK>(&snd_bank_list_a, [file](const SND_BANK_LIST_BANK& b) { return b.file == file; });
}

void SndBankListAllRelease() {
    for (SLL_CELL* c = snd_bank_list_a.head; c != nullptr; c = c->next) {
        const SND_BANK_LIST_BANK* b = Body<SND_BANK_LIST_BANK>(c);
        if (b->handle != -1) snd_bank_list_ops.bank_release(b->handle);
    }
    SingleLinkListAllCellFree(&snd_bank_list_a);
}

void SndBankListRelease() {
    // Voices are stopped first, so that none still plays from a bank when it is released.
    SndBankListBufAllStop();
    SndBankListAllRelease();
    SndBankListReleaseReqClear();
}

void SndBankListReleaseReq(int file) {
    // Only a listed bank can be asked for, and only once; the release itself waits for the release
    // step.
    if (FindBank(file) == nullptr || SndBankListIsReleaseReq(file)) return;
    const SND_BANK_LIST_RELEASE req{file};
    SingleLinkListAddEnd(&snd_bank_list_b, &req);
}

int SndBankListIsReleaseReq(int file) {
    for (SLL_CELL* c = snd_bank_list_b.head; c != nullptr; c = c->next)
        if (Body<SND_BANK_LIST_RELEASE>(c)->file == file) return 1;
    return 0;
}

void SndBankListReleaseReqCancel(int file) {
    RemoveIf<SND_BANK_LIST_RELEASE>(&snd_bank_list_b, [file](const SND_BANK_LIST_RELEASE& r) { return r.file == file; });
}

void SndBankListReleaseReqClear() { SingleLinkListAllCellFree(&snd_bank_list_b); }

void SndBankListReleaseStep() {
    RemoveIf<SND_BANK_LIST_RELEASE>(&snd_bank_list_b, [](const SND_BANK_LIST_RELEASE& r) {
        // The request stays pending while a sound of this file waits or plays, and is looked at
        // again on the next step. Removing the bank below is allowed during this walk because it
        // touches the bank list, not the request list.
        if (SndBankListIsPlayReq(r.file)) return false;
        if (const SND_BANK_LIST_BANK* b = FindBank(r.file); b != nullptr && b->handle != -1)
            snd_bank_list_ops.bank_release(b->handle);
        SndBankListRemoveBank(r.file);
        return true;
    });
}

void SndBankListPlay(int file, int sound, int param, int param2, const float* pos, int key) {
    SND_BANK_LIST_PLAY p{};
    if (pos != nullptr) {
        for (int k = 0; k < 4; ++k) p.pos[k] = pos[k];
        p.has_pos = 1;
    }
    p.file = file;
    p.sound = sound;
    p.param = param;
    p.param2 = param2;
    p.voice = -1;
    p.key = key;
    // A pending release of a listed bank is not cancelled here. The play request added below holds
    // the bank until the sound is over, and then the release goes ahead.
    SND_BANK_LIST_BANK* bank = FindBank(file);
    if (bank == nullptr) {
        SndBankListLoadReq(file);
    } else if (bank->ready) {
        p.voice = StartVoice(*bank, p);
    }
    SLL_CELL* cell = SingleLinkListAddEnd(&snd_bank_list_c, &p);
    // With no cell nothing could stop or follow the voice later, so it is stopped at once.
    if (cell == nullptr && Started(p)) snd_bank_list_ops.buf_stop(p.voice);
}

// These requests carry key 0, so SndBankListStopKey(0, ...) stops all of them.
void SndBankListPlayNoKey(int file, int sound, int param, int param2, const float* pos) {
    SndBankListPlay(file, sound, param, param2, pos, 0);
}

void SndBankListPlayKey(int file, int sound, int param, int param2, const float* pos, int key) {
    SndBankListPlay(file, sound, param, param2, pos, key);
}

namespace {

template <class F>
void StopMatching(int fade, F match) {
    RemoveIf<SND_BANK_LIST_PLAY>(&snd_bank_list_c, [&](const SND_BANK_LIST_PLAY& p) {
        if (!match(p)) return false;
        // A waiting request can be dropped straight away, and so never starts. A started one stays
        // listed during its 60-frame fade, which also keeps its bank from being released under it.
        if (!Started(p)) return true;
        // A started one leaves the list once its voice has stopped.
        if (fade)
            snd_bank_list_ops.buf_fade_stop(p.voice, 60);
        else
            snd_bank_list_ops.buf_stop(p.voice);
        return false;
    });
}

}  // namespace

void SndBankListStop(int file, int sound, int fade) {
    StopMatching(fade, [=](const SND_BANK_LIST_PLAY& p) { return p.file == file && p.sound == sound; });
}

void SndBankListStopKey(int key, int fade) {
    StopMatching(fade, [=](const SND_BANK_LIST_PLAY& p) { return p.key == key; });
}

// Unlike the matching stops, this empties the list at once and does not wait for the voices to
// end.
void SndBankListBufAllStop() {
    for (SLL_CELL* c = snd_bank_list_c.head; c != nullptr; c = c->next)
        if (const SND_BANK_LIST_PLAY* p = Body<SND_BANK_LIST_PLAY>(c); Started(*p)) snd_bank_list_ops.buf_stop(p->voice);
    SingleLinkListAllCellFree(&snd_bank_list_c);
}

void SndBankListPauseAll() {
    for (SLL_CELL* c = snd_bank_list_c.head; c != nullptr; c = c->next)
        if (const SND_BANK_LIST_PLAY* p = Body<SND_BANK_LIST_PLAY>(c); Started(*p)) snd_bank_list_ops.buf_pause(p->voice);
}

void SndBankListRestartAll() {
    for (SLL_CELL* c = snd_bank_list_c.head; c != nullptr; c = c->next)
        if (const SND_BANK_LIST_PLAY* p = Body<SND_BANK_LIST_PLAY>(c); Started(*p)) snd_bank_list_ops.buf_restart(p->voice);
}

int SndBankListIsPlayReq(int file) {
    for (SLL_CELL* c = snd_bank_list_c.head; c != nullptr; c = c->next)
        if (Body<SND_BANK_LIST_PLAY>(c)->file == file) return 1;
    return 0;
}

// A started request is dropped when its voice no longer plays. A waiting one asks the engine
// itself through BankReady, so it can start in the same step in which its bank becomes ready.
void SndBankListPlayStep() {
    RemoveIf<SND_BANK_LIST_PLAY>(&snd_bank_list_c, [](SND_BANK_LIST_PLAY& p) {
        if (Started(p)) return snd_bank_list_ops.buf_is_playing(p.voice) == 0;
        SND_BANK_LIST_BANK* bank = FindBank(p.file);
        if (bank != nullptr && bank->handle != -1 && BankReady(*bank)) p.voice = StartVoice(*bank, p);
        return false;
    });
}

// The play step comes first: it drops finished requests, so the release step can close a bank in
// the same call in which its last sound ended.
void SndBankListMain() {
    SndBankListPlayStep();
    SndBankListReadyUpdate();
    SndBankListReleaseStep();
}
