// The game clear: its values, the sequence and the results' hooks.
#include "game/outgame/GameClear.h"

#include <cstring>

#include "game/2d/B2dBase.h"
#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/common/play_time.h"
#include "game/common/step_seq.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/soul_list.h"
#include "game/ingame/story_movie.h"
#include "game/map/map_bgm.h"
#include "game/outgame/album.h"
#include "game/outgame/finder.h"
#include "game/outgame/outgame_bg.h"
#include "game/outgame/save_info_disp.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

namespace {

constexpr int kGcClearPhase = 42;

int32_t game_clear_mode = 0;
int32_t game_clear_ending = 0;
// Set when the ending movie is requested. Run takes it as a reason to return 1 although the
// sequence has not finished, and clears it.
int32_t game_clear_movie_req = 0;
int32_t game_clear_kept_finder[2] = {};
int32_t game_clear_coll_num = 0;
int32_t game_clear_coll_max = 0;

}  // namespace

void GameClearSetMode(int mode, int ending) {
    game_clear_mode = mode;
    game_clear_ending = ending;
}
int GameClearGetMode() { return game_clear_mode; }
int GameClearGetEnding() { return game_clear_ending; }

void GameClearRequest() {
    GPhaseCtrlRequest(kGcClearPhase, 0);
    game_clear_movie_req = 0;
}

// A clear changes the finder's own flags, so the values from before it survive only in this copy.
// Calling this after the clear has counted would lose the difference.
void GameClearKeepFinderFlags() {
    game_clear_kept_finder[0] = GetFinderStateWrk()->ending0;
    game_clear_kept_finder[1] = GetFinderStateWrk()->ending1;
}
int GameClearGetKeptFinderFlag(unsigned i) { return game_clear_kept_finder[i & 1]; }

void GameClearCountCollection() {
    game_clear_coll_num = SoulListGetHaveNum();
    game_clear_coll_max = SoulListGetNum();
}
int GameClearGetCollNum() { return game_clear_coll_num; }
int GameClearGetCollMax() { return game_clear_coll_max; }
int GameClearIsMovieReq() { return game_clear_movie_req; }

// ---- The sequence ----------------------------------------------------------

namespace {

// The layouts of the languages follow one another from here: language 2 loads file 4664.
constexpr int kGcLayoutBase = 4662;
constexpr int kGcBackdrop = 2634;
constexpr int kGcMovieEnding0 = 21;
constexpr int kGcMovieEnding1 = 22;
constexpr uint32_t kGcMovieSkipMask = 0x800;
constexpr int kGcMoviePhase = 67;
constexpr int kGcEndPhase = 11;
constexpr int kGcMenuPhase = 43;
constexpr int kGcStreamBody = 4017;
constexpr int kGcStreamHeader = 4018;
constexpr int kGcStreamPriority = 11;
constexpr int kGcStreamVolume = 12800;
constexpr int kGcFadeItem = 1037;
constexpr int kGcFadePattern = 10;
constexpr int kGcTextGroup = 91;
constexpr int kGcLineFrames = 30;
constexpr int kGcLinePitch = 27;
constexpr int kGcFadeTop = 280;
constexpr int kGcFadeBottom = 300;

PLAY_TIME game_clear_time = {};
GAME_CLEAR_HIST game_clear_hist[2] = {};

CGameClear* GcOwner(STEP_SEQ* seq) { return static_cast<CGameClear*>(seq->owner); }

// A successful check also plays the decide sound, so callers test this last, once the screen is
// ready to act on the press.
bool GcDecided() {
    MenuMouseClickMask(int(pad_key[0] & 0xFFFF));
    return CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), int(SND_SE_DECIDE), 0) != 0;
}

// The range of rewards the first list shows: 0 to 5 when any of them is
// shown, else 6 to 9.
void GcFirstRange(int* first, int* last) {
    // With reward 7 alone open, the first list shows 6 to 9 and there is no second list. With 2
    // and 7 open, the first list takes 0 to 5 and the second takes 6 to 9.
    const bool early = ClearRewardAny(0, 5) != 0;
    *first = early ? 0 : 6;
    *last = early ? 5 : 9;
}

int GcDrawStatistics(const B2D_HOOK_ARGS* args, int id);
int GcDrawDifficulty(const B2D_HOOK_ARGS* args, int difficulty);
int GcDrawRank(const B2D_HOOK_ARGS* args, int rank);

// A hook receives nothing but the draw arguments, so the template parameter fixes the item id,
// difficulty or rank in a separate function for each table row.
template <int Id>
int GcDrawStat(const B2D_HOOK_ARGS* args) { return GcDrawStatistics(args, Id); }
template <int D>
int GcDrawDiff(const B2D_HOOK_ARGS* args) { return GcDrawDifficulty(args, D); }
template <int R>
int GcDrawRankN(const B2D_HOOK_ARGS* args) { return GcDrawRank(args, R); }

// The difficulty sprites by name (0..3) and the rank sprites (0..5).
const B2D_HOOK_REC game_clear_hooks[] = {
    {GameClearDrawRewardList, 0, 1013, nullptr},
    {GameClearDrawRewardList2, 0, 1014, nullptr},
    {GcDrawStat<1039>, 0, 1039, nullptr},
    {GcDrawStat<1040>, 0, 1040, nullptr},
    {GcDrawStat<1041>, 0, 1041, nullptr},
    {GcDrawStat<1042>, 0, 1042, nullptr},
    {GcDrawStat<1043>, 0, 1043, nullptr},
    {GcDrawStat<1044>, 0, 1044, nullptr},
    {GcDrawStat<1045>, 0, 1045, nullptr},
    {GcDrawStat<1046>, 0, 1046, nullptr},
    {GcDrawStat<1047>, 0, 1047, nullptr},
    {GcDrawStat<1048>, 0, 1048, nullptr},
    {GcDrawDiff<0>, 0, 0, "R Easy"},
    {GcDrawDiff<1>, 0, 0, "R Normal"},
    {GcDrawDiff<2>, 0, 0, "R Hard"},
    {GcDrawDiff<3>, 0, 0, "R Nightmare"},
    {GcDrawRankN<0>, 0, 0, "R S"},
    {GcDrawRankN<1>, 0, 0, "R A"},
    {GcDrawRankN<2>, 0, 0, "R B"},
    {GcDrawRankN<3>, 0, 0, "R C"},
    {GcDrawRankN<4>, 0, 0, "R D"},
    {GcDrawRankN<5>, 0, 0, "R E"},
    {nullptr, 0, 0, nullptr},
};

// Searches the reward table up to its closing row, whose first value is negative. A reward without
// a row gives -1.
int GcRewardMessage(int reward) {
    for (int i = 0; game_clear_reward_tbl[i][0] >= 0; ++i)
        if (game_clear_reward_tbl[i][0] == reward) return game_clear_reward_tbl[i][1];
    return -1;
}

// Draws one reward list at the layout item's current place. GameClearListLines works out where
// each visible line stands, then the loop below pairs those lines with their messages. Returns 0
// when the item has no quad.
int GcDrawList(const B2D_HOOK_ARGS* args, int list, int first, int last) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (quad == nullptr) return 0;
    // Sized for one line per reward, so the range from first to last must not hold more than
    // CLEAR_REWARD_NUM rewards.
    int line_y[CLEAR_REWARD_NUM];
    int line_alpha[CLEAR_REWARD_NUM];
    const int n = GameClearListLines(list, first, last, quad[0][1], HookArgAlpha(args), line_y, line_alpha);
    const int x = LabelAlignGetX(2, quad);
    int k = 0;
    // Walks the open rewards in the same order as GameClearListLines, so that k names the same
    // reward in both. A different filter here would put messages on the wrong lines.
    for (int r = first; r <= last && k < n; ++r) {
        if (!ClearRewardIsOpen(r)) continue;
        B2dHookPrintMsgLine(kGcTextGroup, GcRewardMessage(r), 2, x, line_y[k], HookArgColour(args), line_alpha[k], 0);
        ++k;
    }
    return 1;
}

}  // namespace

const PLAY_TIME* GameClearGetTime() { return &game_clear_time; }
GAME_CLEAR_HIST* GameClearGetHist(int list) { return &game_clear_hist[list & 1]; }

// Makes the lines of a list follow the first one with a delay. Every call records the item's y,
// and line k takes the y recorded about 30 * k calls earlier, moved down by 27 * k. It must
// therefore run once per drawn frame and list: an extra call would speed up the lines and shorten
// the wait in the reward steps.
int GameClearListLines(int list, int first, int last, int y, int alpha, int* line_y, int* line_alpha) {
    GAME_CLEAR_HIST& h = game_clear_hist[list & 1];
    // The count is used as an index into y[256] on the next line, so a value outside 0 to 255
    // restarts the history.
    if (h.frames < 0 || h.frames > 255) h.frames = 0;
    h.y[h.frames] = int16_t(y);
    // Stops at 255. From then on the last entry is overwritten, the first line still follows the
    // item, and the others keep reading the same fixed entries.
    if (h.frames <= 254) ++h.frames;
    int running = alpha;
    int k = 0;
    for (int r = first; r <= last; ++r) {
        if (!ClearRewardIsOpen(r)) continue;
        if (h.frames <= kGcLineFrames * k) break;
        const int ly = k == 0 ? y : h.y[h.frames - kGcLineFrames * k] + kGcLinePitch * k;
        if (ly >= kGcFadeTop) running = ly > kGcFadeBottom ? 0 : running * (255 - (ly - kGcFadeTop) / 20 * 255) / 255;
        line_y[k] = ly;
        line_alpha[k] = running;
        ++k;
    }
    return k;
}

// The steps are plain functions, so they reach this object through seq->owner. The play time is
// copied here so that the results and the rank work from one fixed value even if the running clock
// moves on.
CGameClear::CGameClear() : layout(new CB2dBase()), seq(new STEP_SEQ()), reward_lists(0) {
    static const step_fn steps[] = {
        GameClearStepStart,  GameClearStepMovie,  GameClearStepBgLoad,   GameClearStepBgReady, GameClearStepLoad,
        GameClearStepIn,     GameClearStepResult, GameClearStepRewards,  GameClearStepRewards2, GameClearStepOut,
        GameClearStepBgEnd,  GameClearStepEnd,    nullptr,
    };
    // The order of the table matters: a step that returns 1 hands over to the next row, unless it
    // has called Jump.
    seq->Add(steps);
    seq->owner = this;
    game_clear_time = ingame_wrk.play_time;
}

CGameClear::~CGameClear() {
    delete layout;
    delete seq;
}

// Returns 1 both at the true end and when the movie takes over. In the second case seq keeps its
// position, and the next Run on this object goes on with GameClearStepMovie.
int CGameClear::Run() {
    const int finished = seq->Run();
    if (finished == 0 && game_clear_movie_req == 0) return 0;
    game_clear_movie_req = 0;
    capCtl* fade = GetCmnFadeLayer();
    // GameClearStepIn tied the common fade to an item of this object's layout. The handle is
    // dropped before the layout can be deleted, so the fade does not keep a reference to it.
    fade->SetItemHandle(nullptr);
    fade->Term();
    return 1;
}

// Silences all sound, then splits by mode. The mission modes 4 and 5 show neither movie nor
// results: they request their own phase, take the album's camera snapshot and end the sequence
// with 2. Other modes ask for the ending movie.
int GameClearStepStart(STEP_SEQ*) {
    SndBgmStopAll();
    SndAllBufStop();
    const int mode = game_clear_mode;
    if (mode == 4 || mode == 5) {
        GPhaseCtrlRequest(kGcEndPhase, 0);
        AlbumSetIngame(1, 0);
        return 2;
    }
    MovieReqPlay(game_clear_ending == 1 ? kGcMovieEnding1 : kGcMovieEnding0, 1);
    MovieReqSetFilmMode(0);
    MovieReqSetSkipMask(kGcMovieSkipMask);
    GetGPhaseCtrl()->SetNext(kGcMoviePhase, 1);
    // Makes Run return 1 in this same call, which gives the movie phase its turn.
    game_clear_movie_req = 1;
    return 1;
}

// Waits until the movie phase is over, then closes the movie request, starts the backdrop's load
// and the results' music, and resets the phase tree after the linked movie.
int GameClearStepMovie(STEP_SEQ*) {
    if (IsMoviePhase() != 0) return 0;
    MovieReqEnd();
    OutgameBgStart(OUTGAME_BG_MOVIE, kGcBackdrop, -1);
    map_bgmFadeOut(30, 0);
    GetGPhaseTree()->Reset();
    StreamAutoSetPlayNum(1, 30);
    StreamAutoPlay(kGcStreamBody, kGcStreamHeader, kGcStreamPriority, 0, 1, kGcStreamVolume, 0, nullptr);
    return 1;
}

int GameClearStepBgLoad(STEP_SEQ*) { return OutgameBgIsLoaded() && OutgameBgLoadWait() ? 1 : 0; }

int GameClearStepBgReady(STEP_SEQ*) {
    OutgameBgDraw();
    return OutgameBgIsReady() ? 1 : 0;
}

int GameClearStepLoad(STEP_SEQ* seq) {
    OutgameBgDraw();
    GcOwner(seq)->layout->Load(kGcLayoutBase + GetSysWrk()->GetLanguage());
    return 1;
}

// The hooks and the fade item both need the layout's handle, so nothing is set until the layout is
// ready. The hook list goes in before the animation starts, so that the first drawn frame already
// shows the statistics.
int GameClearStepIn(STEP_SEQ* seq) {
    OutgameBgDraw();
    CB2dBase* layout = GcOwner(seq)->layout;
    if (!layout->IsReady()) return 0;
    B2dSetHookList(layout->handle, game_clear_hooks);
    layout->Play("gameclear_in");
    capCtl* fade = GetCmnFadeLayer();
    fade->SetItem(layout->handle, kGcFadeItem);
    fade->Show(kGcFadePattern);
    return 1;
}

int GameClearStepResult(STEP_SEQ* seq) {
    OutgameBgDraw();
    CGameClear* self = GcOwner(seq);
    if (!self->layout->IsPlayEnd() || !GcDecided()) return 0;
    // Gives 0 for nothing opened, 1 for rewards 0 to 5, 2 for 6 to 9 and 3 for both. Only 3 needs
    // two lists, because GcFirstRange lets the first list show 6 to 9 when it stands alone.
    self->reward_lists = (ClearRewardAny(0, 5) ? 1u : 0u) + (ClearRewardAny(6, 9) ? 2u : 0u);
    // Nothing to show, so both reward steps are passed over. The closing animation has to be
    // started here because GameClearStepOut merely waits for its end.
    if (self->reward_lists == 0) {
        seq->Jump(GameClearStepOut);
        self->layout->Play("out");
        return 1;
    }
    // The histories are static and may still hold the frames of an earlier clear. Left as they
    // are, the lines would appear at once at old positions and the wait would be cut short.
    game_clear_hist[0].frames = 0;
    game_clear_hist[1].frames = 0;
    seq->Jump(GameClearStepRewards);
    self->layout->Play("omake1_in");
    return 1;
}

namespace {

// Whether a list's lines are still appearing: its frames are counted as the
// results layout draws it, so without the layout (its file absent, or
// refused once it arrived: a handle held, nothing drawn) no line ever comes
// and there is nothing to wait for.
bool GcLinesComing(const CGameClear* self, int list, int lines) {
    // With six lines the last one appears on the 151st frame and the wait lasts until frame 210,
    // which leaves time to read it. The frame count stops at 255, so a list of more than seven
    // lines would never satisfy this test.
    return BpCtlIsDataReady(self->layout->handle) == 1 &&
           game_clear_hist[list].frames < kGcLineFrames + kGcLineFrames * lines;
}

}  // namespace

// Holds the first list until its animation has ended, its lines have all appeared and the player
// decides. The count uses the range from GcFirstRange, as the drawing hook does, so that the wait
// fits the lines on screen.
int GameClearStepRewards(STEP_SEQ* seq) {
    OutgameBgDraw();
    CGameClear* self = GcOwner(seq);
    int first = 0, last = 0;
    GcFirstRange(&first, &last);
    if (!self->layout->IsPlayEnd()) return 0;
    if (GcLinesComing(self, 0, ClearRewardCount(first, last))) return 0;
    if (!GcDecided()) return 0;
    // Values 1 and 2 have had their single list by now, so the second reward step is jumped over.
    if (self->reward_lists != 3) {
        seq->Jump(GameClearStepOut);
        self->layout->Play("out");
        return 1;
    }
    self->layout->Play("omake2_in");
    return 1;
}

int GameClearStepRewards2(STEP_SEQ* seq) {
    OutgameBgDraw();
    CGameClear* self = GcOwner(seq);
    if (!self->layout->IsPlayEnd()) return 0;
    if (GcLinesComing(self, 1, ClearRewardCount(6, 9))) return 0;
    if (!GcDecided()) return 0;
    self->layout->Play("out");
    return 1;
}

// The backdrop is asked to stop only after the closing animation. GameClearStepBgEnd then goes on
// drawing it until it has stopped, and releases it after that.
int GameClearStepOut(STEP_SEQ* seq) {
    OutgameBgDraw();
    if (!GcOwner(seq)->layout->IsPlayEnd()) return 0;
    OutgameBgStop();
    return 1;
}

int GameClearStepBgEnd(STEP_SEQ*) {
    OutgameBgDraw();
    if (!OutgameBgIsStopped()) return 0;
    OutgameBgRelease();
    return 1;
}

int GameClearStepEnd(STEP_SEQ*) {
    // The cast turns -1 into a huge unsigned number, so one comparison lets through just the
    // difficulties 0 to 3. Modes 4 and 5 have already ended the sequence in its first step.
    if (unsigned(game_clear_mode) <= 3) GPhaseCtrlRequest(kGcMenuPhase, 0);
    return 2;
}

// ---- The results layout's hooks --------------------------------------------

int GameClearDrawRewardList(const B2D_HOOK_ARGS* args) {
    int first = 0, last = 0;
    GcFirstRange(&first, &last);
    return GcDrawList(args, 0, first, last);
}

// The range is fixed because this list is opened only when the first one has taken 0 to 5.
int GameClearDrawRewardList2(const B2D_HOOK_ARGS* args) { return GcDrawList(args, 1, 6, 9); }

namespace {

// Prints the value or label belonging to a layout item, starting at the first corner of its quad
// and 16 lower. An id without a case draws nothing but still returns 1; 0 is returned only for a
// missing quad.
int GcDrawStatistics(const B2D_HOOK_ARGS* args, int id) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (quad == nullptr) return 0;
    const int x = quad[0][0];
    const int y = quad[0][1] + 16;
    const uint32_t colour = HookArgColour(args);
    const int alpha = HookArgAlpha(args);
    switch (id) {
        case 1039:
        case 1040:
        case 1041:
        case 1042:
            // The four labels are messages 0 to 3 in id order: item 1041 prints message 2.
            B2dHookPrintMsgLine(kGcTextGroup, id - 1039, 0, x, y, colour, alpha, 0);
            break;
        case 1044: {
            B2dHookPrintMsgLine(105, 9, 0, x, y, colour, alpha, 0);
            const uint8_t* text = GetMsgDataAddr(105, 9);
            const int width = text != nullptr ? MsgGetLineWidth(text, nullptr) : 0;
            // The stored chapter counts from 0, so a stored 9 is shown as 10, with two digits.
            const int chapter = ingame_wrk.chapter + 1;
            B2dHookPrintNumber(chapter, chapter >= 100 ? 3 : chapter >= 10 ? 2 : 1, 1, x + width + 4, y, colour,
                               alpha, 0);
            break;
        }
        case 1045:
            SetCurColorPacked(colour);
            SaveInfoPrintPlayTime(&game_clear_time, x, y, 14, alpha, 0);
            break;
        case 1046: {
            const uint32_t score = IngameWrkGetBestScore();
            int digits = 1;
            // Counts decimal digits, with 1 for a score of 0. A score of 12345 gives 5, and the
            // unit text then starts 5 * 14 = 70 to the right of x.
            for (uint32_t v = score; v >= 10; v /= 10) ++digits;
            B2dHookPrintNumber(int(score), digits, 1, x, y, colour, alpha, 0);
            B2dHookPrintMsgLine(kGcTextGroup, 15, 0, x + digits * 14, y, colour, alpha, 0);
            break;
        }
        case 1047: {
            int digits = 1;
            for (int v = game_clear_coll_num; v >= 10; v /= 10) ++digits;
            // Owned, the date separator, entries.
            B2dHookPrintNumber(game_clear_coll_num, digits, 1, x, y, colour, alpha, 0);
            // Each part starts where the previous one ends, with a gap of 2. With 12 owned, the
            // separator stands at x + 30. A missing separator text counts as width 0.
            const int sep_x = x + digits * 14 + 2;
            B2dHookPrintMsgLine(130, 6, 0, sep_x, y, colour, alpha, 0);
            const uint8_t* sep = GetMsgDataAddr(130, 6);
            const int sep_w = sep != nullptr ? MsgGetLineWidth(sep, nullptr) : 0;
            int max_digits = 1;
            for (int v = game_clear_coll_max; v >= 10; v /= 10) ++max_digits;
            B2dHookPrintNumber(game_clear_coll_max, max_digits, 1, sep_x + sep_w + 2, y, colour, alpha, 0);
            break;
        }
        default:
            break;
    }
    return 1;
}

// Only the current difficulty's sprite and the clear time's rank sprite.
int GcDrawDifficulty(const B2D_HOOK_ARGS* args, int difficulty) {
    return difficulty == IngameWrkGetDifficulty(1) ? B2dDrawItemDefault(args) : 0;
}

int GcDrawRank(const B2D_HOOK_ARGS* args, int rank) {
    // The layout holds a sprite for each rank and calls this for all of them; those that do not
    // match return 0 without drawing.
    return rank == ClearRankGet(&game_clear_time) ? B2dDrawItemDefault(args) : 0;
}

}  // namespace

int GameClearDrawStatistics(const B2D_HOOK_ARGS* args, int id) { return GcDrawStatistics(args, id); }
int GameClearDrawDifficulty(const B2D_HOOK_ARGS* args, int difficulty) { return GcDrawDifficulty(args, difficulty); }
int GameClearDrawRank(const B2D_HOOK_ARGS* args, int rank) { return GcDrawRank(args, rank); }
