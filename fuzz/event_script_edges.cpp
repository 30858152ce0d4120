// What the event units call beyond the sources the event target compiles:
// the answers of ghosts, characters, items, rooms, photographs, menus and
// the mission come from the input in turn; loads and logs do nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/2d/menu_mouse.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy_calls.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/player/player.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_door.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/map/camVci.h"
#include "game/map/map_rectangle.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/photo/photo_lens.h"
#include "game/photo/photo_mode.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

// The answers, in turn from the input's end (event_script_fuzz.cpp).
void EventFuzzAnswersFrom(const uint8_t* data, size_t size);
// Declared ahead of its definition because Small below already calls it.
int EventFuzzAnswer();

namespace {

// Borrowed from the caller, not copied: the input must outlive every call that asks for an answer.
const uint8_t* fuzz_answers = nullptr;
size_t fuzz_answer_num = 0;
// Counts the answers given so far. It is reduced modulo the input size only when a byte is picked,
// so it may run past that size.
size_t fuzz_answer_at = 0;
// These records live here because the getters below hand out pointers to them. The event units may
// write through those pointers, and the next getter call overwrites only the fields it sets
// itself.
PLYR_WRK fuzz_plyr{};
FINDER_MODE_WRK fuzz_mode{};
FINDER_STATE_WRK fuzz_state{};
uint8_t fuzz_dream[8] = {};
camVci fuzz_vci;

// Takes one whole answer and keeps its low three bits, so the result is 0 to 7 and the other five
// bits are dropped.
int Small() { return EventFuzzAnswer() & 7; }

}  // namespace

// Call this before the event units run on a new input. It moves the reading position back to the
// start and clears the player, so equal inputs get equal answers from the first question on. The
// mode, finder state and dream records are not touched. A target that never calls it, such as
// event_catalogue_fuzz.cpp, gets 0 for every answer.
void EventFuzzAnswersFrom(const uint8_t* data, size_t size) {
    fuzz_answers = data;
    fuzz_answer_num = size;
    fuzz_answer_at = 0;
    fuzz_plyr = PLYR_WRK{};
}

int EventFuzzAnswer() {
    // Without input there is nothing to read, and the modulo below would divide by zero.
    if (fuzz_answer_num == 0) return 0;
    // Walks backwards from the last byte and starts over when the front is reached: three bytes
    // are read at index 2, 1, 0, then 2 again. The order in which the event units ask therefore
    // decides which byte answers which question, and one added or dropped question shifts all
    // later ones.
    const int v = fuzz_answers[(fuzz_answer_num - 1 - fuzz_answer_at % fuzz_answer_num)];
    ++fuzz_answer_at;
    return v;
}

INGAME_WRK ingame_wrk;
TITLE_START_FLG title_start_flg;
uint32_t pad_key[PAD_KEY_ACTIONS];

extern "C" {
int Vantor_LogPrintf(const char*, ...) { return 0; }
void Vantor_LogFlush(void) {}
// There is no console memory in this target, so every address translates to null.
char* Vantor_GetHostPointer(uint64_t) { return nullptr; }
}

PLYR_WRK* PlyrGetCurWrk() {
    // The mode is 0 unless the first answer has its low three bits clear; only then is a second
    // answer spent on a mode from 0 to 12. Answers 8, 20, 3 give mode 20 % 13 = 7 and leave 3 for
    // the flags, while 5, 3 give mode 0 and the same flags.
    fuzz_plyr.mode = uint8_t(Small() == 0 ? EventFuzzAnswer() % 13 : 0);
    // The answer lands in bits 20 to 27, so 3 becomes 0x300000, and the other flag bits are
    // cleared. Mode and flags are made anew on each call, so they can change between two calls in
    // the same frame.
    fuzz_plyr.flags = uint64_t(EventFuzzAnswer()) << 20;
    return &fuzz_plyr;
}
// Spreads the byte over roughly one full turn in radians: 0 gives -3.2, 128 gives 0 and 255 gives
// 3.175.
float PlyrGetJointRotY(int) { return float(EventFuzzAnswer()) / 40.0f - 3.2f; }
int OutSightChk(const float*, const float*, float, float, float) { return EventFuzzAnswer() & 1; }
int PlyrCameraSightCheck(int, float, float) { return Small(); }
int PlyrCameraDistCheck(int, int8_t, float) { return EventFuzzAnswer() & 1; }
// Gives 0 to 2, slightly uneven: of the eight values of Small, three lead to 0, three to 1 and two
// to 2.
int PlyrGetFinderState() { return Small() % 3; }
int PlyrIsBattle() { return EventFuzzAnswer() & 1; }
int PeepStateGet() { return EventFuzzAnswer() & 1; }

// Gives 0 to 3, two of the eight values of Small leading to each.
int EneGetState(uint8_t, short) { return Small() % 4; }
int EneDatCanAppear(uint8_t, int) { return EventFuzzAnswer() & 1; }
int EneIdFlgCheck(uint8_t, unsigned short, unsigned short) { return EventFuzzAnswer() & 1; }
int EneIsAnyAlive() { return EventFuzzAnswer() & 1; }
int EneGetPos(float* out, uint8_t, short) {
    // One answer fills all three coordinates, so the position lies on the diagonal from (0, 0, 0)
    // to (7, 7, 7). A fourth component, if the caller has one, is left as it was.
    out[0] = out[1] = out[2] = float(Small());
    // The call reports success whatever the kind and id, so the position is always there to be
    // used.
    return 1;
}

int PhotoObjIsPhotographed(int) { return EventFuzzAnswer() & 1; }
int DevelopFilmGetState(int) { return Small() % 4; }
int DevelopFilmIsRemain() { return EventFuzzAnswer() & 1; }
int CineFilmIsPlay() { return EventFuzzAnswer() & 1; }
int CineFlagCheck(int, int) { return EventFuzzAnswer() & 1; }
int CineMenuGetState() { return EventFuzzAnswer() & 1; }
int CineFilmGetHaveNum() { return Small(); }
LENS_WRK::LENS_WRK() {}
LENS_WRK* GetLensWrk() {
    // Built once, on the first call, and shared from then on. GetFunc and IsEquip do not look at
    // it; they take a fresh answer each time.
    static LENS_WRK lens;
    return &lens;
}
int LENS_WRK::GetFunc(int) { return EventFuzzAnswer() & 1; }
int LENS_WRK::IsEquip(int, int) { return EventFuzzAnswer() & 1; }
int GetPuzzleClearInfo(int, int) { return EventFuzzAnswer() & 1; }
int CassetteGetState(int) { return EventFuzzAnswer() & 1; }
int CassetteGetHaveNum() { return Small(); }

void ev_seInit() {}
void ev_seRelease() {}
void EvChapterInit() {}
void EvChapterRelease() {}
void EvMsgCtrlInit() {}
void EvMsgCtrlRelease() {}
// Clears the eight bytes that GetEvDreamPlayerWrk hands out. Nothing else here resets them between
// inputs.
void EvDreamPlayerInit() { std::memset(fuzz_dream, 0, sizeof fuzz_dream); }
uint8_t* GetEvDreamPlayerWrk() { return fuzz_dream; }
void EvSoundCtrlInit() {}
void EvStreamCtrlInit() {}
void EvEffCtrlInit() {}
void EvSaveStreamInit() {}
void EvSaveEffDitherInit() {}
void EvSaveScreenEffectInit() {}
void EvGhostTblInit() {}
int EvMsgChoiceGet() { return Small(); }
int EvStreamIsPreload(int) { return EventFuzzAnswer() & 1; }
int EvQueueGetStatus(int, int) { return Small() % 4; }
int ItemUsePossible(int, int) { return EventFuzzAnswer() & 1; }
int MapDoorIdGet() { return Small(); }
// Ranges from -1 to 6, so the negative value comes up as well as the ordinary ones.
int MapDoorModeGet() { return Small() - 1; }
int TelStatusCheck(uint8_t) { return EventFuzzAnswer() & 1; }
int TelTalkIsExec() { return EventFuzzAnswer() & 1; }

int MapAreaNoGet(void) { return Small(); }
int MapAreaSideGet() { return EventFuzzAnswer() & 1; }
// Gives -1, 0 or 1: a Small of 0, 3 or 6 becomes -1, so both negative and valid-looking buffer
// numbers are tried for any room.
int MapLoadGetBuffID(int) { return Small() % 3 - 1; }
// Writes four floats, so out must have room for all of them.
void MapLoadGetOffsetVector(float* out, int) { out[0] = out[1] = out[2] = out[3] = 0.0f; }
int MapObjPutCheck(float*, int, const char*) { return EventFuzzAnswer() & 1; }
int MrecIsInEvent(const float*, int, int) { return EventFuzzAnswer() & 1; }
void camVci::Load() {}
// Load does nothing, so the end is reported at once; code that polls for it would otherwise wait
// through the whole run.
int camVci::IsLoadEnd() { return 1; }
void camVci::Release() {}
camVci* GetEvCamVci() { return &fuzz_vci; }

FINDER_MODE_WRK* GetFinderModeWrk() {
    // The three fields take three answers in this order. The elapsed value is a multiple of 100 up
    // to 25500.
    fuzz_mode.elapsed = EventFuzzAnswer() * 100;
    fuzz_mode.group = Small();
    // Gives 0 to 4; the values 5, 6 and 7 of Small fold back onto 0, 1 and 2.
    fuzz_mode.number = Small() % 5;
    return &fuzz_mode;
}
// Spends one answer through GetPALMode, so the rate is drawn again on each call and is not fixed
// for a run.
int MissionFps() { return GetPALMode() ? 25 : 30; }
// Adds up the four counts of the record. It starts out as zeros and is filled only by what the
// event units write through GetFinderStateWrk.
int FINDER_STATE_WRK::GetClearTotal() const { return clear[0] + clear[1] + clear[2] + clear[3]; }
FINDER_STATE_WRK* GetFinderStateWrk(void) { return &fuzz_state; }
bool GetPALMode() { return (EventFuzzAnswer() & 1) != 0; }

int IsLockTblOn(int) { return EventFuzzAnswer() & 1; }
int IsPadLocked(int) { return EventFuzzAnswer() & 1; }
int CheckPadTrgPlaySe(int, int, int) { return EventFuzzAnswer() & 1; }
void MenuMouseClickMask(int) {}

// Every file is reported as absent, and LoadReq below refuses each request with the same -1.
int GetFileSize(int) { return -1; }
int LoadReq(int, void*) { return -1; }
// Returns the caller's own buffer without writing to it, and sets the handle to -1, the value
// LoadReq gives. A caller that goes on to read the buffer finds what was there before.
void* LoadReqGetAddr(int, void* buffer, int* handle) {
    *handle = -1;
    return buffer;
}
// Holds for -1 too, so a wait on a refused request ends at the first check.
int IsLoadEnd(int) { return 1; }

// The commands themselves are not fuzzed here: every one the interpreter
// dispatches to outside its own sources is done at once.
#define EVENT_FUZZ_DONE(name) \
    uint8_t name(EV_EXE_CTRL*) { return 1; }
// Each line expands to a complete function, hence no semicolon. It returns 1 without looking at
// its control record, so a command neither consumes an answer nor changes any state. That goes for
// EvCmdNeverDone as well, despite its name. A command the interpreter newly dispatches to, and
// whose source is not compiled in, needs its own line here or the target does not link.
EVENT_FUZZ_DONE(EvCmdAreaChange)
EVENT_FUZZ_DONE(EvCmdBgSeStop)
EVENT_FUZZ_DONE(EvCmdCamChangeType)
EVENT_FUZZ_DONE(EvCmdCamEquipFunctionGet)
EVENT_FUZZ_DONE(EvCmdCamSpecialShotGet)
EVENT_FUZZ_DONE(EvCmdCaptionSet)
EVENT_FUZZ_DONE(EvCmdChangeChapter)
EVENT_FUZZ_DONE(EvCmdChangeGhostAttr)
EVENT_FUZZ_DONE(EvCmdChangeTattooLevel)
EVENT_FUZZ_DONE(EvCmdChangeWorld)
EVENT_FUZZ_DONE(EvCmdChapterDispStart)
EVENT_FUZZ_DONE(EvCmdCineFilmPlay)
EVENT_FUZZ_DONE(EvCmdCineFilmStop)
EVENT_FUZZ_DONE(EvCmdCineMenuStart)
EVENT_FUZZ_DONE(EvCmdDeleteEvCamVci)
EVENT_FUZZ_DONE(EvCmdDevelopRequest)
EVENT_FUZZ_DONE(EvCmdDisp2dEnd)
EVENT_FUZZ_DONE(EvCmdDisp2dStart)
EVENT_FUZZ_DONE(EvCmdEffDitherEnd)
EVENT_FUZZ_DONE(EvCmdEffDitherStart)
EVENT_FUZZ_DONE(EvCmdEffThunderReq)
EVENT_FUZZ_DONE(EvCmdEvCam)
EVENT_FUZZ_DONE(EvCmdEvCamSetWorldSwitch)
EVENT_FUZZ_DONE(EvCmdEvCamVpSetObj)
EVENT_FUZZ_DONE(EvCmdEvCamVrSetObj)
EVENT_FUZZ_DONE(EvCmdEvMapStreamChange)
EVENT_FUZZ_DONE(EvCmdEvSoundRelease)
EVENT_FUZZ_DONE(EvCmdFadeHighContrast)
EVENT_FUZZ_DONE(EvCmdFadeIn)
EVENT_FUZZ_DONE(EvCmdFadeOut)
EVENT_FUZZ_DONE(EvCmdFileGet)
EVENT_FUZZ_DONE(EvCmdFileLost)
EVENT_FUZZ_DONE(EvCmdFileRead)
EVENT_FUZZ_DONE(EvCmdFurnCandleBlazeUp)
EVENT_FUZZ_DONE(EvCmdGameClear)
EVENT_FUZZ_DONE(EvCmdGameDataSave)
EVENT_FUZZ_DONE(EvCmdGameOverRequest)
EVENT_FUZZ_DONE(EvCmdGetCharStat)
EVENT_FUZZ_DONE(EvCmdGetDevelopFilm)
EVENT_FUZZ_DONE(EvCmdGhostAppear)
EVENT_FUZZ_DONE(EvCmdGhostDelete)
EVENT_FUZZ_DONE(EvCmdGhostDisappear)
EVENT_FUZZ_DONE(EvCmdGhostPreloadRegist)
EVENT_FUZZ_DONE(EvCmdGhostRegist)
EVENT_FUZZ_DONE(EvCmdGhostSealDoorBurn)
EVENT_FUZZ_DONE(EvCmdGoDownLadder)
EVENT_FUZZ_DONE(EvCmdGoDreamWorld)
EVENT_FUZZ_DONE(EvCmdGoRealWorld)
EVENT_FUZZ_DONE(EvCmdGoUpLadder)
EVENT_FUZZ_DONE(EvCmdHide)
EVENT_FUZZ_DONE(EvCmdItemGet)
EVENT_FUZZ_DONE(EvCmdItemLost)
EVENT_FUZZ_DONE(EvCmdItemReset)
EVENT_FUZZ_DONE(EvCmdItemTableChange)
EVENT_FUZZ_DONE(EvCmdItemUse)
EVENT_FUZZ_DONE(EvCmdLockFlag)
EVENT_FUZZ_DONE(EvCmdLockReset)
EVENT_FUZZ_DONE(EvCmdLockSet)
EVENT_FUZZ_DONE(EvCmdMapStreamPlay)
EVENT_FUZZ_DONE(EvCmdMapStreamStop)
EVENT_FUZZ_DONE(EvCmdMapUpdate)
EVENT_FUZZ_DONE(EvCmdMemoMenuOpen)
EVENT_FUZZ_DONE(EvCmdMemoOpen)
EVENT_FUZZ_DONE(EvCmdMemoUpdate)
EVENT_FUZZ_DONE(EvCmdMissionClear)
EVENT_FUZZ_DONE(EvCmdMissionFailed)
EVENT_FUZZ_DONE(EvCmdMissionSetup)
EVENT_FUZZ_DONE(EvCmdMissionStart)
EVENT_FUZZ_DONE(EvCmdMonoDisp)
EVENT_FUZZ_DONE(EvCmdMoveButterfly)
EVENT_FUZZ_DONE(EvCmdMoviePlay)
EVENT_FUZZ_DONE(EvCmdMsgChoice)
EVENT_FUZZ_DONE(EvCmdMsgDisp)
EVENT_FUZZ_DONE(EvCmdMsgDispSel)
EVENT_FUZZ_DONE(EvCmdNeverDone)
EVENT_FUZZ_DONE(EvCmdNop)
EVENT_FUZZ_DONE(EvCmdNpcActiveFlg)
EVENT_FUZZ_DONE(EvCmdNpcEyeTarget)
EVENT_FUZZ_DONE(EvCmdNpcFacialCall)
EVENT_FUZZ_DONE(EvCmdNpcFacialTbl)
EVENT_FUZZ_DONE(EvCmdNpcFixEvent)
EVENT_FUZZ_DONE(EvCmdNpcLockPos)
EVENT_FUZZ_DONE(EvCmdNpcModelChange)
EVENT_FUZZ_DONE(EvCmdNpcMotionCall)
EVENT_FUZZ_DONE(EvCmdNpcSerifTbl)
EVENT_FUZZ_DONE(EvCmdNpcSetPos)
EVENT_FUZZ_DONE(EvCmdNpcSetPosLabel)
EVENT_FUZZ_DONE(EvCmdOverLapEnd)
EVENT_FUZZ_DONE(EvCmdOverLapStart)
EVENT_FUZZ_DONE(EvCmdPeepingRequest)
EVENT_FUZZ_DONE(EvCmdPlSurprise)
EVENT_FUZZ_DONE(EvCmdPlayerActFours)
EVENT_FUZZ_DONE(EvCmdPlyrDisp)
EVENT_FUZZ_DONE(EvCmdPlyrFinderMode)
EVENT_FUZZ_DONE(EvCmdPlyrFlashlightSet)
EVENT_FUZZ_DONE(EvCmdPlyrFloorChange)
EVENT_FUZZ_DONE(EvCmdPlyrHeightSet)
EVENT_FUZZ_DONE(EvCmdPlyrLock)
EVENT_FUZZ_DONE(EvCmdPlyrModelChange)
EVENT_FUZZ_DONE(EvCmdPlyrMotionCall)
EVENT_FUZZ_DONE(EvCmdPlyrMotionModeEnd)
EVENT_FUZZ_DONE(EvCmdPlyrPad)
EVENT_FUZZ_DONE(EvCmdPlyrPosSet)
EVENT_FUZZ_DONE(EvCmdPlyrRotSet)
EVENT_FUZZ_DONE(EvCmdPrivateDoorLock)
EVENT_FUZZ_DONE(EvCmdPrivateDoorUnlock)
EVENT_FUZZ_DONE(EvCmdPuzzleStart)
EVENT_FUZZ_DONE(EvCmdRadioTurnOff)
EVENT_FUZZ_DONE(EvCmdRadioTurnOn)
EVENT_FUZZ_DONE(EvCmdRandomGhostAllOff)
EVENT_FUZZ_DONE(EvCmdRandomGhostOff)
EVENT_FUZZ_DONE(EvCmdRandomGhostOn)
EVENT_FUZZ_DONE(EvCmdRandomGhostReq)
EVENT_FUZZ_DONE(EvCmdReleaseButterfly)
EVENT_FUZZ_DONE(EvCmdResearchPermit)
EVENT_FUZZ_DONE(EvCmdResearchStart)
EVENT_FUZZ_DONE(EvCmdSet2dMapDraw)
EVENT_FUZZ_DONE(EvCmdSetBgmList)
EVENT_FUZZ_DONE(EvCmdSetButterfly)
EVENT_FUZZ_DONE(EvCmdSetCandleEnable)
EVENT_FUZZ_DONE(EvCmdSetCandlePower)
EVENT_FUZZ_DONE(EvCmdSetDreamPlayer)
EVENT_FUZZ_DONE(EvCmdSetEffVisible)
EVENT_FUZZ_DONE(EvCmdSetEvCamProj)
EVENT_FUZZ_DONE(EvCmdSetEvCamRot)
EVENT_FUZZ_DONE(EvCmdSetEvCamVci)
EVENT_FUZZ_DONE(EvCmdSetEvCamVp)
EVENT_FUZZ_DONE(EvCmdSetEvCamVr)
EVENT_FUZZ_DONE(EvCmdSetEventRecHit)
EVENT_FUZZ_DONE(EvCmdSetFurnWind)
EVENT_FUZZ_DONE(EvCmdSetHaichiId)
EVENT_FUZZ_DONE(EvCmdSetHandLightDisp)
EVENT_FUZZ_DONE(EvCmdSetLanternEnable)
EVENT_FUZZ_DONE(EvCmdSetMemoOpenFlag)
EVENT_FUZZ_DONE(EvCmdSetMuteSeVolume)
EVENT_FUZZ_DONE(EvCmdSetNightFlg)
EVENT_FUZZ_DONE(EvCmdSetNightLockFlg)
EVENT_FUZZ_DONE(EvCmdSetNightStartPos)
EVENT_FUZZ_DONE(EvCmdSetObjActionType)
EVENT_FUZZ_DONE(EvCmdSetObjAlgorithm)
EVENT_FUZZ_DONE(EvCmdSetObjAlpha)
EVENT_FUZZ_DONE(EvCmdSetObjHitCheck)
EVENT_FUZZ_DONE(EvCmdSetObjReqAction)
EVENT_FUZZ_DONE(EvCmdSetObjVisible)
EVENT_FUZZ_DONE(EvCmdSetPhotoable)
EVENT_FUZZ_DONE(EvCmdSetPlayerHit)
EVENT_FUZZ_DONE(EvCmdSetPlyrLookDirect)
EVENT_FUZZ_DONE(EvCmdSetPlyrLookFurn)
EVENT_FUZZ_DONE(EvCmdSetRealCamera)
EVENT_FUZZ_DONE(EvCmdSetScreenEffect)
EVENT_FUZZ_DONE(EvCmdSetSleepFlg)
EVENT_FUZZ_DONE(EvCmdSetSleepMovie)
EVENT_FUZZ_DONE(EvCmdSetSpEvent)
EVENT_FUZZ_DONE(EvCmdSetSpGameOver)
EVENT_FUZZ_DONE(EvCmdSetWakeupMovie)
EVENT_FUZZ_DONE(EvCmdShootDevelopFilm)
EVENT_FUZZ_DONE(EvCmdSleepMoviePlay)
EVENT_FUZZ_DONE(EvCmdSound3dObjPlay)
EVENT_FUZZ_DONE(EvCmdSound3dPosPlay)
EVENT_FUZZ_DONE(EvCmdSoundLoad)
EVENT_FUZZ_DONE(EvCmdSoundPlay)
EVENT_FUZZ_DONE(EvCmdSoundStop)
EVENT_FUZZ_DONE(EvCmdStopPlyrLookDirect)
EVENT_FUZZ_DONE(EvCmdStream3dObjPlay)
EVENT_FUZZ_DONE(EvCmdStream3dPosPlay)
EVENT_FUZZ_DONE(EvCmdStreamAllStop)
EVENT_FUZZ_DONE(EvCmdStreamPlay)
EVENT_FUZZ_DONE(EvCmdStreamPreload)
EVENT_FUZZ_DONE(EvCmdStreamStop)
EVENT_FUZZ_DONE(EvCmdSubtitle3dObjDispReq)
EVENT_FUZZ_DONE(EvCmdSubtitle3dPosDispReq)
EVENT_FUZZ_DONE(EvCmdSubtitleDispReq)
EVENT_FUZZ_DONE(EvCmdSubtitleStop)
EVENT_FUZZ_DONE(EvCmdTapeStart)
EVENT_FUZZ_DONE(EvCmdTelStart)
EVENT_FUZZ_DONE(EvCmdTelStop)
EVENT_FUZZ_DONE(EvCmdTelTalkStart)
EVENT_FUZZ_DONE(EvCmdTelTalkStop)
EVENT_FUZZ_DONE(EvCmdTelVolOff)
EVENT_FUZZ_DONE(EvCmdTelVolOn)
EVENT_FUZZ_DONE(EvCmdWakeupMoviePlay)
