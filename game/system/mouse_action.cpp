/*
 * Turns mouse button events into console pad bits, once per frame. Raise, lower and lens presses
 * pass through a small queue that sends one mask at a time with an empty frame after it, so that
 * two equal presses in a row don't merge into one long one. The shutter bypasses the queue because
 * it has to stay held, and the film direction is kept aside for Vantor_MouseActionFilmTrg, which
 * must be asked after the frame's call.
 */
#include "game/system/mouse_action.h"

#include <cstdint>

#include "game/common/lock_tbl.h"
#include "game/player/player.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_game_mouse.h"

namespace {

uint16_t g_queue[8];
int g_queue_len = 0;
// The mask sent on the previous call; while it isn't 0 the queue has to pause for a frame.
uint16_t g_last_shot = 0;
bool g_hold_engaged = false;
// Set when the button is let go before the camera is up; the lowering is sent once it is.
bool g_hold_release_pending = false;
bool g_shutter_engaged = false;
int g_film_dir = -1;

constexpr int kActionRaise = 3;
constexpr int kActionLower = 4;
constexpr int kActionShutter = 6;
constexpr int kActionLens = 19;
constexpr uint64_t kBeingRaised = 0x400000;
constexpr uint64_t kRaised = 0x800000;
constexpr uint64_t kBeingLowered = 0x1000000;

void ResetActions() {
    g_queue_len = 0;
    g_hold_engaged = g_hold_release_pending = g_shutter_engaged = false;
    g_last_shot = 0;
}

void Enqueue(int action) {
    const uint16_t mask = static_cast<uint16_t>(pad_key[action] & 0xFFFF);
    // An action with no button assigned has mask 0 and is dropped, as is a ninth entry.
    if (mask && g_queue_len < 8) g_queue[g_queue_len++] = mask;
}

int LeafPhase() {
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    return leaf ? leaf->phase : -1;
}

}  // namespace

extern "C" {

int Vantor_MouseActionPadBits(void) {
    g_film_dir = -1;
    const PLYR_WRK* plyr = PlyrGetCurWrk();
    const int leaf = LeafPhase();
    // Outside these phases queued presses are thrown away, so none of them fires later.
    if (!plyr || (leaf != 32 && leaf != 33) || !Vantor_GameMouseAvailable()) {
        ResetActions();
        return 0;
    }
    const bool raising = plyr->flags & kBeingRaised;
    const bool raised = plyr->flags & kRaised;
    const bool lowering = plyr->flags & kBeingLowered;
    const bool locked = IsLockTblOn(3) || IsLockTblOn(4);
    const bool press = Vantor_GameMousePressed(VANTOR_MOUSE_ACTION_RAISE);
    const bool release = Vantor_GameMouseReleased(VANTOR_MOUSE_ACTION_RAISE);
    bool raised_step = raised;

    Vantor_GameMouseSettings settings;
    Vantor_GameMouseGetSettings(&settings);
    // With 1 each press switches the camera up or down; otherwise it stays up while the button is
    // held.
    if (settings.camera_button == 1) {
        g_hold_engaged = g_hold_release_pending = false;
        if (press) {
            if (raised) Enqueue(kActionLower);
            else if (!raising && !lowering && plyr->mode == 0 && !locked) Enqueue(kActionRaise);
        }
    } else {
        bool release_handling = true;
        if (press && !raised && !raising && plyr->mode == 0 && !lowering && !locked) {
            Enqueue(kActionRaise);
            g_hold_engaged = true;
            g_hold_release_pending = false;
            // A press and release within one frame still counts as a release, so a quick tap
            // raises and then lowers.
            release_handling = release;
        }
        if (release_handling && ((release && g_hold_engaged) || g_hold_release_pending)) {
            g_hold_engaged = false;
            g_hold_release_pending = true;
            if (raised) {
                Enqueue(kActionLower);
                g_hold_release_pending = false;
            } else {
                // Gives up the pending release if the raise never started. The queue and last-shot
                // tests give it time to be sent and noticed first.
                if (!raising && g_queue_len == 0 && g_last_shot == 0) g_hold_release_pending = false;
                raised_step = false;
            }
        }
    }

    int result = 0;
    if (raised_step) {
        // The press must begin with the camera up; a button already held while it rises doesn't
        // fire.
        if (Vantor_GameMousePressed(VANTOR_MOUSE_ACTION_SHUTTER)) g_shutter_engaged = true;
        if (Vantor_GameMouseHeld(VANTOR_MOUSE_ACTION_SHUTTER) && g_shutter_engaged)
            result |= static_cast<int>(pad_key[kActionShutter] & 0xFFFF);
        else
            g_shutter_engaged = false;
        if (Vantor_GameMousePressed(VANTOR_MOUSE_ACTION_LENS)) Enqueue(kActionLens);
        if (Vantor_GameMousePressed(VANTOR_MOUSE_ACTION_FILM_PREVIOUS)) g_film_dir = 0;
        else if (Vantor_GameMousePressed(VANTOR_MOUSE_ACTION_FILM_NEXT)) g_film_dir = 1;
    } else {
        g_shutter_engaged = false;
    }

    // With A and B queued, four calls send A, nothing, B, nothing.
    if (g_last_shot == 0 && g_queue_len > 0) {
        const uint16_t mask = g_queue[0];
        for (int i = 1; i < g_queue_len; ++i) g_queue[i - 1] = g_queue[i];
        --g_queue_len;
        g_last_shot = mask;
        result |= mask;
    } else {
        g_last_shot = 0;
    }
    return result;
}

int Vantor_MouseActionFilmTrg(int direction) { return g_film_dir == direction && direction >= 0; }

}  // extern "C"
