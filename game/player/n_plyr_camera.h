// The two companions: playable characters 1 and 2 while another one is under
// control. Each stands at label positions picked by its action script (file
// 2756, resident at 0x12f7000), plays motions and facial expressions, turns
// its head toward the player, greets, reports and chats. Their record is one
// save block of 752 bytes. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/graph3d/gra3dLight.h"

class CharNpcModel;
class AcsModel;
struct MAP_PUT;

constexpr uint32_t NPC_ACT_ADDRESS = 0x12f7000;
constexpr int NPC_ACT_FILE = 2756;
constexpr int NPC_NUM = 2;
constexpr int NPC_LABEL_LOCK_NUM = 20;

// The action script's state (the first 72 bytes of a companion work).
struct PLYR_CAMERA_ACT {
    uint32_t base;         // console address of the file; 0 when cleared
    uint32_t saved_pc;     // pc - base, stored when the game is saved
    uint32_t pc;           // console address of the next byte
    uint32_t jump_mark;    // 0 after every taken jump
    uint32_t op_addr;      // address of the running opcode
    uint8_t op;
    uint8_t phase;         // 0: fetch the next opcode
    uint8_t wait;          // frames to the next step; 0 stopped
    uint8_t cnt[2];
    uint8_t flg[3];
    uint16_t yield_target;
    int8_t npc;
    int8_t label;          // -2 after a reset, -1 none
    int32_t msg_slot;      // message window of a behaviour, -1 none
    int8_t wait_mot;       // motion a behaviour waits for, -1 none
    uint8_t label_kind;    // SetLabel's operand between its two frames
    uint8_t state;         // idle state 0..6, or watch state 1 / 3
    uint8_t door_cnt;      // idle doorway / watch hold countdown
    uint8_t idle_cnt;      // not used: idle_wait holds the countdown
    uint8_t variant;       // an idle variant is playing
    int8_t eff_cnt;        // frames of the talk effect
    int8_t cam_cnt;        // talk camera countdown, -1 until the line ends
    uint8_t step;          // step of a talk sequence
    int8_t line;           // dialogue line of the sequence
    uint16_t idle_wait;    // frames to the next idle variant (60..359)
    uint32_t mot_wait;     // a motion must end before the sequence does
    uint32_t greeted;
    uint32_t chat3_done;
    uint8_t greet_state;   // 0 none, 1 started, 2 done
    uint8_t holds;         // what a talk holds: 1 the talk lock, 2 the camera, 4 the effect
    uint8_t pad62[2];
    uint32_t talk_pending; // a voice was asked for and has not started yet
    uint8_t pad68[4];
};
static_assert(sizeof(PLYR_CAMERA_ACT) == 72);
static_assert(offsetof(PLYR_CAMERA_ACT, yield_target) == 28 && offsetof(PLYR_CAMERA_ACT, msg_slot) == 32);
static_assert(offsetof(PLYR_CAMERA_ACT, mot_wait) == 48 && offsetof(PLYR_CAMERA_ACT, talk_pending) == 64);

// Facial control: channel 0 the expression, 1 the talking mouth, 2 the blink.
struct PLYR_CAMERA_COLOR {
    uint32_t facial;       // the model has a facial file
    uint32_t blink;        // blinking on
    uint8_t cur[3];        // 255 none
    uint8_t req[3];        // 255 none
    uint8_t state[3];      // 255 hold, 0 loop, 1 close, 2 stop at the end
};

struct PLYR_CAMERA_WRK {
    PLYR_CAMERA_ACT act;
    PLYR_CAMERA_COLOR color;
    uint8_t pad92[4];
    CharNpcModel* model;
    AcsModel* acs[4];
    uint8_t pad136[8];
    float root[4];         // root motion of the frame
    float turn[4];         // [1]: yaw turn of the frame
    float pos[4];
    float rot[4];          // [1]: yaw
    int32_t room;          // -1 none
    int8_t mot;            // current motion, -1 none
    uint8_t pad213[11];
    float eye_pos[4];
    uint32_t eye_set;      // look at eye_pos (else at the player)
    uint32_t eye_on;
    uint32_t eye_range;    // release the head when the target leaves its range
    int8_t mdl_no;
    int8_t mdl_prev;
    uint8_t pad254[2];
    uint32_t ready;
    uint32_t drawn;
    uint32_t active;
    uint32_t ec;
    int8_t free;           // 1 free, 0 fixed by an event, -1 free without label
    int8_t ret_label;
    uint8_t talk;          // bit 0 talking, bit 1 speaking
    uint8_t acs_state[4];
    uint8_t pad279;
    uint32_t lock[NPC_LABEL_LOCK_NUM];
    uint8_t pad360[8];
};
static_assert(sizeof(PLYR_CAMERA_WRK) == 368);
static_assert(offsetof(PLYR_CAMERA_WRK, model) == 96 && offsetof(PLYR_CAMERA_WRK, root) == 144);
static_assert(offsetof(PLYR_CAMERA_WRK, room) == 208 && offsetof(PLYR_CAMERA_WRK, eye_pos) == 224);
static_assert(offsetof(PLYR_CAMERA_WRK, mdl_no) == 252 && offsetof(PLYR_CAMERA_WRK, ready) == 256);
static_assert(offsetof(PLYR_CAMERA_WRK, free) == 272 && offsetof(PLYR_CAMERA_WRK, lock) == 280);

struct PLYR_CAMERA {
    uint8_t serif_tbl;
    uint8_t facial_tbl;
    int8_t cat_pos;        // the cat's fixed position from companion 0's label, -1 none
    uint8_t pad3[13];
    PLYR_CAMERA_WRK wrk[NPC_NUM];
};
static_assert(sizeof(PLYR_CAMERA) == 752);

extern PLYR_CAMERA plyr_camera;
extern const uint8_t npc_chr[NPC_NUM];
extern GRA3DEMULATIONLIGHTDATACREATIONDATA plyr_camera_light;

// ---------------------------------------------------------------------------
// The action script.

void PlyrCameraActClear(PLYR_CAMERA_ACT* act);
void PlyrCameraActReset(PLYR_CAMERA_ACT* act, int8_t npc, int8_t row, int8_t script);
void PlyrCameraActStep(PLYR_CAMERA_ACT* act);
void PlyrCameraActPcSave(PLYR_CAMERA_ACT* act);
void PlyrCameraActPcLoad(PLYR_CAMERA_ACT* act);
// The bytes of the script file that may be read: the file's size in the
// file table (at most the space it is loaded to); a size of 0 or more
// given here replaces it (tests and the fuzz target), -1 goes back to the
// file table.
void PlyrCameraActSetFileSize(int size);
uint32_t PlyrCameraActFileSize();

// ---------------------------------------------------------------------------
// Work, models and frame.

PLYR_CAMERA_WRK* GetPlyrCameraWrk(int n);
PLYR_CAMERA* PlyrCameraGetHead();
int PlyrCameraIsReady(int n);
int PlyrCameraIsActive(int n);
void PlyrCameraSetActive(int n, int active);
int PlyrCameraIsCatMdl(const PLYR_CAMERA_WRK* work);
int PlyrCameraIsFixed(int n);
// Companion n is fixed by an event and shows a cat model.
int PlyrCameraIsFixCatModel(int n);
void PlyrCameraSetEc(int n);
void PlyrCameraSetEcSub(int n);
void PlyrCameraSetSerifTbl(uint8_t table);
void PlyrCameraSetFacialTbl(uint8_t table);
uint8_t PlyrCameraGetFacialTbl();
void PlyrCameraSetLockPos(int n, int label, int value);
CharNpcModel* PlyrCameraGetMdl(int n);
void PlyrCameraColorReset(PLYR_CAMERA_COLOR* color);

// {data 0, data 1, data 2} of the model loader; null for a model outside
// the companion's table.
const int16_t* PlyrCameraGetMdlDat(int n, int model);
// The model file and the facial file (-1 none); 0 for a model outside the
// companion's table.
int PlyrCameraGetMdlFile(int n, int model, int* model_file, int* facial_file);

void PlyrCameraWrkReset(int n);
void PlyrCameraInit();
void PlyrCameraReset();
void PlyrCameraEnd();
void PlyrCameraLoadRestore();
int PlyrCameraSaveGet(void** out);

int PlyrCameraMdlCreate(int8_t n, int8_t model, int reset);
int PlyrCameraMdlRelease(int8_t n);
int PlyrCameraMdlChange(int8_t n, int8_t model, int reset);

void PlyrCameraSetPos(int8_t n, uint8_t room, const float* pos, float yaw);
void PlyrCameraMotPlay(int8_t n, int8_t motion, int8_t blend);
void PlyrCameraMotCall(int8_t n, int8_t motion, int8_t blend);
int PlyrCameraMotIsLoop(int n);
int PlyrCameraMotIsEnd(int n);
int PlyrCameraMotGetCtrl2(int n);
int PlyrCameraFaceReq(int8_t n, int8_t expression, int8_t channel);
void PlyrCameraFacialCall(int8_t n, int8_t expression);
void PlyrCameraSetEyeTarget(int n, int on);
void PlyrCameraSetEyePos(int n, const float* pos, int range);
int PlyrCameraGetJointPos(int n, int joint, float* pos, float* rot);
int PlyrCameraGetHeadPos(int n, float* pos, float* rot);

void PlyrCameraMain();
void PlyrCameraMotTurnCB(float yaw, void* work);

int PlyrCameraIsDrawn(PLYR_CAMERA_WRK* work, int no_cat);
void PlyrCameraDraw(PLYR_CAMERA_WRK* work);
void PlyrCameraSetLight(int n, int room, const float* pos);
GRA3DEMULATIONLIGHTDATACREATIONDATA* PlyrCameraGetLightWrk();
void PlyrCameraMapObjDraw(MAP_PUT* put, uint32_t flags);

void PlyrCameraFixEvent(int8_t n, int fix, int8_t label);

// ---------------------------------------------------------------------------
// Labels and placement.

// A label position (144 bytes).
struct NPC_LABEL {
    int8_t side;           // 0 real, 1 dream
    uint8_t pad1[3];
    int32_t room;          // -1 none
    uint8_t pad8[8];
    float pos[4];          // x, y, z, yaw in degrees
    int8_t mot_list;       // -1 none
    uint8_t pad33[3];
    int32_t greet_rect;    // -1 none
    int32_t report_rect;   // -1 none
    uint8_t pad44[4];
    float plyr_pos0[4];
    int8_t mot_greet;      // greet-after motion (kind 2)
    int8_t mot_report;     // report motion (kind 3)
    uint8_t pad66[14];
    float pos2[4];         // second companion position
    int8_t move_mode;      // report: 0 fade and move, 1 move
    uint8_t pad97[15];
    float plyr_pos1[4];
    int8_t mot_door;       // kind 4
    int8_t mot_return;     // kind 5
    int8_t door_list;      // -1 none
    int8_t mot_special;    // kind 6; 22 only in rooms 49 and 51
    int8_t kind;           // 0 plain, 1 talk, 2 holding the cat
    int8_t cat_pos;        // -1 none
    uint8_t pad134[10];
};
static_assert(sizeof(NPC_LABEL) == 144);
static_assert(offsetof(NPC_LABEL, plyr_pos1) == 112 && offsetof(NPC_LABEL, kind) == 132);

const NPC_LABEL* PlyrCameraGetLabel(int n, int label, int8_t* count);
int PlyrCameraGetLabel84(int n, int label);
int PlyrCameraGetLabel60(int n, int label);
int PlyrCameraGetLabelMot2(int n, int label);
int PlyrCameraLabelIsPlyrArea(int n, int label);
const int8_t* PlyrCameraGetMotList(int n, int list, int8_t* count);
int PlyrCameraGetMotFace(int n, int motion);
int PlyrCameraLabelMotPlay(int8_t n, int kind, int label, int8_t blend);
void PlyrCameraSetLabelPos(int8_t n, int room, const float* p);
void PlyrCameraLabelMove(int8_t n, int label);
int PlyrCameraSetPosLabel(int8_t n, int label);
int PlyrCameraPickLabel(int n, int side, int room, int allow_kind, int allow_cat, int need_report, int8_t mark);
int PlyrCameraSetRandLabel(int8_t n, int room, int plain);
int PlyrCameraAreaLabel(int8_t n, int label, int player_room);
int PlyrCameraActSetLabel(PLYR_CAMERA_ACT* act, int8_t kind);
int PlyrCameraLabelDoorCheck(int n, int which, int label);
int PlyrCameraAreaIsDrawn(int room);
int EvNowSynchroMode();

// ---------------------------------------------------------------------------
// Behaviours.

void PlyrCameraIdleInit(PLYR_CAMERA_ACT* act);
void PlyrCameraIdleStep(PLYR_CAMERA_ACT* act);
void PlyrCameraWatchInit(PLYR_CAMERA_ACT* act);
void PlyrCameraWatchStep(PLYR_CAMERA_ACT* act);
int PlyrCameraIsWatching(PLYR_CAMERA_ACT* act, int sight);
int PlyrCameraGreetCheck(PLYR_CAMERA_ACT* act);
int PlyrCameraGreetCond(PLYR_CAMERA_ACT* act);
void PlyrCameraGreetInit(PLYR_CAMERA_ACT* act);
int PlyrCameraGreetStep(PLYR_CAMERA_ACT* act);
void PlyrCameraGreetMotInit(PLYR_CAMERA_ACT* act);
int PlyrCameraGreetMotStep(PLYR_CAMERA_ACT* act);
int PlyrCameraReportCheck(PLYR_CAMERA_ACT* act);
void PlyrCameraReportInit(PLYR_CAMERA_ACT* act);
int PlyrCameraReportStep(PLYR_CAMERA_ACT* act);
int PlyrCameraReport1Check(PLYR_CAMERA_ACT* act);
void PlyrCameraReport1Init(PLYR_CAMERA_ACT* act);
int PlyrCameraReport1Step(PLYR_CAMERA_ACT* act);
int PlyrCameraChat3Check(PLYR_CAMERA_ACT* act);
void PlyrCameraChat3Init(PLYR_CAMERA_ACT* act);
int PlyrCameraChat3Step(PLYR_CAMERA_ACT* act);
int PlyrCameraChat4Check(PLYR_CAMERA_ACT* act);
void PlyrCameraChat4Init(PLYR_CAMERA_ACT* act);
int PlyrCameraChat4Step(PLYR_CAMERA_ACT* act);
int PlyrCameraQueue0Ready(int n);
int PlyrCameraQueue1Ready(int n);
int PlyrCameraTalkCheck(int n);
int PlyrCameraTalkEnable(PLYR_CAMERA_ACT* act);
void PlyrCameraTalkLock();
void PlyrCameraTalkUnlock();
void PlyrCameraNpc0Mot16(int n);
// Undoes what a talk left raised when its script is restarted mid-talk: the
// talk lock, the event camera, the talk effect, the player's look.
void PlyrCameraTalkAbort(PLYR_CAMERA_ACT* act);

// ---------------------------------------------------------------------------
// Accessories and the motion sound.

struct NPC_ACS_DAT {
    int32_t no;            // -1 none
    int32_t joint;         // -1 not attached, -2 the fixed place
    const int8_t* const* lists;  // three lists ended by -1 (a null list: none), or null
};

const NPC_ACS_DAT* PlyrCameraGetAcsDat(int n, int i);
void PlyrCameraAcsReset(PLYR_CAMERA_WRK* work);
void PlyrCameraAcsCreate(int n);
int PlyrCameraAcsIsReady(PLYR_CAMERA_WRK* work);
void PlyrCameraAcsSetCoord(int n);
void PlyrCameraAcsMotSet(int n, int motion);
void PlyrCameraAcsUpdate(PLYR_CAMERA_WRK* work);
void PlyrCameraAcsDrawPre(PLYR_CAMERA_WRK* work);
void PlyrCameraAcsDrawPost(PLYR_CAMERA_WRK* work);
void PlyrCameraAcsRelease(PLYR_CAMERA_WRK* work);
void PlyrCameraAcsLoadRestore(PLYR_CAMERA_WRK* work);
void PlyrCameraSeReset(int n);
void PlyrCameraMotSe(int n, int motion);
void PlyrCameraSeStop(int n);
void PlyrCameraSeVolUpdate(int n);
int PlyrCameraSeHandle(int n);

// ---------------------------------------------------------------------------
// Dialogue, sight, cameras and the player.

struct NPC_SERIF {
    int32_t type;          // 0 subtitled voice, 1 message window
    int32_t line;
    int32_t extra;         // camera (-2 random, -1 none), or the second voice
};

struct NPC_CAM {
    int8_t label;
    uint8_t pad[3];
    float pos[3];
    float target[3];
    float fov;
    float roll;
};
static_assert(sizeof(NPC_CAM) == 36);

int PlyrCameraSightCheck(int n, float range, float angle);
int PlyrCameraDistCheck(int n, int8_t mode, float dist);
void PlyrCameraTalkFlgSet(int n, uint8_t bits);
void PlyrCameraTalkFlgClr(int n, uint8_t bits);
int PlyrCameraIsTalking(uint8_t n);
int PlyrCameraIsSpeaking(uint8_t n);
int PlyrCameraGetSerifTbl(int kind);
int PlyrCameraPickSerif(int n, int kind);
int PlyrCameraGetSerifCam(int n, int kind, int line);
int PlyrCameraSerifStart(int n, int kind, int line, int talking);
void PlyrCameraSerifStart2(int n, int kind, int line);
int PlyrCameraSerifIsEnd(int n);
int PlyrCameraEvCamStart(int n, int kind, int8_t camera, int8_t label);
void PlyrCameraEvCamSet(float fov, float roll, const float* pos, const float* target);
void PlyrCameraEvCamEnd();
void PlyrCameraPlyrPlace(const float* p, int16_t anim);
void PlyrCameraPlyrToLabel(int n, int which, int label);
void PlyrCameraPlyrTurn(int n, int turn);
void PlyrCameraPlyrLookEnd();
void PlyrCameraPlyrPush(float radius, int room, float* pos, const float* next);
