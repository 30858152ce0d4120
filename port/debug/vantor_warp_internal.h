// The warp engine's state shared by its own files: the job, the teleport,
// the follow-ups that a finished job arms and the frame entry carries out,
// and the phase-tree questions. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "port/debug/vantor_warp.h"
#include "port/debug/vantor_warp_snap.h"

struct GPHASE_NODE;
struct PLYR_WRK;

namespace VantorWarp {

enum : int { kJobNone = 0, kJobWarp = 1, kJobSnapshot = 2, kJobWorldMove = 3 };

struct Job {
    int kind = kJobNone;
    int step = 0;
    WarpParams params;
    std::vector<uint8_t> image;
    uint32_t blocks = 0;
    uint32_t hash = 0;
    SnapExtra extra{};
    std::string description;
    int saved_mode = 0;
};
extern Job g_job;

struct Teleport {
    bool pending = false;
    int state = 0;  // 0 counting down, 1 request the area, 2 loading it, 3 placing
    int delay = 0;
    WarpParams params;
};
extern Teleport g_tp;

// What a finished job leaves for the frame entry, in frames of play.
struct FollowUps {
    int save_after = 0;
    bool save_request = false;
    int fill_after = 0;
    int phase_after = 0;
    int phase_id = -1;
    int puzzle_after = 0;
    WarpParams puzzle;
    int clear_after = 0;
    int clear_ending = 0;
    int sky_after = 0;
    int sky_mode = 0;
    float sky_pos[4] = {};
};
extern FollowUps g_follow;
extern int g_cat_log_frames;

// The phase tree.
GPHASE_NODE* Leaf();
bool ChainHas(int phase);
// In play: the leaf is Story_Normal running, no change requested, a
// current player.
bool InPlay();
// The current character's work (the in-game pointer, else the current
// character's record).
PLYR_WRK* Player();
// The world offset of the room buffer holding the current area; zeros
// without one.
void RoomOffset(float out[3]);

// A fresh job of a kind, replacing any other.
void NewJob(int kind);
// Sets the follow-ups of a completed job's parameters.
void ArmFollowUps(const WarpParams& params);
// Runs an event command of the game's table outside any script with one
// argument (the clear and the event reboot).
void RunEventCommand(int opcode, int32_t argument);

// VANTOR_WARP's items: the parameters, and whether a warp is asked for
// (every item with "=" but "cleared" asks); "cleared" sets the marking.
bool ParseWarpVariable(const char* text, WarpParams* out);
void ResetFrameQueue();

}  // namespace VantorWarp
