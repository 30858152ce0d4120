/*
 * Runs the title: a root phase loads the layout, picture, sound bank and music, and its pages are
 * the top screen, the attract movie, the item menu and the difficulty choice. Each page's init
 * plays a layout label and waits for it, its main function reads input and requests the next
 * phase, and its end keeps the cursor position. The hooks draw items, arrows, difficulties and the
 * title movie into the layout. All share the handles and objects that init_Title_Mode makes and
 * end_Title_Mode frees, so the pages must run between those two.
 */
#include "game/outgame/title_menu.h"

#include "game/2d/B2dHit.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/g2d_draw.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_draw_tex.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/album.h"
#include "game/outgame/title_obj.h"
#include "game/outgame/title_room.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"
#include "vantor/vantor_rml_options.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTitleLayout = 4649;  // + the language index
constexpr int kTitlePicture = 4654;
constexpr int kTitleMovie = 2634;
constexpr int kAttractMovie = 24;
constexpr int kTitleBank = 7123;
constexpr uint32_t kSeGameStart = 0x1BD30000;
constexpr int kCsrMenu = 17;
constexpr int kCsrDifficulty = 51;
constexpr int kItemFadeFrames = 8;
constexpr int kObjDepth = 104;
constexpr int kDifficultyStep = 150;
// Steps of an eighth take a glow from 0 to 1 in eight updates.
constexpr float kGlowStep = 0.125f;

// The menu cursor's position is used directly as one of these values and as an index into
// title_menu_item, so the order here, in that table and on screen must agree.
enum : int { kItemNewGame, kItemLoadGame, kItemAlbum, kItemOptions, kItemVideo, kItems };

// The title menu's items in cursor order: the sprite naming each and the
// phase a decision requests (options: the port's menu first).
struct TitleMenuItem {
    const char* sprite;
    int16_t phase;
};
constexpr TitleMenuItem title_menu_item[kItems] = {
    {"R newgame", 51}, {"R loadgame", 9}, {"R albm", 8}, {"R opt", 7}, {"R Video", 18},
};
const char* const title_difficulty_sprite[4] = {"R esy", "R nml", "R hrd", "R nightmare"};

const B2D_HOOK_REC title_menu_hooks[] = {
    {TitleMenuDrawItem, 0, 0, "menu"},
    {TitleMenuDrawArrow, 0, 0, "arw"},
    {TitleMenuDrawDifficulty, 0, 0, "menu_diffuculty"},
    {nullptr, 0, 0, nullptr},
};
const B2D_HOOK_REC title_movie_hooks[] = {
    {TitleMenuDrawMovie, 0, 0, "movie"},
    {nullptr, 0, 0, nullptr},
};

// Title state.
int16_t title_menu_pos = 0;
// The last difficulty the cursor stood on when the difficulty page closed; TitleMenuCtrlInit hands
// it out.
int title_difficulty = 1;
// Runs of the top screen since it opened or since the attract movie was last held back.
int title_idle = 0;
bool title_bgm_load = false;     // the title start plays the music itself
bool title_bgm_refused = false;  // its preload was refused: nothing to wait for
// Set while the bank still has to be released; it makes a second ReleaseBank do nothing.
bool title_bank_held = false;
float title_glow[4] = {};
TITLE_MENU_OBJ* title_item_obj = nullptr;
TITLE_OBJ* title_obj = nullptr;
// Negative means not loaded. The code below tests for this before using either handle.
int title_layout = -1;
int title_picture = -1;

int Next(int phase) {
    GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return 1;
}

void Se(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

// A sound of -1 polls the button silently, which the menus use when the sound depends on what was
// chosen.
bool Pressed(uint32_t mask, uint32_t sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), int(sound), 0) != 0; }
bool Decide(uint32_t sound) { return Pressed(pad_key[0], sound); }
bool Back(uint32_t sound) { return Pressed(pad_key[1], sound); }

bool Ready(int handle) { return !BpCtlIsLoading(handle); }
// No layout counts as an ended animation, so the phases do not hang on one that failed to load.
bool AnimEnded(int handle) { return handle < 0 || BpCtlIsLoadEnd(bp_ctl[handle].file_no); }
void Play(const char* label) {
    if (title_layout >= 0) BpPlayLabel(title_layout, label);
}

// The title bank goes once the given voice has ended (at once without one).
void ReleaseBank(int voice) {
    if (!title_bank_held) return;
    // The flag is cleared before the release, so the bank is given back once however many
    // decisions call this.
    title_bank_held = false;
    if (voice >= 0) SndSeBankReleaseAfterPlay(voice, kTitleBank, 1);
    else SndSeBankRelease(kTitleBank, 0);
}

void DifficultyFilter(uint16_t* grid, int columns, int rows) {
    // An open cell holds its own index, so the cursor's position is the difficulty itself; closed
    // cells are blocked with 0xFFFF.
    for (int i = 0; i < columns * rows; ++i) grid[i] = TitleMenuIsItemOpen(i) ? uint16_t(i) : uint16_t(0xFFFF);
}

void ClearGlow() {
    for (float& g : title_glow) g = 0.0f;
}

void NewTitleObj() {
    // The old object goes first, so this can be called again at any time without a leak.
    delete title_obj;
    title_obj = new TITLE_OBJ(kTitleMovie);
    title_obj->draw_a = kObjDepth;
}

// A sprite of the title layout at (x, y), alpha 0.0-1.0.
void DrawSprite(const char* name, int x, int y, float alpha) {
    B2dDrawSpriteByName(title_layout, name, x, y, 128, 128, 128, alpha, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
}

}  // namespace

// Language index 2 gives file 4651; the five numbers from 4649 end just before the title
// picture's.
int TitleLayoutFile() { return kTitleLayout + GetSysWrk()->GetLanguage(); }

// ---------------------------------------------------------------------------
// Title root

int init_Title_Mode() {
    // Loading is spread over several calls: step 0 makes the requests, step 1 waits for files and
    // bank, and the last step waits for the movie object and the music before anything is shown.
    // Returning 0 asks to be called again.
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0: {
            PlayTimeSetStop(1);
            IngameSetOutgame(1);
            SndSeReset();
            capCtl* fade = GetCmnFadeLayer();
            fade->Term();
            fade->Reset();
            title_bgm_load = false;
            title_bgm_refused = false;
            title_start_flg.start_mode = 0;
            // Music that is already set is left playing. Otherwise everything is stopped here and
            // the title's own music is loaded in the next steps.
            if (!SndBgmIsFileSet(TitleRoomTitleBgm())) {
                SndBgmStopAll();
                title_bgm_load = true;
            }
            // The title reads the stick as directions; end_Title_Mode turns this off again.
            pad_wrk[0].stick_as_dpad = 1;
            MenuCsrInit(kCsrMenu, kItems, 1, 0);
            MenuCsrInitWithFilter(kCsrDifficulty, DifficultyFilter, 4, 1, 3);
            delete title_item_obj;
            title_item_obj = new TITLE_MENU_OBJ;
            title_item_obj->frames = kItemFadeFrames;
            title_item_obj->auto_run = 1;
            ClearGlow();
            title_picture = BpCtlLoadReq(kTitlePicture, nullptr);
            title_layout = BpCtlLoadReq(TitleLayoutFile(), nullptr);
            // A missing or refused bank counts as loaded.
            title_bank_held = SndSeBankLoad(kTitleBank) >= -1;
            node->step = 1;
            return 0;
        }
        case 1:
            if (!Ready(title_picture) || !Ready(title_layout)) return 0;
            if (title_bank_held && !SndSeBankIsLoaded(kTitleBank)) return 0;
            if (title_bgm_load) {
                // The stop requested in step 0 may still be running, so the preload waits until
                // all music is idle.
                if (!SndBgmIsAllIdle()) return 0;
                title_bgm_refused = SndBgmPreload(TitleRoomTitleBgm(), 100, 4096, 0, nullptr, 1, 0) < 0;
            }
            NewTitleObj();
            node->step = 2;
            return 0;
        default:
            if (!title_obj->CheckReady()) return 0;
            // A refused preload is neither waited for nor started, so the title then comes up
            // without music.
            if (title_bgm_load && !title_bgm_refused && SndBgmPreloadState(0) == SND_PRELOADING) return 0;
            if (title_layout >= 0) B2dSetHookList(title_layout, title_movie_hooks);
            if (title_picture >= 0) {
                BpPlayLabel(title_picture, "NewLabel_0");
                // The picture starts invisible; TitleMenuDrawMovie raises its alpha together with
                // the movie's.
                B2dCtlSetAlpha(title_picture, 0);
            }
            if (title_bgm_load && !title_bgm_refused) SndBgmStartPreloaded(0);
            if (title_layout >= 0) {
                // The layout's own copy is hidden because TitleMenuDrawDifficulty draws this
                // sprite itself, once for each open difficulty.
                B2dSprSetDisp(B2dCtlFindItemByName(title_layout, "R csl"), 0);
                B2dSetHookList(title_layout, title_menu_hooks);
            }
            return 1;
    }
}

void pre_Title_Mode() {
    // During a movie phase nothing of the title is drawn or updated, layouts included.
    if (IsMoviePhase()) return;
    DispSqrRect(0.0f, 0.0f, 640.0f, 448.0f, 0, 0, 0, 0, 128);
    TitleRoomDrawBackdrop();
    GetCmnFadeLayer()->Update();
    BpCtlMain();
}

int one_Title_Mode() { return Next(15); }

void after_Title_Mode() {}

int end_Title_Mode() {
    // Nothing is released until the leaving animation has ended, since it still plays on the
    // layout.
    if (!AnimEnded(title_layout)) return 0;
    if (title_layout >= 0) BpCtlRelease(title_layout);
    if (title_picture >= 0) BpCtlRelease(title_picture);
    title_layout = title_picture = -1;
    delete title_item_obj;
    title_item_obj = nullptr;
    // The position must be read before the cursor is released below. The music stops unless the
    // menu was left on the options or the video item.
    const int pos = MenuCsrGetPos(kCsrMenu);
    if (pos != kItemOptions && pos != kItemVideo) SndBgmStop(GetPALMode() ? 25 : 30, 0);
    delete title_obj;
    title_obj = nullptr;
    MenuCsrRelease(kCsrDifficulty);
    MenuCsrRelease(kCsrMenu);
    GetCmnFadeLayer()->Term();
    pad_wrk[0].stick_as_dpad = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 15: the top screen

int init_Title_Top() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        title_idle = 0;
        // Coming back from the menu plays a different label than opening the screen for the first
        // time or after the movie.
        Play(GetGPhaseCtrl()->current == 17 ? "START_back" : "START_in");
        node->step = 1;
        return 0;
    }
    if (!AnimEnded(title_layout)) return 0;
    Vantor_LogPrintf("title: top screen up\n");
    return 1;
}

int one_Title_Top() {
    title_idle += 1;
    // While the title room holds the movie back the count stays at zero, so the full wait starts
    // over afterwards.
    if (TitleRoomHoldsAttract()) title_idle = 0;
    Vantor_MenuMouseConfirm();
    // Start counts as decide on this screen; the menu and the difficulty page take only the decide
    // button.
    if (Pressed(pad_key[0] | PAD_START, SND_SE_DECIDE)) return Next(17);
    // Both limits come to fifteen seconds, at 50 or at 60 runs a second.
    if (title_idle >= (GetPALMode() ? 750 : 900)) {
        title_idle = 0;
        return Next(16);
    }
    return 0;
}

int end_Title_Top() { return 1; }

// ---------------------------------------------------------------------------
// Phase 16: the attract movie

int init_Title_Move_Movie() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        if (title_layout >= 0) BpPlayLabelEx(title_layout, "START_out", 0);
        node->step = 1;
        return 0;
    }
    return AnimEnded(title_layout);
}

int one_Title_Move_Movie() {
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            // The title's own movie object is removed before the attract movie plays and made anew
            // afterwards. Until then TitleMenuDrawMovie finds a null pointer and skips it.
            delete title_obj;
            title_obj = nullptr;
            MovieReqPlay(kAttractMovie, 1);
            MovieReqSetFilmMode(0);
            // The movie can be ended with decide, cancel or start. The request must be complete
            // before the movie phase is asked for.
            MovieReqSetSkipMask(int((pad_key[0] | pad_key[1] | PAD_START) & 0xFFFF));
            node->step = 1;
            GetGPhaseCtrl()->SetNext(67, 1);
            return 1;
        case 1:
            // Reached when the movie phase has handed control back; the step set before leaving is
            // what brings the flow here.
            GetGPhaseTree()->Reset();
            // After the attract movie the menu starts on its first item again.
            title_menu_pos = 0;
            NewTitleObj();
            node->step = 2;
            return 0;
        default:
            // The top screen is brought back only once the new movie object can be drawn.
            if (!title_obj->CheckReady()) return 0;
            Play("START_in");
            return Next(15);
    }
}

int end_Title_Move_Movie() { return 1; }

// ---------------------------------------------------------------------------
// Phase 17: the title menu

int init_Title_Menu() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // The item remembered by end_Title_Menu is selected again, and the item object is reset so
        // that no old crossfade carries over.
        MenuCsrSetPos(kCsrMenu, title_menu_pos);
        if (title_item_obj) title_item_obj->Reset();
        Play(GetGPhaseCtrl()->current == 15 ? "START_next" : "back");
        capCtl* fade = GetCmnFadeLayer();
        fade->base_alpha = 128;
        fade->SetItemHandle(nullptr);
        fade->Show(0);
        node->step = 1;
        return 0;
    }
    if (!AnimEnded(title_layout)) return 0;
    Vantor_LogPrintf("title: menu up on item %d\n", MenuCsrGetPos(kCsrMenu));
    return 1;
}

void pre_Title_Menu() {}

int one_Title_Menu() {
    // While the port's options menu is open this phase stays where it is and reads no input, so
    // one press cannot act in both menus.
    if (Vantor_RmlOptionsIsOpen()) return 0;
    TitleMenuMouse("arw");
    MenuCsrUpdate(kCsrMenu, 0);
    const int pos = MenuCsrGetPos(kCsrMenu);
    if (MenuCsrIsMovedSe(kCsrMenu, int(SND_SE_CURSOR))) {
        Vantor_LogPrintf("title: menu on item %d\n", pos);
        return 0;
    }
    if (Decide(uint32_t(-1))) {
        if (pos == kItemOptions) {
            // When the port's menu opens, the phase, the music and the sound bank stay as they
            // are. Only a failure leads on to the game's own options phase.
            if (Vantor_RmlOptionsOpen(0)) {
                Vantor_LogPrintf("title: options open the port's options menu\n");
                return 0;
            }
            Vantor_LogPrintf("title: no port options menu, the game's options (phase 7)\n");
            Next(7);
            title_start_flg.restore = 0;
            EventSetMode(0);
            title_start_flg.start_mode = 0;
            Play("next");
            Se(SND_SE_DECIDE);
            ReleaseBank(-1);
            return 1;
        }
        // A position outside the table falls back to the difficulty phase, matching the default
        // case below, which also sets start_mode to 1.
        Next(pos >= 0 && pos < kItems ? title_menu_item[pos].phase : 51);
        title_start_flg.restore = 0;
        EventSetMode(0);
        switch (pos) {
            // The sound bank is kept here because the difficulty page plays the game start sound
            // from it; that page releases it on its own decision. No leaving label is played
            // either, since phase 51 plays its own opening one.
            case kItemNewGame:
                title_start_flg.start_mode = 1;
                Se(SND_SE_DECIDE);
                return 1;
            case kItemLoadGame: {
                title_start_flg.restore = 1;
                title_start_flg.start_mode = 1;
                Play("next");
                // The voice is passed on so that the bank is released only after this sound has
                // ended; releasing it at once would take the data from under the sound.
                const int voice = SndSePlay(kSeGameStart, 100, 4096, 0, nullptr, 0);
                ReleaseBank(voice);
                return 1;
            }
            case kItemAlbum:
                title_start_flg.start_mode = 0;
                AlbumSetIngame(0, 0);
                break;
            case kItemVideo:
                title_start_flg.start_mode = 0;
                break;
            default:
                title_start_flg.start_mode = 1;
                break;
        }
        Play("next");
        Se(SND_SE_DECIDE);
        ReleaseBank(-1);
        return 1;
    }
    if (Back(SND_SE_CANCEL)) {
        Play("START_back");
        return Next(15);
    }
    return 0;
}

void after_Title_Menu() {}

int end_Title_Menu() {
    // Kept for the next visit, and written before the root phase can release the cursor.
    title_menu_pos = int16_t(MenuCsrGetPos(kCsrMenu));
    GetCmnFadeLayer()->Hide(30);
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 51: the difficulty

int init_Title_NewGame() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // Each visit starts on difficulty 1, whatever was chosen before, with all glows at zero so
        // the selected one fades in.
        title_difficulty = 1;
        MenuCsrSetPos(kCsrDifficulty, 1);
        ClearGlow();
        Play("difficulty_in");
        node->step = 1;
        return 0;
    }
    if (!AnimEnded(title_layout)) return 0;
    Vantor_LogPrintf("title: difficulty up on %d\n", MenuCsrGetPos(kCsrDifficulty));
    return 1;
}

int one_Title_NewGame() {
    TitleMenuMouse("arw_diffuculty");
    MenuCsrUpdate(kCsrDifficulty, 0);
    if (MenuCsrIsMovedSe(kCsrDifficulty, int(SND_SE_CURSOR))) return 0;
    if (Decide(uint32_t(-1))) {
        // The bank is held until the game start sound is over, as for the load item.
        ReleaseBank(SndSePlay(kSeGameStart, 100, 4096, 0, nullptr, 0));
        Play("diffuculty_next");
        // The load item leads to this phase too. The two differ in title_start_flg.restore, which
        // the menu left at 0 for a new game and set to 1 for a load.
        return Next(9);
    }
    if (Back(SND_SE_CANCEL)) {
        Play("difficulty_back");
        return Next(17);
    }
    return 0;
}

int end_Title_NewGame() {
    title_difficulty = MenuCsrGetPos(kCsrDifficulty);
    return 1;
}

// ---------------------------------------------------------------------------
// Decisions and state

void TitleMenuDecide(int type) {
    // Sets the same start flags as a decision in one_Title_Menu, with type in item order (1 load,
    // 2 album, 3 options, 4 video, anything else a new game), but requests no phase and plays no
    // label or sound.
    title_start_flg.restore = 0;
    EventSetMode(0);
    switch (type) {
        case 1:
            title_start_flg.restore = 1;
            title_start_flg.start_mode = 1;
            break;
        case 2:
            title_start_flg.start_mode = 0;
            AlbumSetIngame(0, 0);
            break;
        case 3:
        case 4:
            title_start_flg.start_mode = 0;
            break;
        default:
            title_start_flg.start_mode = 1;
            break;
    }
}

// Puts the kept difficulty back to 1, the value init_Title_NewGame also starts from.
void TitleMenuFlagSet() { title_difficulty = 1; }
int TitleMenuCtrlInit() { return title_difficulty; }
// Makes the next opening of the menu start on its first item.
void TitleMovieFlagClear() { title_menu_pos = 0; }

int TitleMenuGetEnableItems(int out[4]) {
    int n = 0;
    // Open difficulties are packed to the front: with 0, 1 and 3 open, out begins 0, 1, 3 and the
    // result is 3. Entries past the returned count are left unset.
    for (int i = 0; i < 4; ++i)
        if (TitleMenuIsItemOpen(i)) out[n++] = i;
    return n;
}

// Raises the selected glow and lowers the others by one step, held within 0 and 1. It runs once
// for each draw of the difficulty hook, so the fade follows the drawing rate.
void TitleDifficultyGlowUpdate(int selected) {
    for (int i = 0; i < 4; ++i)
        title_glow[i] = std::clamp(title_glow[i] + (i == selected ? kGlowStep : -kGlowStep), 0.0f, 1.0f);
}

float TitleDifficultyGlow(int difficulty) { return difficulty >= 0 && difficulty < 4 ? title_glow[difficulty] : 0.0f; }

void TitleObjCreate() { NewTitleObj(); }

void TitleObjDelete() {
    delete title_obj;
    title_obj = nullptr;
}

int TitleObjIsReady() { return title_obj && title_obj->CheckReady(); }

// ---------------------------------------------------------------------------
// Hooks

int TitleMenuDrawItem(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad || !title_item_obj) return 0;
    // Layout alpha runs to 128 for opaque; the sprite call takes 0.0 to 1.0.
    const float a = float(HookArgAlpha(args)) / 128.0f;
    TITLE_MENU_OBJ* obj = title_item_obj;
    obj->SetItem(MenuCsrGetPos(kCsrMenu));
    obj->Step();
    auto draw = [&](int item, int value) {
        if (item < 0 || item >= kItems) return;
        // The layout's alpha enters twice, so items fade faster than the layout: a full item at
        // half layout alpha gives 64 / 128 x 0.5 = 0.25.
        const float alpha = std::floor(float(value) * a) / 128.0f * a;
        DrawSprite(title_menu_item[item].sprite, quad[0][0], quad[0][1], alpha);
    };
    // A counter of zero or more means a crossfade is running. The two slots are drawn with values
    // that add up to 128, and cur ^ 1 is the other slot.
    if (obj->counter >= 0) {
        const int out = obj->GetFade();
        draw(obj->item[obj->cur], out);
        draw(obj->item[obj->cur ^ 1], 128 - out);
    } else {
        draw(obj->item[obj->cur], 128);
    }
    return 0;
}

int TitleMenuDrawArrow(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    DrawSprite("R arw", quad[0][0], quad[0][1], float(HookArgAlpha(args)) / 128.0f);
    return 0;
}

int TitleMenuDrawDifficulty(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    TitleDifficultyGlowUpdate(MenuCsrGetPos(kCsrDifficulty));
    const float h = float(HookArgAlpha(args)) / 128.0f;
    int open[4];
    const int n = TitleMenuGetEnableItems(open);
    const int left = quad[0][0], right = quad[2][0], y = quad[0][1];
    // Centres the row of open difficulties in the item. Between 20 and 620 with three open, x0 is
    // (640 - 450) / 2 = 95, and the names start at 95, 245 and 395.
    const int x0 = (left + right - kDifficultyStep * n) / 2;
    for (int i = 0; i < n; ++i) {
        const int x = x0 + kDifficultyStep * i;
        // The glow belongs to the difficulty and not to its place in the row, so it is looked up
        // through open.
        const float g = title_glow[open[i]];
        DrawSprite("R csl", x - 5, y - 6, h * g);
        // Names rise from 0.7 to full and arrows from 0.5 to full with the glow, while the
        // selection sprite is invisible at zero glow.
        DrawSprite(title_difficulty_sprite[open[i]], x - 7, y + 1, h * (0.3f * g + 0.7f));
        DrawSprite("R arw", x, y, h * (0.5f * g + 0.5f));
    }
    return 0;
}

int TitleMenuDrawMovie(const B2D_HOOK_ARGS* args) {
    if (TitleRoomHidesTitleArt()) {
        // The picture keeps the last alpha it was given, so it has to be set to 0 explicitly when
        // the title art is hidden.
        if (title_picture >= 0) B2dCtlSetAlpha(title_picture, 0);
        return 0;
    }
    const int a = HookArgAlpha(args);
    if (a <= 0) return 0;
    if (title_obj) {
        title_obj->draw_a = kObjDepth;
        title_obj->draw_b = a;
        title_obj->Draw();
    }
    // The picture follows the movie at six tenths of its alpha, cut to a whole number: 128 gives
    // 76.
    if (title_picture >= 0) B2dCtlSetAlpha(title_picture, int(float(a) * 0.6f));
    return 0;
}

void TitleMenuMouse(const char* name) {
    if (!Vantor_MenuMouseBegin(VANTOR_MENU_WHEEL_LEFT_RIGHT, nullptr)) return;
    Vantor_MenuBox box;
    // Without a layout, or when the named item yields no box, no zones are registered.
    if (title_layout < 0 || !Vantor_MenuMouseNameBox(title_layout, name, &box)) return;
    // Each side strip is 28 wide and reaches 8 beyond the box. For a box from 100 to 300 they
    // cover 92 to 120 and 280 to 308, overlapping the full-box zone added last by 20 on each side.
    Vantor_MenuMouseButton(2, box.x - 8.0f, box.y, 28.0f, box.height);
    Vantor_MenuMouseButton(3, box.x + box.width + 8.0f - 28.0f, box.y, 28.0f, box.height);
    Vantor_MenuMouseButton(5, box.x, box.y, box.width, box.height);
}
