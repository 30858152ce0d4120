/*
 * Gives ghosts their voices and sounds, with all state in ene_snd_wrk. EneSndInit must run first,
 * because -1 stands for no handle. EneSndMain then steps three machines: the battle voice
 * (near_state), the event voice (ev_state), which holds the battle voice back while it is active,
 * and the looping sounds of each slot (snd_state). EneSndStart arms a slot and EneSndSlotRelease
 * gives its sound bank back. The two pitch rates set by EneSndSlowSet feed into the pitches
 * computed here.
 */
#include "game/enemy/ene_snd.h"

#include <algorithm>
#include <cmath>

#include "game/effect/effect_geom.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_job_cont.h"
#include "game/ingame/tattoo_event.h"
#include "game/enemy/enemy.h"
#include "game/map/map_bgm.h"
#include "game/player/player.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"
#include "game/sound/stream_auto.h"
#include "game/sound/subtitle.h"

ENE_SND_WRK ene_snd_wrk;

namespace {

constexpr int kSndChannel = 13;
constexpr int kSndFade = 30;
constexpr float kSndNear = 120.0f;
constexpr uint64_t kSndVoiced = 1ull << 38;

// Where a ghost's sounds are placed.
struct SndAt {
    explicit SndAt(ENE_WRK* w) : set{w->pos, nullptr, nullptr} {}
    SND_3D_SET set;
};

int SndSlot(const ENE_WRK* w) { return w->alg.slot_no % ENE_WRK_MAX; }

int32_t SndField(const ENE_WRK* w, int offset) {
    // Without common data the result is -1, which callers already treat as no voice, no loop or no
    // bank.
    return w->cmn != nullptr ? EneDatGet<int32_t>(w->cmn, offset) : -1;
}
int SndBank(const ENE_WRK* w) { return SndField(w, ENE_DAT_SE_BANK); }
int SndVoice(const ENE_WRK* w) { return SndField(w, ENE_DAT_VOICE); }

bool SndAlive(const ENE_WRK* w) { return w->state == 3 && w->hp != 0; }

float SndView(const ENE_WRK* w) { return PlyrCamViewRate(180.0f, w->pos); }
float SndCam(const ENE_WRK* w, float far) { return PlyrCamDistRate(20.0f, far, w->pos); }
float SndDist(const ENE_WRK* w, float far) { return PlyrDistRate(20.0f, far, w->pos); }

// v moved toward goal by at most step.
void SndEase(float* v, float goal, float step) { *v += std::clamp(goal - *v, -step, step); }

// ---- the battle voice and the event voice --------------------------------

void EneStreamVolUpdate(const ENE_WRK* g, int voice) {
    ENE_SND_WRK& s = ene_snd_wrk;
    const float far = voice == ENE_VOICE_FAR ? 1600.0f : 200.0f;
    SndEase(&s.near_vol, SndDist(g, far), 0.01f);
    SndEase(&s.near_pitch, 0.5f * SndCam(g, 100.0f) + 0.5f * SndView(g), 0.015f);
}

// The battle voice placed at g with the volume given.
void SndNearPlace(ENE_WRK* g, int volume) {
    ENE_SND_WRK& s = ene_snd_wrk;
    SndAt at(g);
    StreamAutoSet3D(s.near_stream, &at.set);
    StreamAutoFade(s.near_stream, SndConvVolume(volume), 1);
    // A near_pitch of 0.75 gives 768 + 3328 = 4096, the pitch the stream was started with; the
    // slow rate then scales the result.
    StreamAutoFadePitch(s.near_stream, static_cast<int>((s.near_pitch * 1024.0f + 3328.0f) * s.stream_pitch_rate), 1);
}

// Rates from 0 to 1 map to 12 to 127, so a stream started at volume 12 continues without a jump.
int SndNearVolume() { return static_cast<int>(ene_snd_wrk.near_vol * 115.0f + 12.0f); }

bool SndCandidate(const ENE_WRK& e) {
    return SndAlive(&e) && (e.kind == 0 || e.kind == 1) && SndVoice(&e) != -1 && (e.flags & kSndVoiced) != 0;
}

// The nearest candidate of the lowest group within 120 units; else the
// nearest of the lowest group that has any; else none.
ENE_WRK* SndNearestCandidate(const PLYR_WRK* pl) {
    ENE_WRK* best[3] = {};
    float dist[3] = {};
    for (ENE_WRK& e : ene_wrk) {
        if (!SndCandidate(e) || e.dat == nullptr) continue;
        const int g = EneDatGet<uint8_t>(e.dat, ENE_DAT_VOICE_GRP);
        if (g > 2) continue;
        const float d = Get2PLength(e.pos, pl->pos);
        if (best[g] == nullptr || d < dist[g]) best[g] = &e, dist[g] = d;
    }
    // A group 0 ghost at 150 units loses to a group 1 ghost at 100, but wins if that one stands at
    // 130, since then neither is near enough.
    for (int g = 0; g < 3; ++g) {
        if (best[g] != nullptr && dist[g] <= kSndNear) return best[g];
    }
    for (ENE_WRK* b : best) {
        if (b != nullptr) return b;
    }
    return nullptr;
}

bool SndNearStopped() {
    // A stream that never started (-1) counts as stopped, so the machine
    // moves on and the area music can return.
    const int h = ene_snd_wrk.near_stream;
    return h < 0 || StreamAutoIsPlaying(h) == 0;
}

// States: 0 idle, 1 holding on after the nearest ghost changed, 2 fading out, 3 waiting for
// silence, 4 starting, 5 playing, 6 handing back to the area music. A usual run is 0, 4, 5, then 6
// when no candidate is left; a change to another voice goes 5, 1, 2, 3, 4.
void SndBattleVoice(const PLYR_WRK* pl) {
    ENE_SND_WRK& s = ene_snd_wrk;
    ENE_WRK* g = SndNearestCandidate(pl);
    // The tattoo toggle replaces the ghost's own voice, but a candidate ghost is still needed to
    // place it.
    const int voice = g == nullptr ? -1 : TattooEvGetToggle() != 0 ? ENE_VOICE_TATTOO : SndVoice(g);
    s.near_voice = voice;
    const auto hold_down = [&s] {
        // State 5 leaves 30 here, so another voice must stay due for 30 calls before the current
        // one is faded out.
        if (--s.near_hold <= 0) s.near_state = 2;
    };
    switch (s.near_state) {
        case 0:
            if (g == nullptr) return;
            map_bgmFadeOut(kSndFade, 0);
            s.near_state = SndNearStopped() ? 4 : 2;
            return;
        case 1:
            // The old ghost being nearest again cancels the change, so two ghosts at like
            // distances do not keep restarting the stream.
            if (g != nullptr && g == s.near_ghost) {
                s.near_state = 5;
                return;
            }
            return hold_down();
        case 2:
            if (s.near_stream >= 0 && StreamAutoIsPlaying(s.near_stream)) StreamAutoFadeOut(s.near_stream, kSndFade);
            s.near_state = 3;
            [[fallthrough]];
        case 3:
            // The next voice starts only after the fade has finished, so two battle voices do not
            // overlap.
            if (SndNearStopped()) {
                s.near_stream = -1;
                s.near_state = 4;
            }
            return;
        case 4: {
            if (g == nullptr) {
                s.near_state = 6;
                return;
            }
            SndAt at(g);
            s.near_stream = StreamAutoPlayPitch(voice, voice + 1, kSndChannel, 1, 1, 0, 0, &at.set, 4096);
            s.near_voice_prev = voice;
            // Starts at volume rate 0 so that state 5 can raise it gradually.
            s.near_vol = 0.0f;
            s.near_pitch = 0.5f * SndView(g) + 0.5f * SndCam(g, 100.0f);
            s.near_ghost = g;
            s.near_hold = 30;
            s.near_state = 5;
            SndNearPlace(g, 12);
            return;
        }
        case 5:
            if (g == nullptr) {
                s.near_state = 6;
                return;
            }
            if (g == s.near_ghost) {
                s.near_hold = 30;
                EneStreamVolUpdate(g, voice);
                SndNearPlace(g, SndNearVolume());
            } else if (s.near_ghost == nullptr || !SndAlive(s.near_ghost)) {
                s.near_state = 2;
            } else if (voice == s.near_voice_prev) {
                SndNearPlace(g, SndNearVolume());
                s.near_hold = 30;
                s.near_ghost = g;
            } else {
                s.near_state = 1;
            }
            return;
        case 6:
            if (s.near_stream >= 0) StreamAutoFadeOut(s.near_stream, kSndFade);
            s.near_stream = -1;
            map_bgmFadeIn(kSndFade);
            s.near_ghost = nullptr;
            s.near_hold = 0;
            s.near_state = 0;
            return;
        default: return;
    }
}

// State 7 is the normal one and runs the battle voice. State 8 waits for the preloaded event voice
// and state 9 plays it, and in both the battle voice machine stands still until EneEvStreamReset.
void SndEventVoice(const PLYR_WRK* pl) {
    ENE_SND_WRK& s = ene_snd_wrk;
    switch (s.ev_state) {
        case 7: return SndBattleVoice(pl);
        case 8:
            if (s.ev_voice >= 0 && StreamAutoIsPreload(s.ev_voice)) {
                StreamAutoPreloadPlay(s.ev_voice);
                s.ev_state = 9;
            }
            return;
        case 9: {
            if (s.ev_ghost == nullptr) return;
            EneStreamVolUpdate(s.ev_ghost, ENE_VOICE_EVENT);
            if (s.ev_voice < 0) return;
            SndAt at(s.ev_ghost);
            StreamAutoSet3D(s.ev_voice, &at.set);
            // The volume runs from 48 to 100 and the pitch from 3800 to 4000, a narrower swing
            // than the battle voice has.
            StreamAutoFade(s.ev_voice, SndConvVolume(static_cast<int>(s.near_vol * 52.0f + 48.0f)), 1);
            StreamAutoFadePitch(s.ev_voice, static_cast<int>((s.near_pitch * 200.0f + 3800.0f) * s.stream_pitch_rate),
                                1);
            return;
        }
        default: return;
    }
}

// ---- kind-2 voices outside a battle ---------------------------------------

void SndKind2Voices(const PLYR_WRK* pl) {
    if (pl == nullptr || !(pl->flags & PLYR_FLG_BATTLE2)) return;
    for (ENE_WRK& e : ene_wrk) {
        if (e.state != 3 || e.kind != 2 || SndVoice(&e) == -1 || e.ev_stream_wait == 0.0f) continue;
        // A wait of 0 means nothing is pending. With a wait of 3 and a frame_step of 1 the voice
        // and its subtitle start on the third call.
        if (e.ev_stream_wait > e.frame_step) {
            e.ev_stream_wait -= e.frame_step;
            continue;
        }
        StreamAutoPreloadPlay(e.ev_stream);
        SubTitleReqEne(SndVoice(&e), e.ev_stream);
        e.ev_stream_wait = 0.0f;
    }
}

// ---- looping sounds --------------------------------------------------------

int SndLoopPitch(float rate) { return static_cast<int>((rate * 1024.0f + 3072.0f) * ene_snd_wrk.stream_pitch_rate); }

// States: 1 requests the bank, 2 waits for it and starts up to three loops, 3 follows the ghost, 4
// stops the loops. State 0 does nothing. The bank stays owned after state 4, which keeps
// EneSndStart from arming the slot again before EneSndSlotRelease.
void SndLoops(ENE_WRK* w, ENE_SND_SLOT& e) {
    const int bank = SndBank(w);
    switch (e.snd_state) {
        case 1:
            if (bank < 0 || SndSeBankLoad(bank) == -2) {
                e.snd_state = 0;
                return;
            }
            e.bank_owned = 1;
            e.snd_state = 2;
            return;
        case 2: {
            if (!SndSeBankIsLoaded(bank)) return;
            const float rate = 0.5f * SndView(w) + 0.5f * SndCam(w, 140.0f);
            SndAt at(w);
            for (int k = 0; k < 3; ++k) {
                const int32_t id = SndField(w, ENE_DAT_LOOP_SE + 4 * k);
                if (id == -1) continue;
                const int h = SndSePlay(static_cast<uint32_t>(id), 0, SndLoopPitch(rate), 0, &at.set, 0);
                e.loop_se[k] = h >= 0 ? h : -1;
            }
            // The loops swell from a rate of 0 through state 3, where the volume runs from 48 to
            // 127.
            e.vol_rate = 0.0f;
            e.pitch_rate = rate;
            e.snd_state = 3;
            return;
        }
        case 3:
            if (!SndAlive(w)) {
                e.snd_state = 4;
                return;
            }
            SndEase(&e.vol_rate, SndDist(w, 140.0f), 0.01f);
            SndEase(&e.pitch_rate, 0.5f * SndCam(w, 140.0f) + 0.5f * SndView(w), 0.01f);
            if (bank < 0) return;
            for (int32_t h : e.loop_se) {
                if (h < 0 || !SndSeIsPlaying(h)) continue;
                SndSeVolFade(h, static_cast<int>(e.vol_rate * 79.0f + 48.0f), 1);
                SndSeFadePitch(h, SndLoopPitch(e.pitch_rate), 1);
                SndSeSetPosition(h, w->pos);
            }
            return;
        case 4:
            for (int32_t& h : e.loop_se) {
                if (h >= 0) SndSeFadeStop(h, 0);
                h = -1;
            }
            e.snd_state = 0;
            return;
        default: return;
    }
}

// Ends a kept sound once the ghost is no longer alive or has moved on from the motion the sound
// belongs to.
void SndKeepSe(ENE_WRK* w) {
    if (w->keep_se <= 0 || !SndSeIsPlaying(w->keep_se)) return;
    if (SndAlive(w) && w->anime_no == w->keep_se_anime) return;
    SndSeFadeStop(w->keep_se, 5);
    w->keep_se = 0;
}

}  // namespace

void EneSndInit() {
    ENE_SND_WRK& s = ene_snd_wrk;
    s = ENE_SND_WRK{};
    for (ENE_SND_SLOT& e : s.slot) {
        e.vol_rate = e.pitch_rate = 1.0f;
        for (int32_t& h : e.loop_se) h = -1;
    }
    s.near_vol = s.near_pitch = 1.0f;
    // Handles are set to -1 by hand because 0 would pass the h >= 0 tests as a real one.
    s.near_stream = s.near_voice = s.near_voice_prev = -1;
    s.ev_state = 7;
    s.ev_voice = -1;
    for (int32_t& h : s.one_shot) h = -1;
    s.se_pitch_rate = s.stream_pitch_rate = 1.0f;
}

void EneSndStart(ENE_WRK* w) {
    ENE_SND_SLOT& e = ene_snd_wrk.slot[SndSlot(w)];
    // A slot that still owns a bank is left alone, so a second call neither loses its loop handles
    // nor requests the bank twice.
    if (e.bank_owned) return;
    if (w->kind == 0 || w->kind == 1) {
        for (int32_t& h : e.loop_se) h = -1;
        e.snd_state = 1;
        return;
    }
    const int voice = SndVoice(w);
    if (w->kind != 2 || voice == -1 || w->dat2 == nullptr) return;
    const int delay = EneDatGet<uint16_t>(w->dat2, ENE_DAT2_VOICE_WAIT);
    w->ev_stream_wait = static_cast<float>(delay);
    const int file = SubTitleGetStreamFile(4, voice);
    SndAt at(w);
    // With a delay the stream is only preloaded, and SndKind2Voices starts it and requests the
    // subtitle when the wait runs out; otherwise both happen here.
    if (delay > 0) {
        w->ev_stream = StreamAutoPreloadPitch(file, file + 1, kSndChannel, 1, 0, SndConvVolume(100), 0, &at.set, 4096);
        return;
    }
    w->ev_stream = StreamAutoPlayPitch(file, file + 1, kSndChannel, 1, 0, SndConvVolume(100), 0, &at.set, 4096);
    SubTitleReqEne(voice, w->ev_stream);
}

void EneSndSlotRelease(ENE_WRK* w) {
    ENE_SND_SLOT& e = ene_snd_wrk.slot[SndSlot(w)];
    for (int32_t& h : e.loop_se) {
        if (h >= 0) SndSeFadeStop(h, 0);
        h = -1;
    }
    // The bank number is read from w->cmn, so call this while the ghost's common data is still
    // set.
    if (e.bank_owned) SndSeBankRelease(SndBank(w), 0);
    e.bank_owned = 0;
    e.snd_state = 0;
}

void EneSndMain() {
    ENE_SND_WRK& s = ene_snd_wrk;
    const PLYR_WRK* pl = PlyrGetCurWrk();
    const bool battle = pl != nullptr && (pl->flags & PLYR_FLG_BATTLE) != 0;
    // After a battle the other branch keeps running until the battle voice is back in state 0, so
    // its fade-out and the return of the area music can complete.
    if (!battle && s.near_state == 0) {
        SndKind2Voices(pl);
    } else {
        if (pl != nullptr) SndEventVoice(pl);
        for (ENE_WRK& w : ene_wrk) {
            // Ghosts in any used slot are stepped, not just living ones, because SndLoops has to
            // see a death to stop the loops.
            if (w.state != 0) SndLoops(&w, s.slot[SndSlot(&w)]);
        }
        for (ENE_WRK& w : ene_wrk) {
            if (w.state != 0) SndKeepSe(&w);
        }
    }
    // Finished sounds give their entry back for EneSePlay to reuse.
    for (int32_t& h : s.one_shot) {
        if (h >= 0 && !SndSeIsPlaying(h)) h = -1;
    }
}

void EneSePlay(ENE_WRK* w, int n) {
    if (w == nullptr || w->cmn == nullptr) return;
    const int bank = SndBank(w);
    if (bank < 0) return;
    ENE_SND_WRK& s = ene_snd_wrk;
    SndAt at(w);
    // Bank in the upper 16 bits, number in the lower: bank 2 and n 5 give 0x20005.
    const uint32_t id = static_cast<uint32_t>(bank) << 16 | (static_cast<uint32_t>(n) & 0xFFFF);
    const int h = SndSePlay(id, 100, static_cast<int>(4096.0f * s.se_pitch_rate), 0, &at.set, 0);
    if (h < 0) return;
    // The handle is kept so EneSndSlowSet can bend a running sound; with the list full the sound
    // plays on untracked.
    for (int32_t& slot : s.one_shot) {
        if (slot == -1) {
            slot = h;
            return;
        }
    }
}

// b holds four pairs of sound number and percent, eight bytes in all. With 7, 60, 8, 30 and zeros,
// r below 60 plays 7, r from 60 to 89 plays 8, and higher values play nothing.
void EneSePlayRand(ENE_WRK* w, const uint8_t* b) {
    const int r = EneRandPick(100);
    int edge = 0;
    for (int i = 0; i < 4; ++i) {
        edge += b[2 * i + 1];
        if (r < edge) return EneSePlay(w, b[2 * i]);
    }
}

void EneSndSlowSet(int on) {
    ENE_SND_WRK& s = ene_snd_wrk;
    s.se_pitch_rate = on ? 0.7f : 1.0f;
    s.stream_pitch_rate = on ? 0.4f : 1.0f;
    for (int32_t h : s.one_shot) {
        // 2867 is 4096 x 0.7, matching se_pitch_rate. Voices and loops need no call here, since
        // EneSndMain applies stream_pitch_rate when it next updates their pitch.
        if (h >= 0) SndSeFadePitch(h, on ? 2867 : 4096, 3);
    }
}

// Loads the event voice ahead of time; EneEvStreamPlay later starts it from the same ghost.
void EneEvStreamPreload(ENE_WRK* w) {
    if (w == nullptr) return;  // no ghost, no place to voice it from
    ENE_SND_WRK& s = ene_snd_wrk;
    s.ev_ghost = w;
    SndAt at(w);
    s.ev_voice = StreamAutoPreloadPitch(ENE_VOICE_EVENT, ENE_VOICE_EVENT + 1, kSndChannel, 1, 1, 0, 3, &at.set, 4096);
}

int EneEvStreamPlay() {
    ENE_SND_WRK& s = ene_snd_wrk;
    if (s.ev_voice < 0) {
        if (s.ev_ghost != nullptr) {
            SndAt at(s.ev_ghost);
            s.ev_voice = StreamAutoPlayPitch(ENE_VOICE_EVENT, ENE_VOICE_EVENT + 1, kSndChannel, 1, 1, 0, 3, &at.set, 4096);
        }
        s.ev_state = 8;
    } else if (StreamAutoIsPreload(s.ev_voice)) {
        StreamAutoPreloadPlay(s.ev_voice);
        s.ev_state = 9;
    } else {
        // Still loading: SndEventVoice starts the voice from state 8 once the preload is complete.
        s.ev_state = 8;
    }
    return s.ev_state;
}

void EneEvStreamReset() { ene_snd_wrk.ev_state = 7; }

// Forgets the handle but leaves ev_state as it is, so the battle voice resumes only after
// EneEvStreamReset.
void EneStreamFadeOut(int frames) {
    ENE_SND_WRK& s = ene_snd_wrk;
    if (s.ev_voice < 0) return;
    StreamAutoFadeOut(s.ev_voice, frames);
    s.ev_voice = -1;
}

// Puts the battle voice straight back to idle from any state. Unlike state 6 it does not fade the
// area music in.
void EneStreamNearStop() {
    ENE_SND_WRK& s = ene_snd_wrk;
    if (s.near_stream >= 0) StreamAutoFadeOut(s.near_stream, 20);
    s.near_stream = -1;
    s.near_ghost = nullptr;
    s.near_hold = 0;
    s.near_state = 0;
}

// An event voice that is only preloaded counts as active too.
int EneStreamIsActive() { return ene_snd_wrk.near_stream >= 0 || ene_snd_wrk.ev_voice >= 0 ? 1 : 0; }
