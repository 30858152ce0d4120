// Sounds of effects from banks loaded on demand: a play request for a bank
// not yet loaded opens the bank and starts the sound once it is ready; a
// bank is released on request once no play request uses it any more. Three
// lists in effect memory: the bank entries, the release requests and the
// play requests. Game thread only.
#pragma once

#include <cstdint>

#include "game/common/single_link_list.h"

struct SND_3D_SET;

struct SND_BANK_LIST_BANK {
    int32_t file;    // body file; the header is file - 1
    int32_t handle;  // -1 until opened
    int32_t ready;
};
struct SND_BANK_LIST_RELEASE {
    int32_t file;
};
struct SND_BANK_LIST_PLAY {
    float pos[4];
    int32_t has_pos;
    int32_t file;
    int32_t sound;
    int32_t param;   // the sound engine's third argument
    int32_t param2;  // kept, never read
    int32_t voice;   // -1 until started
    int32_t key;
};

extern SINGLE_LINK_LIST snd_bank_list_a;  // banks
extern SINGLE_LINK_LIST snd_bank_list_b;  // release requests
extern SINGLE_LINK_LIST snd_bank_list_c;  // play requests

// The sound engine calls the lists make; tests may replace them.
struct SND_BANK_LIST_OPS {
    int (*bank_new)(int body_file, int header_file, int ignored);
    int (*bank_is_ready)(int bank);
    int (*bank_release)(int bank);
    int (*bank_is_loop)(int bank, int sound);
    int (*bank_play)(int bank, int sound, int param, int looping, int volume, int pitch, int frames,
                     SND_3D_SET* set);
    void (*buf_stop)(int voice);
    void (*buf_fade_stop)(int voice, int frames);
    void (*buf_pause)(int voice);
    void (*buf_restart)(int voice);
    int (*buf_is_playing)(int voice);
};
extern SND_BANK_LIST_OPS snd_bank_list_ops;
extern const SND_BANK_LIST_OPS snd_bank_list_engine_ops;

void SndBankListInit();
// Cancels a pending release of the file; opens its bank unless listed.
void SndBankListLoadReq(int file);
int SndBankListIsBank(int file);
int SndBankListGetBank(int file);  // handle, or -1
int SndBankListIsReady(int file);
void SndBankListReadyUpdate();
// Drops the file's entries without releasing their banks.
void SndBankListRemoveBank(int file);
void SndBankListAllRelease();
// Stops every started voice, releases every bank, empties all three lists.
void SndBankListRelease();
void SndBankListReleaseReq(int file);
int SndBankListIsReleaseReq(int file);
void SndBankListReleaseReqCancel(int file);
void SndBankListReleaseReqClear();
// Releases each requested bank that no play request uses.
void SndBankListReleaseStep();
// Plays at once when the bank is ready, else queues the request.
void SndBankListPlay(int file, int sound, int param, int param2, const float* pos, int key);
void SndBankListPlayNoKey(int file, int sound, int param, int param2, const float* pos);
void SndBankListPlayKey(int file, int sound, int param, int param2, const float* pos, int key);
void SndBankListStop(int file, int sound, int fade);
void SndBankListStopKey(int key, int fade);
void SndBankListBufAllStop();
void SndBankListPauseAll();
void SndBankListRestartAll();
int SndBankListIsPlayReq(int file);
// Starts waiting requests whose bank is ready; drops finished ones.
void SndBankListPlayStep();
// Play step, ready update, release step.
void SndBankListMain();
