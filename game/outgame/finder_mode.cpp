// The running mission: timers, counters, readout, rank and result.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "game/2d/layout_hook.h"
#include "game/2d/message.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/mission.h"
#include "game/player/player.h"
#include "game/system/gphase.h"

namespace {

constexpr int kCounterMax = 999;
constexpr int kScoreMax = 999999;
constexpr int kTimeCapSeconds = 9 * 3600 + 59 * 60 + 59;
constexpr int kMissionMode = 2;
// Phases during which the readout hides: mission start, end and result.
constexpr int kHidePhases[] = {31, 50, 77};
constexpr uint8_t kReadoutColour[3] = {146, 153, 147};
constexpr int kValueX = 563, kValueY = 24, kLimitY = 47;
constexpr int kCentreX = 540, kDigitStep = 14, kTimeShift = 86;
constexpr int kUnitGroup = 100;
constexpr int kTimeSepGroup = 105, kTimeSepNumber = 11;

// The cap in frames. At 30 frames per second, 9:59:59 is 35999 * 30 = 1079970.
int TimeCap() { return kTimeCapSeconds * MissionFps(); }

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// GetRank and Compare both take their direction from here, so a new type for which less is better
// has to be added here to be ranked and recorded correctly.
bool LowerIsBetter(uint32_t type) {
    return type == MISSION_TIME || type == MISSION_SHOTS || type == MISSION_BATTLE_TIME;
}

int UnitMessage(uint32_t type) {
    switch (type) {
    case MISSION_BEST_SHOT:
    case MISSION_SCORE: return 21;
    case MISSION_KILLS: return 37;
    case MISSION_SHOTS: return 38;
    case MISSION_LEVEL: return 39;
    default: return -1;
    }
}

// A missing player or phase leaf does not hide the readout by itself.
bool ReadoutHides() {
    const PLYR_WRK* plyr = PlyrGetCurWrk();
    if (plyr && ((plyr->flags & PLYR_FLG_ROOT_HOLD) || plyr->mode == PLYR_MODE_DEATH)) return true;
    const GPHASE_NODE* leaf = GPhaseLeaf();
    if (leaf == nullptr) return false;
    return std::find(std::begin(kHidePhases), std::end(kHidePhases), leaf->phase) != std::end(kHidePhases);
}

// Zero and negative values count as one digit; 250 counts as three.
int Digits(int value) {
    int n = 1;
    for (int v = value; v >= 10; v /= 10) ++n;
    return n;
}

void DrawNumberWithUnit(int value, uint32_t type, int y, int alpha) {
    const int digits = Digits(std::max(value, 0));
    const uint8_t* unit = GetMsgDataAddr(kUnitGroup, UnitMessage(type));
    const int unit_w = unit ? MsgGetLineWidth(unit, nullptr) : 0;
    // Centres number and unit together. For 250 with a unit 40 wide, the width is 3 * 14 + 40 =
    // 82, so the number starts at 540 - 41 = 499 and the unit at 541.
    const int x = kCentreX - (digits * kDigitStep + unit_w) / 2;
    PrintNumber_N(std::max(value, 0), digits, x, y, MSG_COLOUR_CURRENT, alpha, 0, 1, 0);
    if (unit) MsgPrintData(unit, x + digits * kDigitStep, y, MSG_COLOUR_CURRENT, alpha, 0, 0, 0, 0);
}

}  // namespace

// The caller's x matters for time values alone, which start 86 to its left; other values are
// centred on kCentreX. A type past MISSION_BATTLE_TIME that is not a time draws nothing.
void MissionValueDisp(int value, uint32_t type, int x, int y, int alpha) {
    if (MissionIsTimeType(type)) MissionTimeDisp(value, x - kTimeShift, y, alpha);
    else if (type <= MISSION_BATTLE_TIME) DrawNumberWithUnit(value, type, y, alpha);
}

// Takes frames, and a negative count shows as zero. The two-digit fields start 42 apart, and each
// separator sits 28 after the start of the field before it.
void MissionTimeDisp(int frames, int x, int y, int alpha) {
    int hms[3];
    PlayTimeToHms(hms, uint32_t(std::max(frames, 0)));
    const int xs[3] = {x, x + 42, x + 84};
    for (int i = 0; i < 3; ++i) PrintNumber_N(hms[i], 2, xs[i], y, MSG_COLOUR_CURRENT, alpha, 0, 1, 1);
    MsgPrintAt(kTimeSepGroup, kTimeSepNumber, x + 28, y, alpha, 0, 0, 0, 0);
    MsgPrintAt(kTimeSepGroup, kTimeSepNumber, x + 70, y, alpha, 0, 0, 0, 0);
}

FINDER_MODE_WRK* GetFinderModeWrk() {
    static FINDER_MODE_WRK wrk{};
    return &wrk;
}

// A null record selects the shared one. Everything is wiped, so success is unset, and stop = 1
// keeps Main from counting until it is cleared. The full fade value starts the readout hidden.
void FinderModeWrkStart(FINDER_MODE_WRK* record, int group, int number) {
    FINDER_MODE_WRK* w = record ? record : GetFinderModeWrk();
    *w = FINDER_MODE_WRK{};
    w->group = group;
    w->number = number;
    w->stop = 1;
    w->fade = 2 * MissionFps();
    title_start_flg.start_mode = kMissionMode;
}

const FINDER_BANK_ENTRY* FINDER_MODE_WRK::GetDef() const { return MissionGetDef(group, number); }

MISSION_RECORD* FINDER_MODE_WRK::GetRecord() const { return MissionGetRecord(group, number); }

// Battle time advances only on frames where elapsed does too, so stop freezes both clocks
// together.
void FINDER_MODE_WRK::Main() {
    if (stop) return;
    elapsed = std::min(elapsed + 1, TimeCap());
    if (PlyrGet348() == 2) battle_time = std::min(battle_time + 1, TimeCap());
}

void FINDER_MODE_WRK::AddScore(int points) {
    // The sum is made in 64 bits, so large points cannot overflow before the clamp to 0..999999.
    score = int(std::clamp<int64_t>(int64_t(score) + points, 0, kScoreMax));
    if (points > best_shot) best_shot = points;
    // Each call counts as one shot, whatever its points.
    shots = Clamp(shots + 1, 0, kCounterMax);
    // Hides the readout after a shot. Draw must bring fade down from two seconds to below one
    // before it shows again.
    fade = 2 * MissionFps();
}

void FINDER_MODE_WRK::AddKill() { kills = Clamp(kills + 1, 0, kCounterMax); }

void FINDER_MODE_WRK::SetMaxLevel(int level) {
    if (level > max_level) max_level = Clamp(level, 0, kCounterMax);
}

int FINDER_MODE_WRK::GetValue() const {
    const FINDER_BANK_ENTRY* def = GetDef();
    if (def == nullptr) return 0;
    const int fps = MissionFps();
    switch (def->type) {
    case MISSION_BEST_SHOT: return best_shot;
    case MISSION_SCORE: return score;
    // Drops the part of a second: at 30 frames per second, 100 frames become 90. Ranking, records
    // and the readout all use this rounded value.
    case MISSION_TIME: return elapsed / fps * fps;
    case MISSION_KILLS: return kills;
    case MISSION_SHOTS: return shots;
    case MISSION_LEVEL: return max_level;
    case MISSION_BATTLE_TIME: return battle_time / fps * fps;
    default: return 0;
    }
}

// Thresholds run from the best rank downwards. When more is better, 600 against 1000 and then 500
// fails the first and meets the second, giving MISSION_RANK_BEST - 1. A threshold of -1 accepts
// any value, and meeting none gives 0.
int FINDER_MODE_WRK::GetRank() const {
    const FINDER_BANK_ENTRY* def = GetDef();
    if (!success || def == nullptr) return MISSION_RANK_NONE;
    const int value = GetValue();
    const bool lower = LowerIsBetter(def->type);
    for (int i = 0; i < MISSION_THRESHOLD_NUM; ++i) {
        const int t = def->threshold[i];
        if (t == -1 || (lower ? value <= t : value >= t)) return MISSION_RANK_BEST - i;
    }
    return 0;
}

void FINDER_MODE_WRK::RecordResult() {
    const FINDER_BANK_ENTRY* def = GetDef();
    MISSION_RECORD* rec = GetRecord();
    if (!success || def == nullptr || rec == nullptr) return;
    const int rank = GetRank();
    const int value = GetValue();
    // Rank and value are kept apart, each at its own best. The empty rank is tested by name so
    // that a first result is stored however low it is.
    if (rec->rank == MISSION_RANK_NONE || rec->rank < rank) rec->rank = rank;
    if (Compare(value, rec->value, def->type) == 0) rec->value = value;
}

// A negative limit means none. Both sides are cut to whole seconds, so at 30 frames per second a
// limit of 1810 frames runs out at 1800, just when the countdown in Draw reaches zero.
int FINDER_MODE_WRK::IsTimeUp() const {
    const FINDER_BANK_ENTRY* def = GetDef();
    if (def == nullptr || def->time_limit < 0) return 0;
    const int fps = MissionFps();
    return elapsed / fps >= def->time_limit / fps ? 1 : 0;
}

// Returns 0 when a is better, 1 when equal and 2 when b is better; -1 stands for no value. If both
// are -1 the answer is 2, so RecordResult stores nothing.
int FINDER_MODE_WRK::Compare(int a, int b, uint32_t type) {
    if (a == -1) return 2;
    if (b == -1) return 0;
    if (a == b) return 1;
    const bool a_better = LowerIsBetter(type) ? a < b : a > b;
    return a_better ? 0 : 2;
}

void FINDER_MODE_WRK::Draw() {
    const int fps = MissionFps();
    // fade moves one step per call, so Draw has to run each frame even while nothing is shown. The
    // upper half of its range is pure delay.
    fade = Clamp(fade + (ReadoutHides() ? 1 : -1), 0, 2 * fps);
    const FINDER_BANK_ENTRY* def = GetDef();
    if (fade >= fps || def == nullptr) return;
    // At 30 frames per second, a fade of 15 gives 128 - 64 = 64, half of the full 128.
    const int alpha = 128 - 128 * fade / fps;
    SetCurColorRGB(kReadoutColour[0], kReadoutColour[1], kReadoutColour[2]);
    MissionValueDisp(GetValue(), def->type, kValueX, kValueY, alpha);
    if (def->time_limit >= 0) {
        const int left = std::max(def->time_limit / fps - elapsed / fps, 0);
        MissionTimeDisp(left * fps, kValueX - kTimeShift, kLimitY, alpha);
    }
}
