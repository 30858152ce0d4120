// The 72 condition codes: record lengths, argument formats and handlers;
// object positions and the sight test of the conditions.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/player/plyr_mdl.h"
#include "game/common/lock_tbl.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy_calls.h"
#include "game/player/player.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_queue.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/telephone.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_door.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/item.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/map/map_rectangle.h"
#include "game/menu/menu_cassette.h"
#include "game/menu/puzzle.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/photo/cine_film.h"
#include "game/photo/cine_menu.h"
#include "game/photo/photo_obj.h"
#include "game/photo/story_develop.h"
#include "game/photo/finder_view.h"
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
#include "vantor/vantor_rand.h"

namespace {

constexpr float kCondPi = 3.14159265358979f;
// The masks down to kCondCrawl are tested against the player work's 64-bit flags, so they are kept
// as uint64_t. Inverting kCondRevived to clear its bit then leaves the upper half of the flags as
// it was.
constexpr uint64_t kCondFinderRaise = 0x400000;   // flags bit 22
constexpr uint64_t kCondFinderRun = 0x800000;     // flags bit 23
constexpr uint64_t kCondFinderLower = 0x1000000;  // flags bit 24
constexpr uint64_t kCondRevived = 0x2000000;      // flags bit 25
// Three bits wide: a non-zero AND means that at least one of bits 26 to 28 is set, not that all of
// them are.
constexpr uint64_t kCondCrawl = 0x1C000000;       // flags bits 26-28
// Item numbers 0 to 68 are passed on to the item code. CondItemHave and CondNotHaveItem answer for
// larger numbers themselves.
constexpr int kCondItemNum = 69;
// Object kinds understood by GetObjectPos, beside the enemy kinds 0 to 2.
constexpr int kCondKindPlayer = 6;
constexpr int kCondKindFurn = 8;
constexpr int kCondKindDoor = 9;

// The index counts bytes from the very start of the record. A record with format "1124" therefore
// has its fields at 0, 1, 2 and 4.
int CondByte(const uint8_t* r, int i) { return r[i]; }
// Copied with memcpy because r + i need not be aligned for the type. The value is sign-extended,
// so the bytes FF FF give -1.
int CondS16(const uint8_t* r, int i) {
    int16_t v;
    std::memcpy(&v, r + i, sizeof v);
    return v;
}
// Zero-extended, unlike CondS16: the bytes FF FF give 65535 here.
int CondU16(const uint8_t* r, int i) {
    uint16_t v;
    std::memcpy(&v, r + i, sizeof v);
    return v;
}
int CondS32(const uint8_t* r, int i) {
    int32_t v;
    std::memcpy(&v, r + i, sizeof v);
    return v;
}

// The comparison selector of the count and work tests: 8 a >= b, 9 b >= a,
// 10 equal; other selectors false.
int CondCompare(int how, int a, int b) {
    switch (how) {
    case 8: return a >= b;
    case 9: return b >= a;
    case 10: return a == b;
    default: return 0;
    }
}

// The current character's work; a zeroed one while none is current.
const PLYR_WRK& CondPlyr() {
    static const PLYR_WRK none{};
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p ? *p : none;
}

int CondMode() { return CondPlyr().mode; }

float CondFacing() { return PlyrGetJointRotY(3); }

int CondAreaIn(int event, const uint8_t* r) {
    const PLYR_WRK& p = CondPlyr();
    // The area is matched against the position and the floor together, with the area number taken
    // from offset 4.
    const int in = MrecIsInEvent(p.pos, CondS32(r, 4), p.floor) ? 1 : 0;
    // Passing the test also writes the event's priority, at once and whatever its other conditions
    // give. An event that has left the idle state keeps the priority it has.
    if (in && GetEvState(event) == EV_STATE_IDLE) SetEventPriority(event, uint8_t(CondByte(r, 1)));
    return in;
}

int CondAreaOut(int event, const uint8_t* r) {
    const PLYR_WRK& p = CondPlyr();
    const int out = MrecIsInEvent(p.pos, CondS32(r, 4), p.floor) ? 0 : 1;
    // The priority is set on the outside result here, under the same idle rule as in CondAreaIn.
    if (out && GetEvState(event) == EV_STATE_IDLE) SetEventPriority(event, uint8_t(CondByte(r, 1)));
    return out;
}

int CondRoomIn(int, const uint8_t* r) { return MapAreaNoGet() == CondS16(r, 2); }
int CondRoomOut(int, const uint8_t* r) { return MapAreaNoGet() != CondS16(r, 2); }

int CondPlyrRot(int, const uint8_t* r) {
    // The angle is cut to whole degrees towards zero, then moved up by 180 so that -180..180
    // becomes 0..360. A facing of 1.0 radian gives 57 and is tested as 237; -1.0 gives -57 and is
    // tested as 123. The limits in the record must use this shifted scale.
    const int degrees = int(CondFacing() * 180.0f / kCondPi);
    return EvRotInRange(uint16_t(CondU16(r, 2)), uint16_t(CondU16(r, 4)), int16_t(degrees + 180));
}

// The current room's world offset (0 when it is not resident).
void CondRoomOffset(float out[4]) {
    // Cleared first, because the offset is only filled in for load buffer 0 or 1. With any other
    // buffer number the caller adds zero.
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    const int buffer = MapLoadGetBuffID(MapAreaNoGet());
    if (buffer == 0 || buffer == 1) MapLoadGetOffsetVector(out, buffer);
}

int CondIntoSight(int, const uint8_t* r) {
    float offset[4];
    CondRoomOffset(offset);
    // The record holds whole-number coordinates relative to the room; adding the room's offset
    // turns them into a world position that can be compared with the player's.
    const float point[4] = {float(CondS16(r, 2)) + offset[0], float(CondS16(r, 4)) + offset[1], float(CondS16(r, 6)) + offset[2],
                            1.0f};
    // The view narrows from pi wide with a range of 4 close to the player to pi / 3 with a range
    // of 40 at the far end. EvPosIntoSight blends between the two.
    return EvPosIntoSight(point, CondPlyr().pos, CondFacing(), 40.0f, kCondPi / 3.0f, 4.0f, kCondPi);
}

// The count belongs to the event named at offset 4, not to the event being judged. Selector 8 with
// a value of 3 holds from the third execution onwards.
int CondEvCntExec(int, const uint8_t* r) { return CondCompare(CondByte(r, 1), GetEvExeCount(CondS32(r, 4)), CondS16(r, 2)); }
int CondResearchStat(int, const uint8_t* r) { return EvQueueGetStatus(CondByte(r, 1), CondS16(r, 2)) == CondS32(r, 4); }
int CondSaveIsOk(int, const uint8_t*) { return !EneIsAnyAlive(); }

int CondWorkCheck(int event, const uint8_t* r) {
    const EV_EXE_CTRL* ctrl = EvExeGetCtrl(event);
    // An event without a control block fails for every selector, even where a work value of 0
    // would have passed.
    return ctrl != nullptr && CondCompare(CondByte(r, 1), ctrl->work, CondS16(r, 2));
}

int CondPhotoIsDev(int, const uint8_t*) {
    // Looks through film slots 0 to 19 and stops at the first one in state 1.
    for (int f = 0; f < 20; ++f)
        if (DevelopFilmGetState(f) == 1) return 1;
    return 0;
}

int CondDoorStat(int, const uint8_t* r) {
    const int step = MapDoorModeGet();
    // While no door step is under way the door number is not looked at, and only a record asking
    // for MAP_DOOR_MODE_NONE passes. Once a step is running, both the door and the step have to
    // match.
    if (step == MAP_DOOR_MODE_NONE) return CondByte(r, 1) == MAP_DOOR_MODE_NONE;
    return MapDoorIdGet() == CondS32(r, 4) && step == CondByte(r, 1);
}

int CondGhostExist(int, const uint8_t* r) { return EneGetState(uint8_t(CondByte(r, 1)), short(CondS16(r, 2))) == 3; }
// Any state but 3 counts as lost, including state 0, for which GetObjectPos gives no position.
int CondGhostLost(int, const uint8_t* r) { return EneGetState(uint8_t(CondByte(r, 1)), short(CondS16(r, 2))) != 3; }
// A ghost that can never appear (no record) counts as released in every way,
// so that nothing waits for it for ever.
int CondGhostRelease(int, const uint8_t* r) {
    const uint8_t kind = uint8_t(CondByte(r, 1));
    const int16_t id = CondS16(r, 2);
    if (!EneDatCanAppear(kind, id)) return 1;
    return EneIdFlgCheck(kind, uint16_t(id), uint16_t(CondU16(r, 4))) != 0;
}
// Only characters 0 to 2 can match; a larger value in the record is false whatever the current
// character is.
int CondPlyrIsSelect(int, const uint8_t* r) { return CondByte(r, 1) < 3 && CondByte(r, 1) == ingame_wrk.current_char; }
int CondDreamPlayer(int, const uint8_t* r) {
    int32_t player;
    // The player number is the first four bytes of the dream player work, copied out so that the
    // work's own type and alignment do not matter.
    std::memcpy(&player, GetEvDreamPlayerWrk(), sizeof player);
    return CondByte(r, 1) < 3 && player == CondByte(r, 1);
}
int CondAlways(int, const uint8_t*) { return 1; }
int CondNever(int, const uint8_t*) { return 0; }

int CondNpcSight(int, const uint8_t* r) {
    // Distances are stored in steps of 0.2, so 25 in the record means 5.0. Only bit 1 of the
    // check's result decides; its other bits are ignored.
    return (PlyrCameraSightCheck(CondByte(r, 1), float(CondS16(r, 2)) * 0.2f, CondS16(r, 4)) & 2) != 0;
}
int CondNpcDistance(int, const uint8_t* r) {
    return PlyrCameraDistCheck(CondByte(r, 2), CondByte(r, 3), float(CondS16(r, 4)) * 0.2f) != 0;
}

int CondPushPad(int, const uint8_t* r) {
    const int mode = CondMode();
    const int action = CondS16(r, 2);
    // The action indexes pad_key, so it must be checked before the table is read.
    if (action < 0 || action >= PAD_KEY_ACTIONS) return 0;
    // A pad lock, a finder state other than 0, lock entry 3 or the event wait flag each make the
    // press count as absent.
    if (IsPadLocked(0) || PlyrGetFinderState() != 0 || IsLockTblOn(3) || GetEvWrkWaitFlg()) return 0;
    // Modes 0, 9 and 12 upwards accept the press; 1 to 8, 10 and 11 do not.
    if (!(mode == 0 || mode == 9 || mode >= 12)) return 0;
    // The pad is asked last, so that the trigger check, with any sound it makes, runs only when
    // the press can count. Just the low 16 bits of the key word are used as the button mask.
    return CheckPadTrgPlaySe(int(pad_key[action] & 0xFFFF), -1, 0) != 0;
}

int CondItemHave(int, const uint8_t* r) {
    // No count can be held of an item number past the table, so such a record passes only when it
    // asks for 0.
    if (CondByte(r, 2) >= kCondItemNum) return CondByte(r, 1) == 0;
    return ItemUsePossible(CondByte(r, 2), CondByte(r, 1)) != 0;
}
int CondEvState(int, const uint8_t* r) { return GetEvState(CondS16(r, 2)) == CondByte(r, 1); }
int CondEvNotState(int, const uint8_t* r) { return GetEvState(CondS16(r, 2)) != CondByte(r, 1); }
// The remainder is below 100, so a value of 30 passes for 0 to 29, and 100 or more passes every
// time. Each judgement draws again, so an event that is judged repeatedly gets a new chance each
// time.
int CondRandom(int, const uint8_t* r) { return int(Vantor_Rand() % 100) < CondS16(r, 2); }

int CondPhotoObj(int, const uint8_t* r) {
    const int kind = CondByte(r, 1);
    // Kinds with the top bit set are false straight away. Below that, 0 to 2 ask the enemy flags,
    // 8 asks the photo objects, and the rest are false.
    if (kind & 0x80) return 0;
    if (kind < 3) return EneIdFlgCheck(uint8_t(kind), uint16_t(CondS32(r, 4)), 1) != 0;
    if (kind == 8) return PhotoObjIsPhotographed(CondS32(r, 4)) != 0;
    return 0;
}
// A plain inversion, so a kind that CondPhotoObj does not handle makes this one true.
int CondNotPhotoObj(int event, const uint8_t* r) { return !CondPhotoObj(event, r); }

int CondFinderMode(int, const uint8_t* r) {
    // Selectors 0 and 1 compare the finder state itself, while 2 and 3 read the raise and lower
    // bits of the player's flags.
    switch (int8_t(CondByte(r, 2))) {
    case 0: return PlyrGetFinderState() == 0;
    case 1: return PlyrGetFinderState() == 1;
    case 2: return (CondPlyr().flags & kCondFinderRaise) != 0;
    case 3: return (CondPlyr().flags & kCondFinderLower) != 0;
    default: return 0;
    }
}

int CondObjIntoSight(const uint8_t* r) {
    float pos[4];
    // An object whose position cannot be found is never in sight.
    if (!GetObjectPos(pos, CondByte(r, 1), CondS32(r, 4))) return 0;
    const PLYR_WRK& p = CondPlyr();
    const float dx = pos[0] - p.pos[0];
    const float dz = pos[2] - p.pos[2];
    // Height is left out of the distance. Anything nearer than 4 is refused, the opposite of
    // CondIntoSight, which widens its angle close to the player.
    if (std::sqrt(dx * dx + dz * dz) < 4.0f) return 0;
    return OutSightChk(pos, p.pos, CondFacing(), kCondPi / 3.0f, 40.0f) == 0;
}
int CondObjIntoFinder(int, const uint8_t* r) {
    // The flag is tested first, so the object is not looked up at all unless the finder is
    // running.
    return (CondPlyr().flags & kCondFinderRun) != 0 && CondObjIntoSight(r);
}
int CondObjIntoPlyrSight(int, const uint8_t* r) { return CondObjIntoSight(r); }

int CondBattleEnd(int, const uint8_t*) { return !EneIsAnyAlive() && !PlyrIsBattle(); }
// The exact opposite of CondBattleEnd: a living enemy or the player's own battle state is enough.
// A change to one must be made in the other as well.
int CondBattleMode(int, const uint8_t*) { return EneIsAnyAlive() || PlyrIsBattle(); }

// Always true; it is in the table for its side effect. Unlike the area conditions it sets the
// priority in whatever state the event is.
int CondSetPriority(int event, const uint8_t* r) {
    SetEventPriority(event, uint8_t(CondByte(r, 1)));
    return 1;
}

int CondPuzzle(int, const uint8_t* r) { return GetPuzzleClearInfo(CondByte(r, 2), CondByte(r, 3)) == CondByte(r, 1); }

int CondNowChapter(int, const uint8_t* r) { return CondCompare(CondByte(r, 2), ingame_wrk.chapter, CondByte(r, 1)); }
// Gives the inverse of CondNowChapter for each selector. For 8 and a value of 5, that one needs
// chapter 5 or later and this one chapter 4 or earlier. An unknown selector is true here because
// CondCompare gives false for it.
int CondNotNowChapter(int, const uint8_t* r) {
    switch (CondByte(r, 2)) {
    case 8: return ingame_wrk.chapter < CondByte(r, 1);
    case 9: return CondByte(r, 1) < ingame_wrk.chapter;
    case 10: return ingame_wrk.chapter != CondByte(r, 1);
    default: return 1;
    }
}
int CondNotHaveItem(int, const uint8_t* r) {
    const int item = CondByte(r, 2);
    // The range test comes first, so the item code is not called with a number of 69 or more, and
    // such an item counts as not held.
    return item >= kCondItemNum || !ItemUsePossible(item, 1);
}
int CondDifficulty(int, const uint8_t* r) { return ingame_wrk.difficulty == int8_t(CondByte(r, 2)); }
int CondAboveClear(int, const uint8_t* r) { return GetFinderStateWrk()->GetClearTotal() >= CondU16(r, 2); }
// Both clear-count limits are inclusive: a total equal to the record's value satisfies this
// condition and CondAboveClear alike.
int CondFollowClear(int, const uint8_t* r) { return CondU16(r, 2) >= GetFinderStateWrk()->GetClearTotal(); }
int CondGameWorld(int, const uint8_t* r) { return ingame_wrk.world == CondByte(r, 1); }
// 0 asks for player mode 10, and any other value asks for a mode other than 10.
int CondHideStatus(int, const uint8_t* r) { return CondByte(r, 1) == 0 ? CondMode() == 10 : CondMode() != 10; }
int CondDevelopStatus(int, const uint8_t* r) {
    // State 3 of the film slot decides: 0 in the record asks for it, 1 asks for any other state,
    // and further values are false.
    if (CondByte(r, 1) == 0) return DevelopFilmGetState(CondS16(r, 2)) == 3;
    if (CondByte(r, 1) == 1) return DevelopFilmGetState(CondS16(r, 2)) != 3;
    return 0;
}
int CondSelectChoice(int, const uint8_t* r) { return EvMsgChoiceGet() == CondS16(r, 2); }
int CondPeepingEnd(int, const uint8_t*) { return PeepStateGet() == 0; }
// The mask is the record's first byte, as the file's records are laid out.
int CondTelStatus(int, const uint8_t* r) { return TelStatusCheck(uint8_t(CondByte(r, 0))) != 0; }
int CondTelTalkEnd(int, const uint8_t*) { return !TelTalkIsExec(); }
int CondTapeCheck(int, const uint8_t* r) { return CassetteGetState(CondS16(r, 2)) != 0; }
int CondTapeNotHave(int, const uint8_t*) { return CassetteGetHaveNum() == 0; }
int CondCineMenuEnd(int, const uint8_t*) { return CineMenuGetState() == 0; }
int CondCineFilmEnd(int, const uint8_t*) { return !CineFilmIsPlay(); }
int CondCineFlag(int, const uint8_t* r) { return CineFlagCheck(CondS16(r, 2), CondByte(r, 0)) != 0; }
int CondCineNotHave(int, const uint8_t*) { return CineFilmGetHaveNum() == 0; }
int CondStreamReady(int, const uint8_t* r) { return EvStreamIsPreload(CondU16(r, 2)) != 0; }
int CondPhotoState(int, const uint8_t* r) {
    // The sense is the reverse of a truth value: 0 asks for an object that has been photographed,
    // 1 for one that has not.
    if (CondByte(r, 1) == 0) return PhotoObjIsPhotographed(CondS16(r, 2)) != 0;
    if (CondByte(r, 1) == 1) return PhotoObjIsPhotographed(CondS16(r, 2)) == 0;
    return 0;
}
int CondDayFlag(int, const uint8_t* r) { return MapAreaSideGet() == CondByte(r, 1); }

int CondSpGameover(int, const uint8_t*) {
    PLYR_WRK* p = PlyrGetCurWrk();
    // This condition uses up what it finds. It needs mode 7 together with the revived bit, then
    // resets both, so the next judgement is false until they are set again. Judging it just to
    // look would lose the event.
    if (p == nullptr || !(p->mode == 7 && (p->flags & kCondRevived))) return 0;
    p->mode = 0;
    p->flags &= ~kCondRevived;
    return 1;
}

int CondPlayerStat(int, const uint8_t* r) {
    const int want = CondS16(r, 2);
    switch (CondByte(r, 1)) {
    // Each state is reduced to 0 or 1 before the comparison, so a wanted value of 2 or more can
    // never match. An unknown selector acts like a state that is off, and passes when 0 is wanted.
    case 0: return int((CondPlyr().flags & kCondCrawl) != 0) == want;
    case 1: return int(CondMode() == 3) == want;
    case 2: return int(CondMode() == 5) == want;
    case 3: return int(CondMode() == 10) == want;
    default: return want == 0;
    }
}

int CondMission(int, const uint8_t* r) {
    if (title_start_flg.start_mode != 2) return 0;
    const FINDER_MODE_WRK* w = GetFinderModeWrk();
    // Missions are numbered straight through the groups: number 3 of group 2 is 2 *
    // MISSION_GROUP_SIZE + 3. In start modes other than 2 the finder work is not read.
    return w->group * MISSION_GROUP_SIZE + w->number == CondS16(r, 2);
}
int CondCamParts(int, const uint8_t* r) { return GetLensWrk()->GetFunc(CondS16(r, 2)) != 0; }
int CondCamLens(int, const uint8_t* r) { return GetLensWrk()->IsEquip(CondS16(r, 2), 255) != 0; }
int CondUndeveloped(int, const uint8_t*) { return DevelopFilmIsRemain() != 0; }
int CondMissionCounter(int, const uint8_t* r) {
    // Elapsed frames are turned into seconds before the test: 900 at 30 frames per second gives
    // 30, which satisfies a record value of 30 or less.
    return GetFinderModeWrk()->elapsed / MissionFps() >= CondU16(r, 2);
}

#define EV_COND_ROW(code, func, format, length, name) {code, func, format, length, nullptr, name}

}  // namespace

// Rows must stay in code order, because lookups use the code as the index and never search. Each
// digit of the format is the byte width of one field, and the length is the full record size with
// padding: "1124" fills 8 bytes, "21" fills 3 of 4. EV_OR has no handler, so EvCondCallJudge gives
// 0 for it.
EV_COND_WRK ev_cond_wrk[EV_COND_NUM] = {
    EV_COND_ROW(0, CondAreaIn, "1124", 8, "PLYR_AREAIN"),
    EV_COND_ROW(1, CondAreaIn, "1124", 8, "PLYR_AREAIN_DEF"),
    EV_COND_ROW(2, CondAreaOut, "1124", 8, "PLYR_AREAOUT"),
    EV_COND_ROW(3, CondAreaOut, "1124", 8, "PLYR_AREAOUT_DEF"),
    EV_COND_ROW(4, CondRoomIn, "22", 4, "PLYR_ROOMIN"),
    EV_COND_ROW(5, CondRoomOut, "22", 4, "PLYR_ROOMOUT"),
    EV_COND_ROW(6, CondPlyrRot, "222", 8, "PLYR_ROT"),
    EV_COND_ROW(7, CondIntoSight, "2222", 8, "PLYR_INTO_SIGHT"),
    EV_COND_ROW(8, CondEvCntExec, "1124", 8, "EV_CNT_EXEC"),
    EV_COND_ROW(9, CondResearchStat, "1124", 8, "GET_RESEARCH_STAT"),
    EV_COND_ROW(10, CondSaveIsOk, nullptr, 4, "SAVE_IS_OK"),
    EV_COND_ROW(11, CondWorkCheck, "112", 4, "EV_WORK_CHECK"),
    EV_COND_ROW(12, CondPhotoIsDev, nullptr, 4, "PHOTO_IS_DEV"),
    EV_COND_ROW(13, CondDoorStat, "1124", 8, "DOOR_STAT_CHECK"),
    EV_COND_ROW(14, CondGhostExist, "112", 4, "GHOST_EXIST"),
    EV_COND_ROW(15, CondGhostLost, "112", 4, "GHOST_LOST"),
    EV_COND_ROW(16, CondGhostRelease, "1122", 8, "GHOST_RELEASE_TYPE"),
    EV_COND_ROW(17, CondPlyrIsSelect, "112", 4, "PLYR_IS_SELECT"),
    EV_COND_ROW(18, CondDreamPlayer, "112", 4, "GET_DREAM_PLAYER"),
    EV_COND_ROW(19, CondAlways, "1124", 8, "NPC_AREAOUT"),
    EV_COND_ROW(20, CondAlways, "1124", 8, "NPC_AREAOUT_DEF"),
    EV_COND_ROW(21, CondNpcSight, "1122", 8, "NPC_INTO_PLYR_SIGHT"),
    EV_COND_ROW(22, CondNpcDistance, "11114", 8, "NPC_DISTANCE"),
    EV_COND_ROW(23, CondPushPad, "22", 4, "PUSH_PAD"),
    EV_COND_ROW(24, CondAlways, nullptr, 4, "PLYR_ITEM_USE"),
    EV_COND_ROW(25, CondItemHave, "1111", 4, "PLYR_ITEM_HAVE"),
    EV_COND_ROW(26, CondEvState, "112", 4, "EV_STATE"),
    EV_COND_ROW(27, CondEvNotState, "112", 4, "EV_NOT_STATE"),
    EV_COND_ROW(28, CondRandom, "112", 4, "EV_RANDOM"),
    EV_COND_ROW(29, CondPhotoObj, "1124", 8, "PHOTO_OBJ"),
    EV_COND_ROW(30, CondNotPhotoObj, "1124", 8, "NOT_PHOTO_OBJ"),
    EV_COND_ROW(31, CondFinderMode, "21", 4, "FINDER_MODE"),
    EV_COND_ROW(32, CondObjIntoFinder, "1124", 8, "OBJ_INTO_FINDER"),
    EV_COND_ROW(33, CondObjIntoPlyrSight, "1124", 8, "OBJ_INTO_PLYR_SIGHT"),
    EV_COND_ROW(34, CondBattleEnd, nullptr, 4, "BATTLE_END"),
    EV_COND_ROW(35, CondBattleMode, nullptr, 4, "BATTLE_MODE"),
    EV_COND_ROW(36, CondNever, nullptr, 4, "CHAPTER_LOAD_WAIT"),
    EV_COND_ROW(37, CondNever, nullptr, 4, "EV_FAILURE"),
    EV_COND_ROW(38, CondSetPriority, "11", 4, "SET_EV_PRIORITY"),
    EV_COND_ROW(39, CondPuzzle, "1111", 4, "PUZZLE_SUCCESS"),
    EV_COND_ROW(40, CondNowChapter, "1111", 4, "EV_NOW_CHAPTER"),
    EV_COND_ROW(41, CondNotNowChapter, "1111", 4, "EV_NOT_NOW_CHAPTER"),
    EV_COND_ROW(42, CondNotHaveItem, "21", 4, "EV_NOT_HAVE_ITEM"),
    EV_COND_ROW(43, CondDifficulty, "21", 4, "CHECK_GAME_DIFFICULTY"),
    EV_COND_ROW(44, CondAboveClear, "22", 4, "ABOVE_CLEAR_NUM"),
    EV_COND_ROW(45, CondFollowClear, "22", 4, "FOLLOW_CLEAR_NUM"),
    EV_COND_ROW(46, CondNever, nullptr, 4, "NOW_SYNCHRO_MODE"),
    EV_COND_ROW(47, CondAlways, nullptr, 4, "NOT_NOW_SYNCHRO_MODE"),
    EV_COND_ROW(48, nullptr, nullptr, 4, "EV_OR"),
    EV_COND_ROW(49, CondGameWorld, "11", 4, "CHECK_GAME_WORLD"),
    EV_COND_ROW(50, CondHideStatus, "11", 4, "GET_HIDE_STATUS_"),
    EV_COND_ROW(51, CondDevelopStatus, "112", 4, "GET_DEVELOP_STATUS_"),
    EV_COND_ROW(52, CondSelectChoice, "11", 4, "SELECT_CHOICE"),
    EV_COND_ROW(53, CondPeepingEnd, nullptr, 4, "PEEPING_END"),
    EV_COND_ROW(54, CondTelStatus, "12", 4, "TEL_STATUS"),
    EV_COND_ROW(55, CondTelTalkEnd, nullptr, 4, "TEL_TALK_END"),
    EV_COND_ROW(56, CondTapeCheck, "12", 4, "TAPE_CHECK"),
    EV_COND_ROW(57, CondTapeNotHave, nullptr, 4, "TAPE_NOT_HAVE"),
    EV_COND_ROW(58, CondCineMenuEnd, nullptr, 4, "CINE_MENU_END"),
    EV_COND_ROW(59, CondCineFilmEnd, nullptr, 4, "CINE_FILM_END"),
    EV_COND_ROW(60, CondCineFlag, "12", 4, "CINE_FLAG_CHECK"),
    EV_COND_ROW(61, CondCineNotHave, nullptr, 4, "CINE_FILM_NOT_HAVE"),
    EV_COND_ROW(62, CondStreamReady, "112", 4, "EV_STREAM_ISREADY"),
    EV_COND_ROW(63, CondPhotoState, "112", 4, "PHOTO_STATE_"),
    EV_COND_ROW(64, CondDayFlag, "11", 4, "CHECK_DAY_FLAG"),
    EV_COND_ROW(65, CondSpGameover, nullptr, 4, "SP_GAMEOVER_"),
    EV_COND_ROW(66, CondPlayerStat, "112", 4, "PLAYER_STAT_CHECK"),
    EV_COND_ROW(67, CondMission, "22", 4, "CHECK_MISSION"),
    EV_COND_ROW(68, CondCamParts, "22", 4, "GET_CAM_PARTS_EQUIP"),
    EV_COND_ROW(69, CondCamLens, "22", 4, "GET_CAM_LENS_EQUIP"),
    EV_COND_ROW(70, CondUndeveloped, nullptr, 4, "REMAIN_UNDEVELOP_FILMS"),
    EV_COND_ROW(71, CondMissionCounter, "112", 4, "MISSION_COUNTER_IS_MORE"),
};

// There is no range check here, so the code must lie between 0 and EV_COND_NUM - 1. The pointer
// leads into the live table, and writes through it change the condition for everyone.
EV_COND_WRK* GetEvCondWrk(int code) { return &ev_cond_wrk[code]; }

// An unknown code still gets the smallest record length, 4, so that a caller stepping through
// records by this size moves forward.
int EvCondGetSize(uint8_t code) { return code < EV_COND_NUM ? ev_cond_wrk[code].length : 4; }

// The record pointer must be at the start of the record, since handlers read by fixed offsets and
// check no length. A code outside the table counts as a condition that is not met.
int EvCondCallJudge(uint8_t code, int event, const uint8_t* record) {
    if (code >= EV_COND_NUM || ev_cond_wrk[code].func == nullptr) return 0;
    return ev_cond_wrk[code].func(event, record);
}

// Blends the sight angle and range by horizontal distance and leaves the final test to
// OutSightChk, whose 0 means in sight. max_dist must be above zero because it is a divisor.
int EvPosIntoSight(const float* point, const float* eye, float yaw, float max_dist, float far_angle, float near_range,
                   float near_angle) {
    const float dx = point[0] - eye[0];
    const float dz = point[2] - eye[2];
    const float h = std::sqrt(dx * dx + dz * dz);
    if (h > max_dist) return 0;
    // With the values from CondIntoSight, a point 20 away gives t = 0.5, an angle of 2 * pi / 3
    // and a range of 22. At distance 0 the near values apply, at 40 the far ones.
    const float t = h / max_dist;
    const float angle = near_angle + t * (far_angle - near_angle);
    const float range = near_range + t * (max_dist - near_range);
    return OutSightChk(point, eye, yaw, angle, range) == 0;
}

int GetObjectPos(float* out, int kind, int id) {
    // Cleared before anything else, so a kind that is not handled leaves zeros in out along with
    // the 0 result.
    std::memset(out, 0, 4 * sizeof(float));
    if (kind >= 0 && kind <= 2) {
        // State 0 means there is no position to read, so it is tested before EneGetPos is called.
        if (EneGetState(uint8_t(kind), short(id)) == 0) return 0;
        EneGetPos(out, uint8_t(kind), short(id));
        return 1;
    }
    if (kind == kCondKindPlayer) {
        // With no current character this copies the zeroed work, and the call still reports
        // success with the origin.
        std::memcpy(out, CondPlyr().pos, 4 * sizeof(float));
        return 1;
    }
    if (kind == kCondKindFurn || kind == kCondKindDoor) {
        char name[16];
        // Map objects are found by name, a letter and at least three digits: furniture 7 is "f007"
        // and door 12 is "d012". The longest int still fits in the 16 bytes.
        std::snprintf(name, sizeof name, kind == kCondKindFurn ? "f%03d" : "d%03d", id);
        // Only the player's current room is searched. MapObjPutCheck answers 0 when the object is
        // there, so its result is turned round.
        return MapObjPutCheck(out, MapAreaNoGet(), name) == 0;
    }
    return 0;
}
