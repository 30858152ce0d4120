// Ghost sounds and voices: each ghost of kinds 0 and 1 loads its sound bank
// and plays up to three looping sounds that follow it and swell as the
// player looks at it and comes near; kind-2 ghosts speak once through a
// voice stream; during a battle the nearest voiced ghost is heard through
// one stream while the area music is faded out; an event may hold one
// ghost voice; one-shot sounds drop in pitch in slow motion. Game thread
// only.
#pragma once

#include <cstdint>

struct ENE_WRK;

// What one ghost slot keeps of its sounds.
struct ENE_SND_SLOT {
    float vol_rate;
    float pitch_rate;
    int32_t snd_state;   // 0 none, 1 bank requested, 2 bank loading, 3 playing, 4 stopping
    int32_t bank_owned;  // 1: this slot loaded the bank
    int32_t loop_se[3];  // voice handles of the looping sounds, -1 none
};

struct ENE_SND_WRK {
    ENE_SND_SLOT slot[16];
    float near_vol;  // the battle voice's rates, eased
    float near_pitch;
    ENE_WRK* near_ghost;  // the ghost the battle voice follows
    int32_t near_hold;    // frames kept on a departed ghost
    int32_t near_state;   // 0..6
    int32_t near_stream;  // -1 none
    int32_t near_voice;
    int32_t near_voice_prev;
    int32_t ev_state;  // 7 idle, 8 starting, 9 playing
    int32_t ev_voice;  // the event voice's stream, -1 none
    ENE_WRK* ev_ghost;
    int32_t one_shot[16];  // -1 free
    float se_pitch_rate;      // 1.0, 0.7 in slow motion
    float stream_pitch_rate;  // 1.0, 0.4 in slow motion
};

extern ENE_SND_WRK ene_snd_wrk;

constexpr int ENE_VOICE_TATTOO = 3985;  // the battle voice while the tattoo event holds it
constexpr int ENE_VOICE_FAR = 3977;     // heard from 1600 units rather than 200
constexpr int ENE_VOICE_EVENT = 3983;

void EneSndInit();
// At a ghost's start: kinds 0 and 1 ask for their bank; kind 2 starts or
// preloads its voice.
void EneSndStart(ENE_WRK* wrk);
// The slot's part of a release: loops stopped, an owned bank released,
// sound state 0.
void EneSndSlotRelease(ENE_WRK* wrk);
void EneSndMain();
// Sound n of the ghost's bank at its position; kept for slow motion in one
// of 16 one-shot entries while one is free.
void EneSePlay(ENE_WRK* wrk, int n);
// One of four sounds by percent chances: the bytes s0, p0, s1, p1, s2, p2,
// s3, p3.
void EneSePlayRand(ENE_WRK* wrk, const uint8_t* bytes8);
void EneSndSlowSet(int on);

void EneEvStreamPreload(ENE_WRK* wrk);
// The new event voice state (8 or 9).
int EneEvStreamPlay();
void EneEvStreamReset();
void EneStreamFadeOut(int frames);
void EneStreamNearStop();
// The battle voice or the event voice has a stream.
int EneStreamIsActive();
