// The command table and the script-control commands.
#include "game/2d/menu_mouse.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ev_change.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "game/system/pad_wrk.h"

namespace {

// The position is that of the command being run, not of the one after it; condition records are
// found by counting bytes from here.
const uint8_t* CmdPos(const EV_EXE_CTRL* c) { return reinterpret_cast<const uint8_t*>(c->pos); }

// Queues the state in args[0] for the event in args[1], with the running event as owner. The
// change isn't made here: the queue applies it when the target is idle or ended without a script,
// so the next commands can still see the old state.
uint8_t CmdSetState(EV_EXE_CTRL* c) {
    Req_CompulsionSetEventState(c->event, c->args[1], uint8_t(c->args[0]));
    return 1;
}

// Registers a timer for the running event: after args[2] frames the event in args[1] is to get the
// state in args[0]. The command is done at once, and the script goes on without waiting for the
// timer.
uint8_t CmdSetTimer(EV_EXE_CTRL* c) {
    EvTimerRegist(c->event, uint32_t(c->args[2]), c->args[1], uint8_t(c->args[0]));
    return 1;
}

// Holds the script for args[0] frames. A result of 0 means the command is called again, 1 that it
// is done. With 3, the first call only stores the count and the next three bring it to 2, 1 and 0,
// so the fourth call finishes. A count of 0 or less finishes in the first call.
uint8_t CmdStop(EV_EXE_CTRL* c) {
    // Step tells the first call from the later ones, so it must be 0 whenever a new EV_STOP
    // begins; otherwise the wait left by an earlier command would be counted on.
    if (c->step == 0) {
        c->step = 1;
        c->wait = c->args[0];
        return c->wait <= 0 ? 1 : 0;
    }
    // While the event wait flag is set the count stands still, so the stop lasts that much longer.
    if (!GetEvWrkWaitFlg()) --c->wait;
    return c->wait <= 0 ? 1 : 0;
}

// args[0] selects the switch: 0 is the one for open conditions, and every other value the one for
// end conditions. args[1] is the new setting, cut to 8 bits.
uint8_t CmdCondCheck(EV_EXE_CTRL* c) {
    if (c->args[0] == 0) SetOpenCondSwitch(uint8_t(c->args[1]));
    else SetEndCondSwitch(uint8_t(c->args[1]));
    return 1;
}

// Waits until the button of a pad action is newly pressed. The script names an action, not a
// button, so pad_key decides which button counts at the time of each call.
uint8_t CmdPadWait(EV_EXE_CTRL* c) {
    const int action = c->args[0];
    // Keeps the lookup inside pad_key. An action outside the table returns 0 in every call, so the
    // script stays at this command.
    if (action < 0 || action >= PAD_KEY_ACTIONS) return 0;
    // Only the low 16 bits of the table entry are used as the button mask.
    const int mask = int(pad_key[action] & 0xFFFF);
    MenuMouseClickMask(mask);  // a click counts as that button
    // Any nonzero trigger result ends the wait; until then the check is repeated in each call.
    return CheckPadTrgPlaySe(mask, -1, 0) != 0 ? 1 : 0;
}

// The condition record that follows an IF_ or ELSEIF_: judged, and its
// length taken as the command's extra length.
bool CmdInlineJudge(EV_EXE_CTRL* c) {
    // The record begins right behind the command, 4 bytes after its start, and its first byte is
    // the condition type. The length of IF_ serves ELSEIF_ too, because both rows of the table
    // have 4 bytes; changing one length alone would misplace the record.
    const uint8_t* cond = CmdPos(c) + ev_exe_wrk[EV_CMD_IF].length;
    // Set whatever the judgement gives, since the record has to be stepped over in either case:
    // with an 8-byte condition the next command lies 4 + 8 = 12 bytes on. The field has 8 bits, so
    // a record must stay below 256 bytes.
    c->ex_len = uint8_t(EvCondGetSize(cond[0]));
    // Only a result of exactly 1 counts as true.
    return EvCondCallJudge(cond[0], c->event, cond) == 1;
}

// Sets the state that the rest of the block works from: 1 while a branch is being run, 2 when none
// has matched so far, 3 when one has already run and the others are to be passed over, 0 outside a
// block. There is one value per control and it is overwritten here, so the state of an enclosing
// block isn't kept by this command.
uint8_t CmdIf(EV_EXE_CTRL* c) {
    c->if_state = CmdInlineJudge(c) ? 1 : 2;
    return 1;
}

// Runs its branch only if none before it did. After a true IF_ the state goes from 1 to 3; after a
// false one it goes from 2 to 1. These branch commands must also be executed while other commands
// are being passed over, or states 2 and 3 could never change.
uint8_t CmdElse(EV_EXE_CTRL* c) {
    c->if_state = (c->if_state == 1 || c->if_state == 3) ? 3 : 1;
    return 1;
}

// Judges its own condition only while no branch has been taken. After a false IF_, a true
// condition here gives 1, and a following ELSE_ then turns that into 3.
uint8_t CmdElseIf(EV_EXE_CTRL* c) {
    if (c->if_state == 1 || c->if_state == 3) {
        // The condition is not judged here, but its length is still needed: without it the script
        // would go on inside the condition record and read its bytes as commands.
        c->ex_len = uint8_t(EvCondGetSize(CmdPos(c)[ev_exe_wrk[EV_CMD_IF].length]));
        c->if_state = 3;
    } else {
        c->if_state = CmdInlineJudge(c) ? 1 : 2;
    }
    return 1;
}

// Leaves the block whichever branch ran, so the commands after it no longer depend on the
// conditions.
uint8_t CmdEndIf(EV_EXE_CTRL* c) {
    c->if_state = 0;
    return 1;
}

// Returns every event that is in the state args[0] to idle and sets its open condition again. All
// events are gone through in one call, and the running event isn't left out if its own state
// matches.
uint8_t CmdReboot(EV_EXE_CTRL* c) {
    for (int e = 0; e < EV_NUM; ++e) {
        if (GetEvState(e) != uint8_t(c->args[0])) continue;
        // Made directly and not through the queue of forced changes, so it doesn't wait for the
        // event to be idle or ended. The state comes before the open condition, which belongs to
        // an event waiting to open.
        SetEventState(e, EV_STATE_IDLE);
        EventSetOpenCondition(e);
    }
    return 1;
}

// The work value belongs to the control of the running script. The number is in args[1]; args[0]
// isn't read by this command or by the two that add and subtract.
uint8_t CmdSetWork(EV_EXE_CTRL* c) {
    c->work = int16_t(c->args[1]);
    return 1;
}

uint8_t CmdAddWork(EV_EXE_CTRL* c) {
    // The sum is formed in int and then cut to 16 bits, so it wraps instead of stopping at the
    // limit: 32767 plus 1 becomes -32768.
    c->work = int16_t(c->work + c->args[1]);
    return 1;
}

uint8_t CmdSubWork(EV_EXE_CTRL* c) {
    // Wraps in the same way at the lower end: -32768 minus 1 becomes 32767.
    c->work = int16_t(c->work - c->args[1]);
    return 1;
}

}  // namespace

// Rows are found by index, as with EV_CMD_IF above, so each row has to stay at the position its
// first number gives; a row inserted in the middle would shift the commands after it. The digits
// are the byte widths of the fields. The first field is not among args: EV_SET_TIMER has "1124",
// with args[0] in one byte, args[1] in two and args[2] in four, 8 bytes together. Lengths are
// multiples of 4, so "222" with its 6 bytes takes 8. Several rows share one handler.
EV_EXE_WRK ev_exe_wrk[EV_CMD_NUM] = {
    {0, EvCmdGhostPreloadRegist, 8, "1122", "GHOST_PRELOAD_REGIST"},
    {1, EvCmdPlyrLock, 4, "211", "PLYR_LOCK"},
    {2, EvCmdPlyrPosSet, 8, "222", "PLYR_POS_SET"},
    {3, EvCmdPlyrHeightSet, 4, "22", "PLYR_HEIGHT_SET"},
    {4, EvCmdPlyrRotSet, 4, "22", "PLYR_ROT_SET"},
    {5, EvCmdNeverDone, 12, "1122222", "PLYR_POS_MOVE"},
    {6, EvCmdPlyrDisp, 4, "1111", "PLYR_DISP"},
    {7, EvCmdPlyrPad, 4, "22", "PLYR_PAD"},
    {8, EvCmdPlyrFloorChange, 4, "22", "PLYR_FLOOR_CHANGE"},
    {9, EvCmdPlyrFinderMode, 4, "1111", "PLYR_FINDER_MODE"},
    {10, EvCmdPlyrMotionCall, 4, "1111", "PLYR_MOTION_CALL"},
    {11, EvCmdNop, 4, "112", "PLYR_FACIAL_CALL"},
    {12, EvCmdNop, 4, "1111", "PLYR_DAMAGE_REQUEST"},
    {13, EvCmdNop, 4, "112", "PLYR_MOTION_CHANGE"},
    {14, EvCmdPlyrModelChange, 4, "112", "PLYR_MODEL_CHANGE"},
    {15, EvCmdPlyrFlashlightSet, 4, "112", "PLYR_FLASHLIGHT_SET"},
    {16, EvCmdNop, 8, "1124", "PLYR_GAZE_POINT_OBJ_SET"},
    {17, EvCmdNop, 8, "11222", "PLYR_GAZE_POINT_POS_SET"},
    {18, EvCmdNop, 4, "112", "PLYR_GAZE_POINT_DEF_SET"},
    {19, EvCmdGhostAppear, 4, "112", "GHOST_APPEAR"},
    {20, EvCmdGhostDisappear, 4, "112", "GHOST_DISAPPEAR"},
    {21, EvCmdGhostRegist, 8, "11222", "GHOST_REGIST"},
    {22, EvCmdGhostDelete, 8, "11222", "GHOST_DELETE"},
    {23, EvCmdRandomGhostOn, 8, "1124", "RANDOM_GHOST_ON"},
    {24, EvCmdRandomGhostOff, 4, "112", "RANDOM_GHOST_OFF"},
    {25, EvCmdRandomGhostAllOff, 4, "22", "RANDOM_GHOST_ALL_OFF"},
    {26, EvCmdRandomGhostReq, 4, "22", "RANDOM_GHOST_REQ"},
    {27, EvCmdSetObjHitCheck, 8, "1124", "SET_OBJ_HITCHECK"},
    {28, EvCmdNop, 8, "1124", "SET_OBJ_EFFECT"},
    {29, EvCmdSetObjVisible, 8, "1124", "SET_OBJ_VISIBLE"},
    {30, EvCmdSetObjAlpha, 8, "1124", "SET_OBJ_ALPHA"},
    {31, EvCmdSetObjReqAction, 8, "1124", "SET_OBJ_REQ_ACTION"},
    {32, EvCmdSetObjActionType, 8, "1124", "SET_OBJ_ACTIONTYPE"},
    {33, EvCmdLockSet, 4, "4", "PHOTO_LOCK"},
    {34, EvCmdLockReset, 4, "4", "PHOTO_UNLOCK"},
    {35, EvCmdItemGet, 4, "1111", "ITEM_GET"},
    {36, EvCmdItemUse, 4, "1111", "ITEM_USE"},
    {37, EvCmdItemLost, 4, "211", "ITEM_LOST"},
    {38, EvCmdFileGet, 4, "112", "FILE_GET"},
    {39, EvCmdFileLost, 4, "112", "FILE_LOST"},
    {40, EvCmdFileRead, 4, "112", "FILE_READ"},
    {41, EvCmdSet2dMapDraw, 4, "112", "SET_2DMAP_DRAW"},
    {42, EvCmdNop, 4, "112", "CRYSTAL_LOST"},
    {43, EvCmdNop, 4, "112", "LEVELGEM_GET"},
    {44, EvCmdNop, 4, "112", "LEVELGEM_LOST"},
    {45, EvCmdCamSpecialShotGet, 4, "112", "CAM_SPECIALSHOT_GET"},
    {46, EvCmdGetCharStat, 4, "112", "GET_CHAR_STAT"},
    {47, EvCmdCamEquipFunctionGet, 4, "112", "CAM_EQUIP_FUNCTION_GET"},
    {48, EvCmdMemoOpen, 4, "112", "MEMO_OPEN"},
    {49, EvCmdMemoUpdate, 4, "112", "MEMO_UPDATE"},
    {50, EvCmdPuzzleStart, 4, "112", "PUZZLE_START"},
    {51, EvCmdEvCam, 4, "211", "EV_CAM"},
    {52, EvCmdSetEvCamVci, 4, "112", "SET_EV_CAM_VCI"},
    {53, EvCmdDeleteEvCamVci, 4, "4", "DELETE_EV_CAM_VCI"},
    {54, EvCmdSetEvCamVp, 8, "2222", "SET_EV_CAM_VP"},
    {55, EvCmdSetEvCamVr, 8, "2222", "SET_EV_CAM_VR"},
    {56, EvCmdSetEvCamRot, 4, "22", "SET_EV_CAM_ROT"},
    {57, EvCmdSetEvCamProj, 4, "22", "SET_EV_CAM_PROJ"},
    {58, EvCmdEvCamVpSetObj, 16, "11222224", "EV_CAM_VP_SET_OBJ"},
    {59, EvCmdEvCamVrSetObj, 16, "11222224", "EV_CAM_VR_SET_OBJ"},
    {60, EvCmdEvCamSetWorldSwitch, 4, "112", "EV_CAM_SET_WORLD_SWITCH"},
    {61, EvCmdMonoDisp, 4, "1111", "MONO_DISP"},
    {62, EvCmdFadeIn, 8, "11114", "FADE_IN"},
    {63, EvCmdFadeOut, 8, "11114", "FADE_OUT"},
    {64, EvCmdSoundLoad, 4, "112", "SOUND_LOAD"},
    {65, EvCmdSoundLoad, 4, "112", "SOUND_PRELOAD_REGIST"},
    {66, EvCmdEvSoundRelease, 4, "112", "EV_SOUND_RELEASE"},
    {67, EvCmdSoundPlay, 8, "224", "SOUND_PLAY"},
    {68, EvCmdSoundStop, 8, "1124", "SOUND_STOP"},
    {69, EvCmdSound3dObjPlay, 12, "11244", "SOUND3D_OBJ_PLAY"},
    {70, EvCmdSoundStop, 8, "1124", "SOUND3D_OBJ_STOP"},
    {71, EvCmdSound3dPosPlay, 12, "112224", "SOUND3D_POS_PLAY"},
    {72, EvCmdSoundStop, 8, "1124", "SOUND3D_POS_STOP"},
    {73, EvCmdStreamPlay, 12, "1122222", "STREAM_PLAY"},
    {74, EvCmdStreamPreload, 4, "112", "STREAM_PRELOAD"},
    {75, EvCmdStreamStop, 8, "2222", "STREAM_STOP"},
    {76, EvCmdMapStreamPlay, 4, "22", "MAP_STREAM_PLAY"},
    {77, EvCmdMapStreamStop, 4, "22", "MAP_STREAM_STOP"},
    {78, EvCmdEvMapStreamChange, 8, "224", "EV_MAP_STREAM_CHAHGE"},
    {79, EvCmdStream3dObjPlay, 16, "112222114", "STREAM3D_OBJ_PLAY"},
    {80, EvCmdStreamStop, 8, "2222", "STREAM3D_OBJ_STOP"},
    {81, EvCmdStream3dPosPlay, 16, "112222222", "STREAM3D_POS_PLAY"},
    {82, EvCmdStreamStop, 8, "2222", "STREAM3D_POS_STOP"},
    {83, EvCmdStreamAllStop, 4, "4", "STREAM_ALL_STOP"},
    {84, EvCmdNop, 4, "112", "DOOR_OPEN"},
    {85, EvCmdNop, 4, "112", "DOOR_CLOSE"},
    {86, EvCmdPrivateDoorLock, 8, "1124", "PRIVATE_DOOR_LOCK"},
    {87, EvCmdPrivateDoorUnlock, 8, "224", "PRIVATE_DOOR_UNLOCK"},
    {88, EvCmdNop, 8, "11222", "LOAD_REQUEST"},
    {89, EvCmdNop, 8, "11222", "RELEASE_REQUEST"},
    {90, EvCmdAreaChange, 8, "2222", "AREA_CHANGE"},
    {91, EvCmdNop, 4, "112", "BACK_GROUND_LOAD"},
    {92, EvCmdNop, 4, "112", "AREA_SWITCH"},
    {93, EvCmdMsgDisp, 4, "112", "MSG_DISP"},
    {94, EvCmdMsgDispSel, 8, "11222", "MSG_DISP_SEL"},
    {95, EvCmdMsgChoice, 12, "222222", "MSG_CHOICE"},
    {96, EvCmdMoviePlay, 4, "112", "MOVIE_PLAY"},
    {97, EvCmdDisp2dStart, 12, "1122222", "DISP2D_START"},
    {98, EvCmdDisp2dEnd, 4, "112", "DISP2D_END"},
    {99, EvCmdChapterDispStart, 4, "112", "CHAPTER_DISP_START"},
    {100, EvCmdNop, 4, "1111", "EV_FOG"},
    {101, EvCmdNop, 8, "111122", "SET_EV_FOG_COLOR"},
    {102, EvCmdNop, 8, "11222", "SET_EV_FOG_DIST_NEAR"},
    {103, EvCmdNop, 8, "11222", "SET_EV_FOG_DIST_FAR"},
    {104, EvCmdNop, 8, "11222", "SET_EV_FOG_DIST"},
    {105, EvCmdOverLapStart, 4, "112", "EV_OVER_LAP_START"},
    {106, EvCmdOverLapEnd, 4, "112", "EV_OVER_LAP_END"},
    {107, EvCmdSetEffVisible, 8, "11222", "SET_EFF_VISIBLE"},
    {108, EvCmdNop, 4, "112", "FILAMENT_TIMER_CALL"},
    {109, EvCmdNop, 4, "4", "FILAMENT_CALL"},
    {110, EvCmdNop, 4, "4", "FILAMENT_RELEASE"},
    {111, EvCmdSetObjAlgorithm, 8, "1124", "SET_OBJ_ALGORITHM"},
    {112, CmdSetState, 4, "112", "EV_SET_STATE"},
    {113, CmdSetTimer, 8, "1124", "EV_SET_TIMER"},
    {114, CmdStop, 8, "44", "EV_STOP"},
    {115, EvCmdNop, 4, "112", "CHAPTER_LOAD_REQUEST"},
    {116, EvCmdChangeChapter, 4, "1111", "CHANGE_CHAPTER"},
    {117, EvCmdGameDataSave, 4, "112", "GAME_DATA_SAVE"},
    {118, EvCmdGameClear, 4, "112", "GAME_CLEAR_"},
    {119, CmdCondCheck, 4, "1111", "SET_CONDITION_CHECK"},
    {120, EvCmdSetButterfly, 16, "1111444", "SET_BUTTERFLY"},
    {121, EvCmdMoveButterfly, 16, "112444", "MOVE_BUTTERFLY"},
    {122, EvCmdReleaseButterfly, 4, "112", "RELEASE_BUTTERFLY"},
    {123, EvCmdEffDitherStart, 8, "1111112", "EV_EFF_DITHER_START"},
    {124, EvCmdEffDitherEnd, 4, "112", "EV_EFF_DITHER_END"},
    {125, EvCmdEffThunderReq, 28, "112444444", "EV_EFF_THUNDER_REQ"},
    {126, EvCmdSetScreenEffect, 4, "112", "EV_SET_SCREEN_EFFECT"},
    {127, EvCmdNop, 4, "112", "SYNCHRO_MODE_START"},
    {128, EvCmdNop, 4, "112", "SYNCHRO_MODE_END"},
    {129, EvCmdLockSet, 4, "112", "MENU_LOCK"},
    {130, EvCmdLockReset, 4, "112", "MENU_UNLOCK"},
    {131, EvCmdLockSet, 4, "112", "PAUSE_LOCK"},
    {132, EvCmdLockReset, 4, "112", "PAUSE_UNLOCK"},
    {133, EvCmdNop, 4, "112", "SET_PHOTO_CURSE"},
    {134, CmdPadWait, 4, "22", "EV_PAD_WAIT"},
    {135, EvCmdGameOverRequest, 4, "112", "GAMEOVER_REQUEST"},
    {136, EvCmdSubtitleDispReq, 4, "112", "SUBTITLE_DISP_REQ"},
    {137, EvCmdSubtitle3dObjDispReq, 8, "11222", "SUBTITLE3D_OBJ_DISP_REQ"},
    {138, EvCmdSubtitle3dPosDispReq, 16, "112444", "SUBTITLE3D_POS_DISP_REQ"},
    {139, EvCmdSubtitleStop, 4, "112", "SUBTITLE_STOP"},
    {140, EvCmdNop, 4, "112", "SET_GHOST_SEAL_DOOR"},
    {141, EvCmdNop, 4, "112", "RELEASE_GHOST_SEAL_DOOR"},
    {142, EvCmdGhostSealDoorBurn, 4, "112", "CALL_GHOST_SEAL_DOOR_BURN"},
    {143, EvCmdMissionStart, 4, "112", "EV_MISSION_START"},
    {144, EvCmdMissionClear, 4, "112", "EV_MISSION_CLEAR"},
    {145, EvCmdMissionFailed, 4, "112", "EV_MISSION_FAILED"},
    {146, EvCmdNeverDone, 8, "11222", "CHAPTER_SEL_INIT"},
    {147, CmdIf, 4, "4", "IF_"},
    {148, CmdElse, 4, "4", "ELSE_"},
    {149, CmdElseIf, 4, "4", "ELSEIF_"},
    {150, CmdEndIf, 4, "4", "ENDIF_"},
    {151, EvCmdItemReset, 4, "4", "ITEM_RESET"},
    {152, EvCmdItemTableChange, 4, "112", "ITEM_TABLE_CHANGE_"},
    {153, CmdReboot, 4, "112", "EVENT_REBOOT"},
    {154, EvCmdSetEventRecHit, 8, "1124", "SET_EVENT_REC_HIT"},
    {155, EvCmdChangeWorld, 4, "112", "EV_CHANGE_WORLD"},
    {156, EvCmdHide, 4, "112", "HIDE"},
    {157, EvCmdSetCandlePower, 4, "112", "SET_CANDLE_POWER"},
    {158, EvCmdSetSleepFlg, 8, "1124", "SET_SLEEP_FLG_"},
    {159, EvCmdSetNightFlg, 4, "112", "SET_NIGHT_FLG"},
    {160, EvCmdSetNightStartPos, 12, "222222", "SET_NIGHT_START_POS"},
    {161, EvCmdSetNightLockFlg, 4, "22", "SET_NIGHT_LOCK_FLG"},
    {162, EvCmdSetCandleEnable, 4, "112", "SET_CANDLE_ENABLE"},
    {163, EvCmdGoDreamWorld, 4, "4", "GO_DREAM_WORLD"},
    {164, EvCmdGoRealWorld, 4, "4", "GO_REAL_WORLD"},
    {165, EvCmdDevelopRequest, 4, "4", "DEVELOP_REQUEST"},
    {166, EvCmdSetPhotoable, 4, "112", "SET_PHOTOABLE_"},
    {167, EvCmdShootDevelopFilm, 4, "112", "SHOOT_DEVELOP_FILM"},
    {168, EvCmdGetDevelopFilm, 4, "4", "GET_DEVELOP_FILM"},
    {169, EvCmdResearchPermit, 4, "112", "RESEARCH_PERMIT"},
    {170, EvCmdResearchStart, 4, "112", "RESEARCH_START"},
    {171, EvCmdPeepingRequest, 4, "112", "PEEPING_REQUEST"},
    {172, EvCmdRadioTurnOn, 4, "112", "RADIO_TURN_ON"},
    {173, EvCmdRadioTurnOff, 4, "112", "RADIO_TURN_OFF"},
    {174, EvCmdTelStart, 4, "1111", "TEL_START"},
    {175, EvCmdTelStop, 4, "4", "TEL_STOP"},
    {176, EvCmdTelVolOff, 4, "4", "TEL_VOL_OFF"},
    {177, EvCmdTelVolOn, 4, "4", "TEL_VOL_ON"},
    {178, EvCmdTelTalkStart, 4, "112", "TEL_TALK_START"},
    {179, EvCmdTelTalkStop, 4, "4", "TEL_TALK_STOP"},
    {180, EvCmdTapeStart, 4, "4", "TAPE_START"},
    {181, EvCmdCineMenuStart, 4, "4", "CINE_MENU_START"},
    {182, EvCmdCineFilmPlay, 4, "112", "CINE_FILM_PLAY"},
    {183, EvCmdCineFilmStop, 4, "4", "CINE_FILM_STOP"},
    {184, EvCmdCamChangeType, 4, "112", "CAM_CHANGE_TYPE"},
    {185, EvCmdNop, 8, "1124", "SET_OBJ_PHOTOABLE"},
    {186, EvCmdSetHaichiId, 4, "112", "SET_HAICHI_ID"},
    {187, EvCmdWakeupMoviePlay, 4, "4", "WAKEUP_MOVIE_PLAY"},
    {188, EvCmdSetWakeupMovie, 4, "112", "SET_WAKEUP_MOVIE"},
    {189, CmdSetWork, 4, "112", "EV_SET_WORK"},
    {190, CmdAddWork, 4, "112", "EV_ADD_WORK"},
    {191, CmdSubWork, 4, "112", "EV_SUB_WORK"},
    {192, EvCmdSleepMoviePlay, 4, "4", "SLEEP_MOVIE_PLAY"},
    {193, EvCmdSetSleepMovie, 4, "112", "SET_SLEEP_MOVIE"},
    {194, EvCmdPlayerActFours, 4, "112", "PLAYER_ACT_FOURS"},
    {195, EvCmdSetDreamPlayer, 4, "112", "SET_DREAM_PLAYER"},
    {196, EvCmdSetSpGameOver, 4, "112", "SET_SP_GAMEOVER_"},
    {197, EvCmdSetRealCamera, 4, "112", "SET_REAL_CAMERA"},
    {198, EvCmdSetBgmList, 4, "22", "SET_BGM_LIST"},
    {199, EvCmdGoUpLadder, 4, "22", "GO_UP_LADDER"},
    {200, EvCmdGoDownLadder, 4, "22", "GO_DOWN_LADDER"},
    {201, EvCmdSetPlayerHit, 4, "22", "SET_PLAYER_HIT"},
    {202, EvCmdNpcSerifTbl, 4, "112", "NPC_SERIF_TBL"},
    {203, EvCmdNpcFacialTbl, 4, "112", "NPC_FACIAL_TBL"},
    {204, EvCmdNpcFixEvent, 4, "1111", "NPC_FIX_EVENT"},
    {205, EvCmdNpcSetPos, 12, "11112222", "NPC_SET_POS"},
    {206, EvCmdNpcSetPosLabel, 4, "1111", "NPC_SET_POS_LABEL"},
    {207, EvCmdNpcMotionCall, 8, "11222", "NPC_MOTION_CALL"},
    {208, EvCmdNpcFacialCall, 4, "112", "NPC_FACIAL_CALL"},
    {209, EvCmdNpcActiveFlg, 4, "1111", "NPC_ACTIVE_FLG"},
    {210, EvCmdNpcModelChange, 4, "1111", "NPC_MODEL_CHANGE"},
    {211, EvCmdNpcEyeTarget, 12, "11112222", "NPC_EYE_TARGET"},
    {212, EvCmdNpcLockPos, 4, "1111", "NPC_LOCK_POS"},
    {213, EvCmdChangeGhostAttr, 12, "11244", "CHANGE_GHOST_ATTR"},
    {214, EvCmdMapUpdate, 4, "22", "MAP_UPDATE"},
    {215, EvCmdSetPlyrLookFurn, 8, "1124", "SET_PLYR_LOOK_FURN"},
    {216, EvCmdSetPlyrLookDirect, 8, "11222", "SET_PLYR_LOOK_DIRECT"},
    {217, EvCmdStopPlyrLookDirect, 4, "4", "STOP_PLYR_LOOK_DIRECT"},
    {218, EvCmdSetFurnWind, 8, "112211", "SET_FURN_WIND"},
    {219, EvCmdFurnCandleBlazeUp, 4, "112", "FURN_CANDLE_BLAZE_UP"},
    {220, EvCmdPlSurprise, 4, "4", "EV_REQ_PL_SURPRISE"},
    {221, EvCmdSetHandLightDisp, 4, "22", "SET_HANDLIGHTEFFECT_DISP"},
    {222, EvCmdSetMemoOpenFlag, 4, "22", "SET_MEMO_OPEN_FALG"},
    {223, EvCmdSetSpEvent, 4, "22", "SET_SP_EVENT"},
    {224, EvCmdChangeTattooLevel, 4, "211", "CHANGE_TATTOO_LEVEL"},
    {225, EvCmdMissionSetup, 4, "4", "MISSION_SETUP"},
    {226, EvCmdPlyrMotionModeEnd, 4, "4", "PLYR_MOTION_MODE_END"},
    {227, EvCmdLockFlag, 4, "22", "SET_RADIO_LOCK_FLG"},
    {228, EvCmdMemoMenuOpen, 4, "22", "MEMO_MENU_OPEN"},
    {229, EvCmdCaptionSet, 4, "211", "CAPTION_SET"},
    {230, EvCmdLockFlag, 4, "22", "SET_MAP_IN_LOCK_FLG"},
    {231, EvCmdFadeHighContrast, 4, "211", "FADE_HIGHCONTRAST"},
    {232, EvCmdSetLanternEnable, 4, "22", "SET_LANTERNEFFECT_ENABLE"},
    {233, EvCmdSetMuteSeVolume, 4, "22", "SET_MUTE_SE_VOLUME"},
    {234, EvCmdBgSeStop, 4, "4", "BG_SE_STOP"},
};
