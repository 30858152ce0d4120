// The tattoo event: a ghost draws the character into a short dream. The
// ghost's script starts, resumes and ends it; while it runs the room camera
// hands over to the event camera here: a push toward the character's head
// under a white fade, a monochrome dream with the sky effect in which the
// camera follows the character and keeps clear of walls, and a pull back to
// the room camera. Also keeps the story screen-effect preset across the
// event and a toggle the ghost sounds read. Game thread only.
#pragma once

#include <cstdint>

struct ENE_WRK;
struct EFFECT_CONT;

struct TATTOO_EV_WRK {
    uint32_t state;      // 0 idle, 1 start pending, 2..12 the camera steps
    int32_t toggle;      // 0 or 1, flips at the end of every event
    int32_t scr_effect;  // the preset TattooScrEffectSave kept
    float cnt;           // frame counter of the current step
    float fov;           // the camera's field of view when the event began
    float rot;           // follow camera's yaw
    float dist;          // follow camera's distance
    EFFECT_CONT* sky;    // the dream's sky effect, or none
    ENE_WRK* ene;        // the ghost of the event
    float follow[3];     // follow camera position
    float start_pos[4];  // camera position at the start of a push or pull
    float close_pos[4];  // 10 units from the focus toward the start position
    float start_tgt[4];  // camera target at the start of a push or pull
    float focus[4];      // the character's head (push), the follow target (pull)
};
extern TATTOO_EV_WRK tattoo_ev_wrk;

// Frames of the push and of the pull at the current frame time scale.
float TattooEvPushFrames();

void TattooEvInit();
void TattooEvStart(ENE_WRK* ene);
void TattooEvResume();
int TattooEvIsLate();
int TattooEvIsIdle();
void TattooEvEneRelease(ENE_WRK* ene);
// The dream's sky effect: release it, stop its movie, 1 when it has stopped
// or there is none.
void TattooEvEffectRelease();
void TattooEvEffectStop();
int TattooEvEffectIsStopped();
int TattooEvGetToggle();

void TattooScrEffectSave();
void TattooScrEffectRestore();
void TattooScrEffectAfter();
void TattooScrEffectDream();

// Called by the room camera every frame: 1 when the room camera keeps
// control (idle, start pending, the frame the event ends), else 0.
int TattooEvCameraMain(int mode);
// The dream's follow camera: distance, wall avoidance, placement, applied.
void TattooCamFollow();
// Pushes a circle of radius 4 at the candidate out of the walls, turning the
// yaw a quarter degree after each hit: 0 when the first test was clear, the
// try (1..16) that was clear, or -1 when every try hit. The candidate is the
// last unpushed one.
int TattooCamAvoidWall(float* candidate);
