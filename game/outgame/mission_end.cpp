// The mission's end and result screens.
#include "game/outgame/mission_end.h"

#include <algorithm>

#include "game/2d/BpCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/fade.h"
#include "game/2d/layout_hook.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ingame.h"
#include "game/outgame/album.h"
#include "game/outgame/mission.h"
#include "game/outgame/mission_scr_internal.h"
#include "game/outgame/mission_shelt.h"
#include "game/outgame/option.h"
#include "game/outgame/option_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_menu_mouse.h"

int mission_end_notice = 3;
int mission_end_result_shown = 0;

namespace {

enum : int16_t {
    kMePhaseAfterMission = 11,
    kMePhaseEnd = 50,
    kMePhaseResult = 77,
};

constexpr int kMeNoticeNone = 3;
constexpr int kMeNoticeFile = 4740, kMeClearFile = 4745, kMeFailedFile = 4750;
constexpr int kMeClearMusic = 4023, kMeFailedMusic = 4025;
constexpr int kMeFadePattern = 10;
constexpr unsigned kMeSkipAll = 255;
constexpr int kMeLabelMessage = 21, kMeUnitFirst = 34, kMeNoticePlayed = 35, kMeNoticeBest = 36;
// Clear screen: the result type's items, the rank items of ranks 0..5, the
// group items and the mark that a group is about to open.
constexpr int kMeTypeItems[] = {1048, 1049, 1050, 1051, 1056, 1057};
// Indexed by rank, because the item numbers don't follow rank order: rank 5 is item 1024, rank 1
// is 1022 and rank 0 is 1023.
constexpr int kMeRankItems[MISSION_RANK_BEST + 1] = {1023, 1022, 1027, 1026, 1025, 1024};
constexpr int kMeGroupItemFirst = 1005;
constexpr int kMeGroupOpening = 1035;

int mission_end_counter = 0;
int mission_result_music = -1;  // the preload's handle, -1 refused
int mission_result_file = -1;   // the screen the result phase shows

const FINDER_MODE_WRK* MeRun() { return GetFinderModeWrk(); }
int MeLanguage() { return GetSysWrk()->GetLanguage(); }
int MeHandle(int file) { return BpCtlGetHandleByFileNo(file); }
int MeSecond() { return MissionScrSecond(); }

// An item the layout lacks is passed over, so callers can switch ids without checking them first.
void MeShow(int handle, int id, bool on) {
    if (B2D_ITEM* it = B2dCtlFindItem(handle, id)) B2dSprSetDisp(it, on ? 1 : 0);
}

// The texts of the clear, failed and notice screens.
enum MeEndText {
    kMeTextTime,
    kMeTextBestShot,
    kMeTextScore,
    kMeTextLabel,
    kMeTextUnit,
    kMeTextValue,
    kMeTextBattle,
    kMeTextNotice,
};

template <int Base, int What>
int MeEndHook(const B2D_HOOK_ARGS* args) {
    int32_t pos[2];
    int align = 0;
    // Without a position nothing is printed and the draw state is left alone. The file number must
    // be that of the layout the hook list was set on, which is why Base is part of the template.
    if (!MissionScrHookPos(args, Base + MeLanguage(), pos, &align)) return 0;
    const FINDER_MODE_WRK* run = MeRun();
    const FINDER_BANK_ENTRY* def = run->GetDef();
    // A run without a definition takes a type that none of the cases below accept, so the
    // type-dependent texts stay empty instead of reading a null pointer.
    const uint32_t type = def ? def->type : MISSION_UNUSED;
    const int alpha = HookArgAlpha(args);
    SetCurColorPacked(HookArgColour(args));
    switch (What) {
    case kMeTextTime: MissionTimeDisp(run->elapsed, pos[0], pos[1], alpha); break;
    case kMeTextBestShot: MissionScrNumber(run->best_shot, 6, pos, alpha); break;
    case kMeTextScore: MissionScrNumber(run->score, 6, pos, alpha); break;
    case kMeTextLabel: MissionScrPrint(MISSION_SCR_TEXT, kMeLabelMessage, pos, alpha, align); break;
    case kMeTextUnit:
        // The unit message is the base plus the type: kills (3) print 37, shots (4) 38 and level
        // (5) 39. Messages 35 and 36 lie in the gap and belong to the notices, so the lower types
        // must not get through.
        if (type >= MISSION_KILLS && type <= MISSION_LEVEL)
            MissionScrPrint(MISSION_SCR_TEXT, kMeUnitFirst + int(type), pos, alpha, align);
        break;
    case kMeTextValue:
        if (type >= MISSION_KILLS && type <= MISSION_LEVEL) MissionScrNumber(run->GetValue(), 6, pos, alpha);
        break;
    case kMeTextBattle:
        if (type == MISSION_BATTLE_TIME) MissionTimeDisp(run->battle_time, pos[0], pos[1], alpha);
        break;
    default:
        if (mission_end_notice == 1 || mission_end_notice == 0)
            MissionScrPrint(MISSION_SCR_TEXT, mission_end_notice == 1 ? kMeNoticeBest : kMeNoticePlayed, pos, alpha, align);
        break;
    }
    SetDefaultGsDrawState();
    return 1;
}

// Item ids belong to one layout: 1020 is the notice text here but a label in the failed screen.
// Each list therefore has to be set on its own file's handle, and each ends with a null entry.
const B2D_HOOK_REC mission_notice_hooks[] = {
    {MeEndHook<kMeNoticeFile, kMeTextNotice>, 0, 1020, nullptr},
    {nullptr, 0, 0, nullptr},
};

const B2D_HOOK_REC mission_clear_hooks[] = {
    {MeEndHook<kMeClearFile, kMeTextTime>, 0, 1041, nullptr},
    {MeEndHook<kMeClearFile, kMeTextBestShot>, 0, 1042, nullptr},
    {MeEndHook<kMeClearFile, kMeTextScore>, 0, 1043, nullptr},
    {MeEndHook<kMeClearFile, kMeTextLabel>, 0, 1044, nullptr},
    {MeEndHook<kMeClearFile, kMeTextLabel>, 0, 1045, nullptr},
    {MeEndHook<kMeClearFile, kMeTextUnit>, 0, 1053, nullptr},
    {MeEndHook<kMeClearFile, kMeTextValue>, 0, 1054, nullptr},
    {MeEndHook<kMeClearFile, kMeTextBattle>, 0, 1055, nullptr},
    {nullptr, 0, 0, nullptr},
};

const B2D_HOOK_REC mission_failed_hooks[] = {
    {MeEndHook<kMeFailedFile, kMeTextTime>, 0, 1016, nullptr},
    {MeEndHook<kMeFailedFile, kMeTextBestShot>, 0, 1017, nullptr},
    {MeEndHook<kMeFailedFile, kMeTextScore>, 0, 1018, nullptr},
    {MeEndHook<kMeFailedFile, kMeTextLabel>, 0, 1019, nullptr},
    {MeEndHook<kMeFailedFile, kMeTextLabel>, 0, 1020, nullptr},
    {nullptr, 0, 0, nullptr},
};

bool MeLayoutsReady() {
    // All three layouts are waited for, because one mission end can pass through several of them
    // before end_Story_Mission_End releases the set.
    for (int base : {kMeNoticeFile, kMeClearFile, kMeFailedFile})
        if (BpCtlIsLoading(MeHandle(base + MeLanguage()))) return false;
    return true;
}

// The items of the screen shown now follow the run.
void MeUpdateScreen() {
    const int file = MissionEndScreenFile();
    const int handle = MeHandle(file);
    if (handle < 0) return;
    if (file == kMeNoticeFile + MeLanguage()) {
        MeShow(handle, 1019, mission_end_notice == 1);
        MeShow(handle, 1018, mission_end_notice == 0);
        return;
    }
    if (file != kMeClearFile + MeLanguage()) return;
    const FINDER_MODE_WRK* run = MeRun();
    const FINDER_BANK_ENTRY* def = run->GetDef();
    // Everything type-dependent is hidden first, so only the running type's items remain. Best
    // shot, score and time missions show none of them.
    for (int id : kMeTypeItems) MeShow(handle, id, false);
    switch (def ? def->type : MISSION_UNUSED) {
    case MISSION_KILLS:
        for (int id : {1051, 1056, 1057}) MeShow(handle, id, true);
        break;
    case MISSION_SHOTS: MeShow(handle, 1049, true); break;
    case MISSION_LEVEL: MeShow(handle, 1050, true); break;
    case MISSION_BATTLE_TIME: MeShow(handle, 1048, true); break;
    default: break;
    }
    const int rank = run->GetRank();
    // At most one rank item is lit; a rank outside 0 to 5, such as 7 for no result, leaves them
    // all dark.
    for (int r = 0; r <= MISSION_RANK_BEST; ++r) MeShow(handle, kMeRankItems[r], r == rank);
    // True only between the group's last mission being played and its flag being set, so the
    // opening marks appear on that one clear screen and not on later runs in the same group.
    const bool opening = run->group >= 0 && run->group < MISSION_GROUP_NUM && !MissionGroupGetOpen(run->group) &&
                         MissionGroupIsAllPlayed(run->group);
    for (int g = 0; g < MISSION_GROUP_NUM; ++g) MeShow(handle, kMeGroupItemFirst + g, opening && g == run->group);
    MeShow(handle, kMeGroupOpening, opening);
}

int MeFadeItem(int file) {
    if (file == kMeClearFile + MeLanguage()) return 1034;
    if (file == kMeNoticeFile + MeLanguage()) return 1015;
    return 1014;
}

}  // namespace

int MissionEndPendingNotice() {
    // The best-rank notice goes first. If both are due, marking 1 as shown makes the next call
    // return 0, and marking that one leaves 3, so each gets a pass of its own.
    if (!MissionCompleteIsShown(1) && MissionIsComplete(1)) return 1;
    if (!MissionCompleteIsShown(0) && MissionIsComplete(0)) return 0;
    return kMeNoticeNone;
}

int MissionEndScreenFile() {
    // A cleared run is shown ahead of any waiting notice. Once mission_end_result_shown is set,
    // the same call moves on to the notice.
    if (!mission_end_result_shown && MeRun()->success) return kMeClearFile + MeLanguage();
    return (mission_end_notice == kMeNoticeNone ? kMeFailedFile : kMeNoticeFile) + MeLanguage();
}

// Phase 50: the run recorded, the game's sounds faded out, the screens
// loaded.
int init_Story_Mission_End() {
    GPHASE_NODE* node = GPhaseLeaf();
    const int second = MeSecond();
    if (node->step == 0) {
        StreamAutoSetPlayNum(0, second);
        // The run must be recorded before the notice is worked out, since that reads the records;
        // otherwise the mission that completes the set would not count.
        GetFinderModeWrk()->RecordResult();
        mission_end_notice = MissionEndPendingNotice();
        mission_end_result_shown = 0;
        for (int base : {kMeNoticeFile, kMeClearFile, kMeFailedFile}) BpCtlLoadReq(base + MeLanguage(), nullptr);
        mission_end_counter = 0;
        node->step = 1;
    }
    // The counter stops at one second of frames, so the volume below reaches 0 and stays there
    // while layouts or streams are still awaited. At 30 frames a second, count 15 gives half the
    // option's volume.
    mission_end_counter = std::min(mission_end_counter + 1, second);
    SndSetVolume(0, OptionGetSndVolume0() * (second - mission_end_counter) / second);
    if (!MeLayoutsReady() || mission_end_counter < second || !StreamAutoIsAllStop()) return 0;
    B2dSetHookList(MeHandle(kMeNoticeFile + MeLanguage()), mission_notice_hooks);
    B2dSetHookList(MeHandle(kMeClearFile + MeLanguage()), mission_clear_hooks);
    B2dSetHookList(MeHandle(kMeFailedFile + MeLanguage()), mission_failed_hooks);
    StreamAutoAllStop();
    StreamAutoSetPlayNum(2, 0);
    return 1;
}

int one_Story_Mission_End() {
    GetGPhaseCtrl()->SetNext(kMePhaseResult, 0);
    return 1;
}

void after_Story_Mission_End() {
    MeUpdateScreen();
    IngameMain(kMeSkipAll);
    IngameDrawSub(0);
    GetCmnFadeLayer()->Update();
}

int end_Story_Mission_End() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // A cleared run fades over one second, a failed one in a single frame.
        FadeOutReq(0, 0, 0, MeRun()->success ? uint32_t(MeSecond()) : 1u);
        node->step = 1;
        return 0;
    }
    // The layouts are released only after the fade has finished, so they don't vanish from a
    // visible screen.
    if (GetFadeState() != 1) return 0;
    for (int base : {kMeNoticeFile, kMeClearFile, kMeFailedFile}) BpCtlRelease(MeHandle(base + MeLanguage()));
    // Phase 50's init brought this volume down to 0; the player's setting has to be put back
    // before leaving.
    SndSetVolume(0, OptionGetSndVolume0());
    CExtraMissionShelt::CarryStore();
    return 1;
}

// Phase 77: one screen with its music; decide ends it.
int init_Story_Mission_Result() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // The file is chosen once and kept for the whole phase, because end_Story_Mission_Result
        // changes the state that MissionEndScreenFile answers from. Notices share the clear
        // screen's music; only the failed screen has its own.
        mission_result_file = MissionEndScreenFile();
        const bool failed = mission_result_file == kMeFailedFile + MeLanguage();
        mission_result_music = SndBgmPreload(failed ? kMeFailedMusic : kMeClearMusic, 100, 4096, 0, nullptr, 0, 0);
        node->step = 1;
        return 0;
    }
    const int handle = MeHandle(mission_result_file);
    if (node->step == 1) {
        // Music that cannot come (its file absent, its stream refused) does
        // not hold the screen.
        if (mission_result_music >= 0 && SndBgmPreloadState(0) == SND_PRELOADING) return 0;
        // The animation waits for the preload so that picture and music start together.
        BpPlayLabel(handle, "in");
        if (mission_result_music >= 0) SndBgmStartPreloaded(0);
        CmnFadeLayerShowItem(kMeFadePattern, handle, MeFadeItem(mission_result_file));
        node->step = 2;
        return 0;
    }
    return BpCtlIsLoadEnd(mission_result_file) ? 1 : 0;
}

int one_Story_Mission_Result() {
    Vantor_MenuMouseConfirm();
    if (!CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), int(SND_SE_DECIDE), 0)) return 0;
    // A notice is marked only on a pass after the run's own screen. On the first pass a notice may
    // already be waiting behind the clear screen, and marking it then would lose it unseen.
    if (mission_end_result_shown && mission_end_notice != kMeNoticeNone) MissionCompleteSetShown(mission_end_notice);
    if (MissionEndPendingNotice() != kMeNoticeNone) {
        // Phase 50 asks for phase 77 again, which gives the next notice its pass.
        GetGPhaseCtrl()->SetNext(kMePhaseEnd, 0);
    } else {
        GetGPhaseCtrl()->SetNext(kMePhaseAfterMission, 0);
        AlbumSetIngame(1, 0);
    }
    return 1;
}

int end_Story_Mission_Result() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        BpPlayLabel(MeHandle(mission_result_file), "out");
        node->step = 1;
        return 0;
    }
    if (!BpCtlIsLoadEnd(mission_result_file)) return 0;
    CmnFadeLayerTermItem();
    const FINDER_MODE_WRK* run = MeRun();
    // The group's flag is set only after the out animation, because MeUpdateScreen shows the
    // opening marks while it is clear. Setting it on decide would let them disappear from a screen
    // still in view.
    if (!mission_end_result_shown && run->group >= 0 && run->group < MISSION_GROUP_NUM &&
        MissionGroupIsAllPlayed(run->group))
        MissionGroupSetOpen(run->group);
    // Worked out again because decide may just have marked a notice as shown; the next pass picks
    // its screen from this value and the flag below.
    mission_end_notice = MissionEndPendingNotice();
    mission_end_result_shown = 1;
    SndBgmStop(MeSecond(), 0);
    return 1;
}
