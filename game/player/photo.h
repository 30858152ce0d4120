// Peeping views: scripted moments in which the heroine looks through a gap
// from a fixed spot. An event asks for a view by number; the view runs as
// phase 45 over the normal in-game frame, the camera pivots about a point
// in front of the eye and the sticks look around and shift the eye within
// small limits, until the confirm button ends it. Game thread only.
#pragma once

#include <cstdint>

// One view of the table (64 bytes).
struct PEEP_DAT {
    float plyr_pos[3];
    float plyr_yaw;      // degrees
    float cam_pos[3];
    float pivot;         // pivot distance
    float cam_target[3];
    float shift_v;       // vertical eye-shift limit
    float shift_h;       // horizontal eye-shift limit
    float look_pitch;    // degrees
    float look_yaw;      // degrees
    float fov;           // radians
};
static_assert(sizeof(PEEP_DAT) == 64);
constexpr int PEEP_DAT_NUM = 4;
extern const PEEP_DAT peep_dat[PEEP_DAT_NUM];

// The loaded view.
struct PEEP_VIEW {
    float plyr_pos[4];
    float plyr_rot[4];
    float cam_pos[4];
    float cam_target[4];
    float fov;
    float pivot;
    float shift_v, shift_h;
    float look_pitch, look_yaw;  // radians
};

struct PEEP_WRK {
    float saved_pos[4], saved_target[4];
    float saved_fov;
    float pivot[4];
    float base_rot[4];   // pitch, yaw, roll
    float up[4];
    float eye[4];
    float target[4];
    float look_rot[4];   // pitch, yaw, roll
    float shift[2];      // manual x, y
    float lean[2];       // lean x, y
};

enum : int { PEEP_NONE = 0, PEEP_START = 1, PEEP_VIEW_ON = 2, PEEP_LOOK = 3, PEEP_ENDING = 4, PEEP_ENDED = 5 };

// Asks for view `view` (a negative one, or one past the table, keeps the
// last loaded view) and phase 45. Returns 1.
int PeepingRequest(int view);
void PeepStateClear();
void PeepStateSet(int state);
int PeepStateGet();
int PeepStateIsStart();
int PeepStateIsView();
int PeepStateIsLook();
void PeepLookCtrl();
void CameraSetFromRotPair();
// The loaded view (null before the first) and the work.
const PEEP_VIEW* PeepGetView();
PEEP_WRK* PeepGetWrk();
// Builds the pivot frame of the loaded view.
void PeepPivotSet();

int init_Story_Peeping();
int one_Story_Peeping();
int end_Story_Peeping();
