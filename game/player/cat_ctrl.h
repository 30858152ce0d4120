// The house cat: its 208-byte work record (saved whole), its frame, the
// action machine that moves it between its labels, its two models with their
// motions, idles and reactions, the sight and contact tests against the
// player, petting and the first-person view used while it is petted.
#pragma once

#include <cstddef>
#include <cstdint>

class CharCatModel;
class AcsModel;

struct CAT_WRK {
    int8_t no;          // 0
    int8_t label;       // 1 current label (0-5)
    int8_t act;         // 2 0 fixed, 1 free, -1 to choose
    uint8_t act_step;   // 3 free action: 0 set up, 1 running
    int8_t move;        // 4 0 stay, 1 loop
    int8_t sub;         // 5 0 event spot, 1 door look, -1 none
    uint8_t move_run;   // 6
    uint8_t sub_run;    // 7
    int8_t next;        // 8 label for the next free action, -1 none
    uint8_t spot;       // 9 event-spot index
    uint8_t rsv10[2];
    int32_t spot_armed;     // 12
    int16_t spot_wait;      // 16 cool-down frames
    uint8_t spot_mot;       // 18 spot motion started
    int8_t pet;             // 19 -1 off, 0 waiting, 1 petting
    int8_t choice;          // 20 motion-set choice (0, 1, -1 random)
    uint8_t idle_step;      // 21
    int8_t idle_left;       // 22 idle cycles before choice 1
    uint8_t rsv23;
    uint8_t react;          // 24 reaction running
    uint8_t rsv25[3];
    int8_t pet_step;        // 28
    int8_t pet_next;        // 29
    uint8_t rsv30[2];
    uint8_t pet_leave;      // 32 leave requested
    uint8_t rsv33[3];
    uint8_t react_pend;     // 36
    uint8_t rsv37[3];
    uint8_t look_set;       // 40 door look: motion set running
    uint8_t look_eye;       // 41 0 none, 1 door, 2 player
    int16_t look_timer;     // 42
    int16_t look_rand;      // 44
    uint8_t look_cam;       // 46 companion event camera on
    uint8_t door;           // 47 door-table index
    int8_t follow;          // 48 -1 none, 0 started, 1 go, 2 walking
    int8_t follow_delay;    // 49
    uint8_t rsv50[6];
    CharCatModel* model[2];  // 56, 64
    AcsModel* acs_model;     // 72
    float pos[4];            // 80
    float rot[4];            // 96 (yaw at [1])
    int32_t room;            // 112 -1 none
    int8_t motion[2];        // 116, 117
    uint8_t rsv118[10];
    float eye_pos[4];        // 128
    int32_t eye_set;         // 144
    int32_t eye_on;          // 148
    uint8_t acs;             // 152 0 none, 1 or 2
    uint8_t type;            // 153
    uint8_t type_prev;       // 154
    uint8_t rsv155;
    int32_t ready;           // 156
    int32_t drawn;           // 160
    int32_t active;          // 164
    int32_t restart;         // 168
    int8_t free;             // 172 1 free, 0 held, -1 released without label
    int8_t back;             // 173 label after an event, -1 none
    int8_t fixed;            // 174 fixed position, -1 none
    uint8_t rsv175;
    int32_t lock[6];         // 176
    uint8_t rsv200[8];
};
static_assert(sizeof(CAT_WRK) == 208);
static_assert(offsetof(CAT_WRK, model) == 56 && offsetof(CAT_WRK, pos) == 80 && offsetof(CAT_WRK, room) == 112);
static_assert(offsetof(CAT_WRK, eye_pos) == 128 && offsetof(CAT_WRK, free) == 172 && offsetof(CAT_WRK, lock) == 176);

extern CAT_WRK cat_wrk;

constexpr int CAT_LABEL_NUM = 6;
constexpr int CAT_FIX_NUM = 2;

// Player's view bit while the cat is being petted.
constexpr uint32_t CAT_VIEW_BIT = 2;

// Lifecycle.
void CatCtrlInit();
void CatCtrlReset();
void CatCtrlLoadRestore();
void CatCtrlMain();
void CatCtrlEnd();

// The record as the developer tools name and print it (the cat's log line
// and the start-point window), each name read from the field that carries
// its meaning.
struct CAT_DEV_VIEW {
    int active;
    int loaded;   // the models ready
    int visible;  // its room drawn this frame
    int run_act;  // runs its own actions (free 1; held by an event 0; -1 let go without a label)
    int type, acs;                     // model type, accessory number
    int body, part, accessory;         // the three models exist
    int area;                          // its room
    float pos[3];
    float facing;                      // yaw
    int act, label, step;              // the action, its label, the free action's step
    int move, move_run, sub, sub_run;  // the label's move and sub kinds and whether they run
    int next;
    int stay;                          // the stay's pet phase: -1 not begun, 0 waiting, 1 petting
    int idle, idle_step, idle_left;    // the motion-set choice the idles play, their step, cycles left
    int pet, pet_next;                 // the pet step and the next
    int look, eye;                     // the door look's motion set running, its eye mode
    int door;                          // the door follow: -1 none, 0 started, 1 go, 2 walking through
    int motion[2];
    int fixed;
    int locks[6];  // 0 or 1
};

// Queries and setters; the cat number comes first (there is one cat).
CAT_WRK* CatGetWrk(int cat);
CAT_DEV_VIEW CatDevView(int cat);
int CatGetSaveData(void** out);
int CatIsLoaded(int cat);
// The cat is there to be seen: its models ready, active and its room drawn.
int CatIsShown(int cat);
int CatGetActive(int cat);
void CatSetActive(int cat, int active);
int CatIsHeld(int cat);
int CatGetLabel(int cat);
void CatSetPosLabel(int cat, int label);
void CatSetLabelLock(int cat, int label, int lock);
void CatSetPos(int cat, int room, const float* pos, float yaw);
void CatSetFixPos(int cat, int pos);
void CatActRestart(int cat);
// The action restarted whatever the cat's state: bytes 1 to 52 cleared, a
// new label chosen on the next frame.
void CatActReset();
void CatFixEvent(int cat, int hold, int label);

// Door sequence (door phases).
int CatDoorFollowStart(int door, float* pos0, float* pos1);
void CatDoorFollowGo();
void CatDoorFollowEnd();

// Models and motions.
int CatMdlCreate(int cat, int type, int restart);
int CatMdlDelete(int cat);
int CatMdlChange(int cat, int type, int restart);
void CatSetMdlType(int cat, int type);
int CatGetMdlType(int cat);
void CatSetAcsNum(int cat, int acs);
int CatGetAcsNum(int cat);
void CatMotionCall(int cat, int motion, int mode);
int CatMotionIsEnd(int cat);
void CatSetEyeOn(int cat, int on);
void CatSetEyePos(int cat, const float* pos);
void CatDraw(CAT_WRK* work);

// Motion sets, idles and reactions the actions play.
void CatMotSetStart(int cat, int label, int choice, int mode, int step);
// One step of the label's choice-0 cycle (start, loop, end); 1 when a whole
// cycle has completed this frame.
int CatMotSetCycle(int cat);
int CatIdleMain(int cat, int chain);
int CatPetReact(int cat);
void CatStayMain(int cat);

// Tests against the player.
int CatPlyrDistCheck(int cat, int mode, float dist);
int CatSightCheck(int cat, const float* target, const float* target_rot, float dist, float half_angle);
int CatPlyrSightCheck(int cat, float dist);
void CatPlyrHitCheck(int room, float* pos, const float* prev, float radius);

// The first-person view while petting.
void CatViewInit();
void CatViewCtrl();
void CatViewCameraSet();

// Used by the model unit: the frame's head tracking and blinking.
void CatHeadTrack(CAT_WRK* w);
void CatShapeStep(CAT_WRK* w);
void CatShapeReset();
// The label's motion-set byte for a choice; -1 outside the table.
int CatLabelMotSet(int label, int choice);
// The pet camera record of a label (-1 none).
int CatViewCamOfLabel(int label);
bool CatIsPal();
