/*
 * Runs a timed envelope whose level ends up as the texture frame of a model. Req, ReqPulse and
 * ReqOut only load the times, the peak and the state; Main moves the state on and hands the level
 * to the model. GhostCtrl watches the enemy slots and starts the pulse for the player, or lets it
 * out again once it has reached its hold.
 */
#include "game/player/plyr_mdl_fx.h"

#include <cmath>

#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy.h"
#include "game/graph3d/game_model.h"
#include "game/player/player.h"

namespace {

constexpr int kGlowType = 26;
constexpr float kGlowDist = 60.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

bool InRequest(int s) { return s >= PLYR_MDL_FX::REQ && s <= PLYR_MDL_FX::FADE; }

// The sine-shaped rise: from 0 at the start, the peak at 0.72 of the rise
// and about 0.67 of it at the end.
void SineRise(PLYR_MDL_FX& fx, float step) {
    fx.timer += step;
    const float deg = fx.timer * 250.0f / fx.rise - 90.0f;
    // With a rise of 60 and a peak of 100, timer 43.2 is 90 degrees and gives about 100, while
    // timer 60 is 160 degrees and gives 67, the level the hold then keeps.
    fx.level = uint8_t(std::trunc((std::sin(deg * kDegToRad) + 1.0f) * 0.5f * float(fx.peak)));
}

bool GlowGhostNear() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return false;
    for (const ENE_WRK& e : ene_wrk) {
        if (e.state != 3 || e.cmn == nullptr) continue;
        if (EneDatGet<uint16_t>(e.cmn, ENE_DAT_TYPE) != kGlowType) continue;
        float d2 = 0.0f;
        // Height counts too, so a ghost straight above or below has to be within 60 as well.
        for (int k = 0; k < 3; ++k) d2 += (e.pos[k] - p->pos[k]) * (e.pos[k] - p->pos[k]);
        if (std::sqrt(d2) < kGlowDist) return true;
    }
    return false;
}

}  // namespace

void PLYR_MDL_FX::Req(int rise_frames, int hold_frames, int fade_frames, int peak_level, int new_state) {
    // A new state of IDLE passes this test and cuts a running request short, but the next test
    // keeps it from ending a pulse.
    if (InRequest(state) && InRequest(new_state)) return;
    if (state >= PULSE && new_state < PULSE) return;
    state = uint8_t(new_state);
    peak = uint8_t(peak_level);
    rise = float(rise_frames);
    hold = float(hold_frames);
    fade = float(fade_frames);
    level = 0;
    timer = 0.0f;
}

void PLYR_MDL_FX::ReqPulse(int rise_frames, int peak_level) {
    peak = uint8_t(peak_level);
    hold = fade = 0.0f;
    level = 0;
    state = PULSE;
    timer = 0.0f;
    rise = float(rise_frames);
}

void PLYR_MDL_FX::ReqOut(int fade_frames) {
    rise = hold = 0.0f;
    timer = 0.0f;
    // The running level has to be saved as the peak before it is cleared, because the fade in Main
    // scales down from the peak.
    peak = level;
    level = 0;
    state = PULSE_FADE;
    fade = float(fade_frames);
}

void PLYR_MDL_FX::Main(GameModel* model, float step) {
    switch (state) {
    case IDLE: level = 0; break;
    case REQ:
        timer = 0.0f;
        state = RISE;
        [[fallthrough]];
    case RISE:
        if (rise > 0.0f) {
            SineRise(*this, step);
            if (timer >= rise) timer = 0.0f, state = HOLD;
        } else {
            timer = 0.0f;
            state = HOLD;
        }
        break;
    case HOLD:
        if (hold > 0.0f) {
            timer += step;
            if (hold > timer) break;
        } else if (hold == -1.0f) {
            break;
        }
        state = FADE;
        timer = 0.0f;
        // The fade starts from the level reached, not the requested peak: a peak of 100 fades from
        // 67.
        peak = level;
        break;
    case FADE:
    case PULSE_FADE:
        if (fade > 0.0f) {
            timer += step;
            const float v = std::trunc(float(peak) * (fade - timer) / fade);
            level = uint8_t(v > 0.0f ? v : 0.0f);
            if (timer >= fade) state = IDLE;
        }
        break;
    case PULSE:
        state = PULSE_RISE;
        timer = 0.0f;
        [[fallthrough]];
    case PULSE_RISE:
        SineRise(*this, step);
        if (timer >= rise) timer = 0.0f, state = PULSE_HOLD;
        break;
    default: break;  // the pulse hold and unknown states keep the level
    }
    if (model != nullptr) model->SetTexFrame(level);
}

void PLYR_MDL_FX::GhostCtrl() {
    if (GlowGhostNear()) {
        // Since the states from PULSE up are left alone, a near ghost does not restart the rise
        // every frame, and one that returns during the fade waits for IDLE.
        if (state < PULSE) {
            state = PULSE;
            rise = 60.0f;
            hold = fade = 0.0f;
            peak = 100;
            timer = 0.0f;
        }
    } else if (state == PULSE_HOLD) {
        ReqOut(30);
    }
}
