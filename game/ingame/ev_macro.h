// The event commands that drive the world: the player and the companions,
// the cameras, screen and effects, the ghosts, furniture, doors and rooms,
// and the worlds, chapters and the game's course. Each handler is one row of
// the command table: it reads its decoded arguments from the slot and
// returns 1 when done or 0 to be called again next frame, keeping its step
// in the slot. Arguments used as table indices or area numbers are checked
// before use. Game thread only.
#pragma once

#include <cstdint>

#include "game/ingame/ev_exe.h"

// The command's record in the script.
inline const uint8_t* EvCmdRec(const EV_EXE_CTRL* c) { return reinterpret_cast<const uint8_t*>(c->pos); }
inline int EvCmdU16(const EV_EXE_CTRL* c, int at) { return EvCmdRec(c)[at] | EvCmdRec(c)[at + 1] << 8; }

// ---- Cameras, screen and effects ---------------------------------------------

// The screen effects that survive a save: the event fade-out with its lock
// and the story screen-effect preset; the event dither and its five bytes.
struct EV_SAVE_SCREEN_EFFECT {
    int32_t faded_out;
    int32_t preset;
};
static_assert(sizeof(EV_SAVE_SCREEN_EFFECT) == 8);
struct EV_SAVE_EFF_DITHER {
    uint8_t active;
    uint8_t b[5];
};
static_assert(sizeof(EV_SAVE_EFF_DITHER) == 6);
extern EV_SAVE_SCREEN_EFFECT ev_save_screen_effect;
extern EV_SAVE_EFF_DITHER ev_save_eff_dither;

// Furniture visibility by the commands' visibility value 0..5: the first
// three visibility values that end up 1.
// The lock held while the player's model is rebuilt, and the motion number
// that keeps the current motion.
constexpr int EV_DRAW_LOCK = 6;
constexpr int EV_KEEP_MOTION = 255;

constexpr int EV_VIS_TBL_NUM = 6;
extern const uint8_t vis_tbl[EV_VIS_TBL_NUM];
struct FURN_SAVE_ROW;
// Sets the first three visibility values of the row by vis_tbl[value]; 0
// (nothing changed, a log line) for a value outside the table.
int EvFurnVisibleSet(FURN_SAVE_ROW* row, int value);

void EvEffCtrlInit();
void EvSaveScreenEffectInit();
void EvSaveEffDitherInit();
int EvSaveScreenEffectSaveGet(void** out);  // 8 bytes
int EvSaveEffDitherSaveGet(void** out);     // 6 bytes
void EventLoadRestore();
void EventMacroLoad_EffDitherInit();
void EventMacroLoad_ScreenEffectInit();
void SetEvEffDitherID(int i, void* slot);
void DelEvEffDitherID(int i);
void* GetEvEffDitherID(int i);
void SetEvSaveScreenEffect(int preset);
void SetEvSaveEffDither(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5);

uint8_t EvCmdEvCam(EV_EXE_CTRL* c);
uint8_t EvCmdSetEvCamVci(EV_EXE_CTRL* c);
uint8_t EvCmdDeleteEvCamVci(EV_EXE_CTRL* c);
uint8_t EvCmdSetEvCamVp(EV_EXE_CTRL* c);
uint8_t EvCmdSetEvCamVr(EV_EXE_CTRL* c);
uint8_t EvCmdSetEvCamRot(EV_EXE_CTRL* c);
uint8_t EvCmdSetEvCamProj(EV_EXE_CTRL* c);
uint8_t EvCmdEvCamVpSetObj(EV_EXE_CTRL* c);
uint8_t EvCmdEvCamVrSetObj(EV_EXE_CTRL* c);
uint8_t EvCmdEvCamSetWorldSwitch(EV_EXE_CTRL* c);
uint8_t EvCmdMonoDisp(EV_EXE_CTRL* c);
uint8_t EvCmdFadeIn(EV_EXE_CTRL* c);
uint8_t EvCmdFadeOut(EV_EXE_CTRL* c);
uint8_t EvCmdOverLapStart(EV_EXE_CTRL* c);
uint8_t EvCmdOverLapEnd(EV_EXE_CTRL* c);
uint8_t EvCmdSetEffVisible(EV_EXE_CTRL* c);
uint8_t EvCmdSetButterfly(EV_EXE_CTRL* c);
uint8_t EvCmdMoveButterfly(EV_EXE_CTRL* c);
uint8_t EvCmdReleaseButterfly(EV_EXE_CTRL* c);
uint8_t EvCmdEffDitherStart(EV_EXE_CTRL* c);
uint8_t EvCmdEffDitherEnd(EV_EXE_CTRL* c);
uint8_t EvCmdEffThunderReq(EV_EXE_CTRL* c);
uint8_t EvCmdSetScreenEffect(EV_EXE_CTRL* c);
uint8_t EvCmdGhostSealDoorBurn(EV_EXE_CTRL* c);
uint8_t EvCmdCamChangeType(EV_EXE_CTRL* c);
uint8_t EvCmdSetRealCamera(EV_EXE_CTRL* c);
uint8_t EvCmdFurnCandleBlazeUp(EV_EXE_CTRL* c);
uint8_t EvCmdSetHandLightDisp(EV_EXE_CTRL* c);
uint8_t EvCmdCaptionSet(EV_EXE_CTRL* c);
uint8_t EvCmdFadeHighContrast(EV_EXE_CTRL* c);
uint8_t EvCmdSetLanternEnable(EV_EXE_CTRL* c);
// Commands without effect: done at once.
uint8_t EvCmdNop(EV_EXE_CTRL* c);

// ---- Ghosts, objects, doors and rooms ----------------------------------------

uint8_t EvCmdGhostPreloadRegist(EV_EXE_CTRL* c);
uint8_t EvCmdGhostAppear(EV_EXE_CTRL* c);
uint8_t EvCmdGhostDisappear(EV_EXE_CTRL* c);
uint8_t EvCmdGhostRegist(EV_EXE_CTRL* c);
uint8_t EvCmdGhostDelete(EV_EXE_CTRL* c);
uint8_t EvCmdRandomGhostOn(EV_EXE_CTRL* c);
uint8_t EvCmdRandomGhostOff(EV_EXE_CTRL* c);
uint8_t EvCmdRandomGhostAllOff(EV_EXE_CTRL* c);
uint8_t EvCmdRandomGhostReq(EV_EXE_CTRL* c);
uint8_t EvCmdSetObjAlgorithm(EV_EXE_CTRL* c);
uint8_t EvCmdChangeGhostAttr(EV_EXE_CTRL* c);
uint8_t EvCmdSetObjHitCheck(EV_EXE_CTRL* c);
uint8_t EvCmdSetObjVisible(EV_EXE_CTRL* c);
uint8_t EvCmdSetObjAlpha(EV_EXE_CTRL* c);
uint8_t EvCmdSetObjReqAction(EV_EXE_CTRL* c);
uint8_t EvCmdSetObjActionType(EV_EXE_CTRL* c);
uint8_t EvCmdSetPlyrLookFurn(EV_EXE_CTRL* c);
uint8_t EvCmdSetFurnWind(EV_EXE_CTRL* c);
uint8_t EvCmdSetPhotoable(EV_EXE_CTRL* c);
uint8_t EvCmdPrivateDoorLock(EV_EXE_CTRL* c);
uint8_t EvCmdPrivateDoorUnlock(EV_EXE_CTRL* c);
uint8_t EvCmdAreaChange(EV_EXE_CTRL* c);
uint8_t EvCmdSetEventRecHit(EV_EXE_CTRL* c);
uint8_t EvCmdSetHaichiId(EV_EXE_CTRL* c);
uint8_t EvCmdMapUpdate(EV_EXE_CTRL* c);
uint8_t EvCmdSetSpEvent(EV_EXE_CTRL* c);

// The room reload, game phase 36: the room made current again with its new
// placement set, then back to the phase that ran before.
struct EV_ROOM_RELOAD {
    int32_t room;
    int32_t mh_no;
    int32_t ret_phase;
};
extern EV_ROOM_RELOAD ev_room_reload;
// Remembers the room and the player's floor region and requests phase 36.
void EvRoomReloadReq(int room);
// After a room change: the room's photo subjects on and those of the other
// buffer's room off, the random ghosts told, both buffers drawn.
void EvRoomChangeFinish(int room);
int init_Story_RoomReload();
int one_Story_RoomReload();
int end_Story_RoomReload();

// ---- The player and the companions -------------------------------------------

// The dream-world player setting, 8 bytes saved: the character used in the
// dream world (0..2), then 4 reserved bytes.
struct EV_DREAM_PLAYER {
    int32_t player;
    uint8_t reserved[4];
};
static_assert(sizeof(EV_DREAM_PLAYER) == 8);
extern EV_DREAM_PLAYER ev_dream_player;
// The player mode kept by PLYR_MOTION_CALL (not saved).
extern uint8_t ev_plyr_mode_keep;
// Byte view of the record: the map reads its second byte as the mark of
// the room 33 special event.
uint8_t* GetEvDreamPlayerWrk();
void EvDreamPlayerInit();
int EvDreamPlayerSaveGet(void** out);  // 8 bytes
// The player control locks 12, 3, 5, 14, 15, 16 (and 9 when asked): raised
// by one (counted) or set; released the same way.
void AreaChange(int withLock9, int counted);
void AreaChangeEnd(int counted);

uint8_t EvCmdPlyrLock(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrPosSet(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrHeightSet(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrRotSet(EV_EXE_CTRL* c);
uint8_t EvCmdNeverDone(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrDisp(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrPad(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrFloorChange(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrFinderMode(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrMotionCall(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrModelChange(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrFlashlightSet(EV_EXE_CTRL* c);
uint8_t EvCmdGetCharStat(EV_EXE_CTRL* c);
uint8_t EvCmdHide(EV_EXE_CTRL* c);
uint8_t EvCmdSetCandlePower(EV_EXE_CTRL* c);
uint8_t EvCmdSetCandleEnable(EV_EXE_CTRL* c);
uint8_t EvCmdPlayerActFours(EV_EXE_CTRL* c);
uint8_t EvCmdSetDreamPlayer(EV_EXE_CTRL* c);
uint8_t EvCmdGoUpLadder(EV_EXE_CTRL* c);
uint8_t EvCmdGoDownLadder(EV_EXE_CTRL* c);
uint8_t EvCmdSetPlayerHit(EV_EXE_CTRL* c);
uint8_t EvCmdNpcSerifTbl(EV_EXE_CTRL* c);
uint8_t EvCmdNpcFacialTbl(EV_EXE_CTRL* c);
uint8_t EvCmdNpcFixEvent(EV_EXE_CTRL* c);
uint8_t EvCmdNpcSetPos(EV_EXE_CTRL* c);
uint8_t EvCmdNpcSetPosLabel(EV_EXE_CTRL* c);
uint8_t EvCmdNpcMotionCall(EV_EXE_CTRL* c);
uint8_t EvCmdNpcFacialCall(EV_EXE_CTRL* c);
uint8_t EvCmdNpcActiveFlg(EV_EXE_CTRL* c);
uint8_t EvCmdNpcModelChange(EV_EXE_CTRL* c);
uint8_t EvCmdNpcEyeTarget(EV_EXE_CTRL* c);
uint8_t EvCmdNpcLockPos(EV_EXE_CTRL* c);
uint8_t EvCmdSetPlyrLookDirect(EV_EXE_CTRL* c);
uint8_t EvCmdStopPlyrLookDirect(EV_EXE_CTRL* c);
uint8_t EvCmdPlSurprise(EV_EXE_CTRL* c);
uint8_t EvCmdChangeTattooLevel(EV_EXE_CTRL* c);
uint8_t EvCmdPlyrMotionModeEnd(EV_EXE_CTRL* c);

// The model rebuild shared by the model, flashlight and world commands:
// from step 2 on, waits for every character model (and the door file when
// asked), then finishes the models and lowers lock 6 (and the map-put and
// door work when asked). 1 when done.
int EvMdlRebuildWait(bool doors);

// ---- Worlds, chapters and the game's course ----------------------------------

// The 14 locks held while the world changes.
constexpr int EV_WORLD_LOCK_NUM = 14;
extern const uint8_t ev_world_lock_id[EV_WORLD_LOCK_NUM];
// The most dream visits counted.
constexpr int EV_DREAM_COUNT_MAX = 98;

uint8_t EvCmdChapterDispStart(EV_EXE_CTRL* c);
uint8_t EvCmdChangeChapter(EV_EXE_CTRL* c);
uint8_t EvCmdChangeWorld(EV_EXE_CTRL* c);
uint8_t EvCmdSetSleepFlg(EV_EXE_CTRL* c);
uint8_t EvCmdSetNightFlg(EV_EXE_CTRL* c);
uint8_t EvCmdSetNightStartPos(EV_EXE_CTRL* c);
uint8_t EvCmdSetNightLockFlg(EV_EXE_CTRL* c);
uint8_t EvCmdGoDreamWorld(EV_EXE_CTRL* c);
uint8_t EvCmdGoRealWorld(EV_EXE_CTRL* c);
uint8_t EvCmdSetWakeupMovie(EV_EXE_CTRL* c);
uint8_t EvCmdWakeupMoviePlay(EV_EXE_CTRL* c);
uint8_t EvCmdSetSleepMovie(EV_EXE_CTRL* c);
uint8_t EvCmdSleepMoviePlay(EV_EXE_CTRL* c);
uint8_t EvCmdGameDataSave(EV_EXE_CTRL* c);
uint8_t EvCmdGameClear(EV_EXE_CTRL* c);
uint8_t EvCmdGameOverRequest(EV_EXE_CTRL* c);
uint8_t EvCmdMissionStart(EV_EXE_CTRL* c);
uint8_t EvCmdMissionClear(EV_EXE_CTRL* c);
uint8_t EvCmdMissionFailed(EV_EXE_CTRL* c);
uint8_t EvCmdMissionSetup(EV_EXE_CTRL* c);
uint8_t EvCmdSetSpGameOver(EV_EXE_CTRL* c);

// ---- Sounds, streams and music -----------------------------------------------

// The looping sounds events started (not saved): voice handle (-1 free),
// sound id, reserved.
constexpr int EV_SOUND_CTRL_NUM = 30;
struct EV_SOUND_CTRL {
    int32_t handle;
    int32_t id;
    int32_t reserved;
};
extern EV_SOUND_CTRL ev_sound_ctrl[EV_SOUND_CTRL_NUM];

// The two event stream slots (not saved): handle (-1 free), stream number
// (-1 none), state.
constexpr int EV_STREAM_NONE = 0;
constexpr int EV_STREAM_PLAYING = 1;
constexpr int EV_STREAM_PRELOADED = 2;
struct EV_STREAM_CTRL {
    int32_t handle;
    int32_t number;
    int32_t state;
};
extern EV_STREAM_CTRL ev_stream_ctrl[2];

// The persistent streams, started again after a load: two records of 48
// bytes saved whole. Position kind 0 none, 1 at an object (looked up again
// at the restart), 2 a fixed point.
struct EV_SAVE_STREAM {
    uint8_t active;
    uint8_t pos_kind;
    uint8_t reserved0[2];
    int32_t handle;
    int32_t number;
    int32_t volume;
    int32_t obj_kind;
    int32_t obj_no;
    uint8_t reserved1[8];
    float point[4];
};
static_assert(sizeof(EV_SAVE_STREAM) == 48);
extern EV_SAVE_STREAM ev_save_stream[2];

void EvSoundCtrlInit();
void EvStreamCtrlInit();
void EvSaveStreamInit();
int EvSaveStreamSaveGet(void** out);  // 96 bytes
// 1 when a slot holds the stream with a handle and its preload is complete,
// or when nothing comes: its preload was refused, or found no slot.
int EvStreamIsPreload(int number);
// Starts a stream: -1 when a slot holds it as playing; a preloaded one is
// started, faded to the volume and pitch over fade frames, moved to the
// point when given and its slot freed; otherwise it is queued. The handle.
int EvStreamPlaySub(int number, int channel, int priority, int keep, int volume, int fade, const float* point,
                    int pitch);
// After a loaded game: every persistent stream started again.
void EventMacroLoad_StreamInit();
// Pause and resume every looping sound the events started (an in-game menu
// opening and closing).
void EvSoundPause();
void EvSoundRestart();

uint8_t EvCmdSoundLoad(EV_EXE_CTRL* c);
uint8_t EvCmdEvSoundRelease(EV_EXE_CTRL* c);
uint8_t EvCmdSoundPlay(EV_EXE_CTRL* c);
uint8_t EvCmdSound3dObjPlay(EV_EXE_CTRL* c);
uint8_t EvCmdSound3dPosPlay(EV_EXE_CTRL* c);
uint8_t EvCmdSoundStop(EV_EXE_CTRL* c);
uint8_t EvCmdStreamPlay(EV_EXE_CTRL* c);
uint8_t EvCmdStreamPreload(EV_EXE_CTRL* c);
uint8_t EvCmdStreamStop(EV_EXE_CTRL* c);
uint8_t EvCmdMapStreamPlay(EV_EXE_CTRL* c);
uint8_t EvCmdMapStreamStop(EV_EXE_CTRL* c);
uint8_t EvCmdEvMapStreamChange(EV_EXE_CTRL* c);
uint8_t EvCmdStream3dObjPlay(EV_EXE_CTRL* c);
uint8_t EvCmdStream3dPosPlay(EV_EXE_CTRL* c);
uint8_t EvCmdStreamAllStop(EV_EXE_CTRL* c);
uint8_t EvCmdSetBgmList(EV_EXE_CTRL* c);
uint8_t EvCmdSetMuteSeVolume(EV_EXE_CTRL* c);
uint8_t EvCmdBgSeStop(EV_EXE_CTRL* c);

// ---- Messages, items, documents and menus ------------------------------------

uint8_t EvCmdResearchPermit(EV_EXE_CTRL* c);
uint8_t EvCmdResearchStart(EV_EXE_CTRL* c);
uint8_t EvCmdTelStart(EV_EXE_CTRL* c);
uint8_t EvCmdTelStop(EV_EXE_CTRL* c);
uint8_t EvCmdTelVolOff(EV_EXE_CTRL* c);
uint8_t EvCmdTelVolOn(EV_EXE_CTRL* c);
uint8_t EvCmdTelTalkStart(EV_EXE_CTRL* c);
uint8_t EvCmdTelTalkStop(EV_EXE_CTRL* c);

// The event windows (not saved; -1 none): the message window, the choice
// window, the item picture and the document view; and the value picked in
// the last choice, read by the condition SELECT_CHOICE.
extern int32_t ev_msg_anim;
extern int32_t ev_choice_anim;
extern int32_t ev_disp2d_anim;
extern int32_t ev_doc_anim;
extern int16_t ev_msg_choice_no;
void EvMsgCtrlInit();
void EvMsgCtrlRelease();
int EvMsgChoiceGet();

uint8_t EvCmdMsgDisp(EV_EXE_CTRL* c);
uint8_t EvCmdMsgDispSel(EV_EXE_CTRL* c);
uint8_t EvCmdMsgChoice(EV_EXE_CTRL* c);
uint8_t EvCmdItemGet(EV_EXE_CTRL* c);
uint8_t EvCmdItemUse(EV_EXE_CTRL* c);
uint8_t EvCmdItemLost(EV_EXE_CTRL* c);
uint8_t EvCmdFileGet(EV_EXE_CTRL* c);
uint8_t EvCmdFileLost(EV_EXE_CTRL* c);
uint8_t EvCmdFileRead(EV_EXE_CTRL* c);
uint8_t EvCmdMemoUpdate(EV_EXE_CTRL* c);
uint8_t EvCmdMoviePlay(EV_EXE_CTRL* c);
uint8_t EvCmdDisp2dStart(EV_EXE_CTRL* c);
uint8_t EvCmdDisp2dEnd(EV_EXE_CTRL* c);
uint8_t EvCmdSubtitleDispReq(EV_EXE_CTRL* c);
uint8_t EvCmdSubtitle3dObjDispReq(EV_EXE_CTRL* c);
uint8_t EvCmdSubtitle3dPosDispReq(EV_EXE_CTRL* c);
uint8_t EvCmdSubtitleStop(EV_EXE_CTRL* c);
uint8_t EvCmdItemReset(EV_EXE_CTRL* c);
uint8_t EvCmdItemTableChange(EV_EXE_CTRL* c);
uint8_t EvCmdSet2dMapDraw(EV_EXE_CTRL* c);
uint8_t EvCmdCamSpecialShotGet(EV_EXE_CTRL* c);
uint8_t EvCmdCamEquipFunctionGet(EV_EXE_CTRL* c);
uint8_t EvCmdMemoOpen(EV_EXE_CTRL* c);
uint8_t EvCmdSetMemoOpenFlag(EV_EXE_CTRL* c);
uint8_t EvCmdMemoMenuOpen(EV_EXE_CTRL* c);
uint8_t EvCmdPuzzleStart(EV_EXE_CTRL* c);
uint8_t EvCmdDevelopRequest(EV_EXE_CTRL* c);
uint8_t EvCmdShootDevelopFilm(EV_EXE_CTRL* c);
uint8_t EvCmdGetDevelopFilm(EV_EXE_CTRL* c);
uint8_t EvCmdPeepingRequest(EV_EXE_CTRL* c);
uint8_t EvCmdRadioTurnOn(EV_EXE_CTRL* c);
uint8_t EvCmdRadioTurnOff(EV_EXE_CTRL* c);
uint8_t EvCmdTapeStart(EV_EXE_CTRL* c);
uint8_t EvCmdCineMenuStart(EV_EXE_CTRL* c);
uint8_t EvCmdCineFilmPlay(EV_EXE_CTRL* c);
uint8_t EvCmdCineFilmStop(EV_EXE_CTRL* c);
uint8_t EvCmdLockSet(EV_EXE_CTRL* c);
uint8_t EvCmdLockReset(EV_EXE_CTRL* c);
uint8_t EvCmdLockFlag(EV_EXE_CTRL* c);
