/*
 * Runs one background, chosen by kind, together with a cover layout over it, all held in a single
 * shared record. OutgameBgStart creates the objects; OutgameBgIsLoaded and OutgameBgLoadWait are
 * then polled for the background and the cover, and OutgameBgDraw advances the cover while the
 * screen is open. To leave, the cover is disabled, OutgameBgStop is called, OutgameBgIsStopped is
 * polled until it returns nonzero, and OutgameBgRelease frees what is left.
 */
#include "game/outgame/outgame_bg.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/bp_obj.h"
#include "game/2d/menu_bg.h"
#include "game/common/cap_ctl.h"
#include "game/outgame/title_obj.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"

namespace {

constexpr int kCoverFile = 4648;
constexpr int kMovieFadeFrames = 10;

struct OUTGAME_BG {
    int32_t kind = OUTGAME_BG_NONE;
    // Latches the first success, so the layout's "in" is started once however often loading is
    // polled.
    int32_t loaded = 0;
    BP_OBJ* layout = nullptr;
    TITLE_OBJ* movie = nullptr;
    // For a layout, the id of an item to hide, or -1 for none; for the menu background, the value
    // handed to MenuBgIsReady.
    int32_t arg = -1;
    BP_OBJ* cover = nullptr;
    // Stays NONE until the cover has loaded, and CoverStep does nothing in that state.
    uint8_t cover_state = OUTGAME_COVER_NONE;
    // What the screen wants; cover_state is how far the cover has got towards it.
    int32_t enable = 0;
};
OUTGAME_BG outgame_bg;

// Steps a layout object's load; a refused request counts as no layout, so
// that an absent file never holds a screen. True once loaded or refused.
bool ObjLoad(BP_OBJ*& obj) {
    if (!obj) return true;
    if (obj->Load()) return true;
    // Still loading without a valid handle means the request was refused. The object is deleted
    // and the caller's pointer cleared, so later code sees no layout.
    if (obj->state == BP_OBJ_LOADING && obj->GetHandle() < 0) {
        delete obj;
        obj = nullptr;
        return true;
    }
    return false;
}

void ObjDelete(BP_OBJ*& obj) {
    if (!obj) return;
    obj->Release();
    delete obj;
    obj = nullptr;
}

// Makes at most one state change per call. Disabling during the fade-in does not cut it short: the
// cover reaches SHOWN first and only then goes out.
void CoverStep() {
    OUTGAME_BG& bg = outgame_bg;
    if (!bg.cover) return;
    switch (bg.cover_state) {
        case OUTGAME_COVER_IDLE:
            if (bg.enable && bg.cover->In("in")) bg.cover_state = OUTGAME_COVER_IN;
            break;
        case OUTGAME_COVER_IN:
            if (bg.cover->IsInEnd()) bg.cover_state = OUTGAME_COVER_SHOWN;
            break;
        case OUTGAME_COVER_SHOWN:
            if (!bg.enable) bg.cover_state = OUTGAME_COVER_OUT;
            break;
        case OUTGAME_COVER_OUT:
            if (bg.cover->Out("out")) bg.cover_state = OUTGAME_COVER_IDLE;
            break;
        default:
            break;
    }
}

// NONE counts as idle, so a cover that never loaded cannot block the stop.
bool CoverIdle() {
    const OUTGAME_BG& bg = outgame_bg;
    return !bg.cover || bg.cover_state == OUTGAME_COVER_IDLE || bg.cover_state == OUTGAME_COVER_NONE;
}

}  // namespace

void OutgameBgStart(int kind, int file, int arg) {
    OUTGAME_BG& bg = outgame_bg;
    bg.kind = kind;
    bg.arg = arg;
    bg.loaded = 0;
    delete bg.cover;
    bg.cover = new BP_OBJ(kCoverFile);
    bg.cover_state = OUTGAME_COVER_NONE;
    bg.enable = 0;
    if (kind == OUTGAME_BG_MOVIE) {
        delete bg.movie;
        bg.movie = new TITLE_OBJ(file);
    } else if (kind == OUTGAME_BG_LAYOUT) {
        delete bg.layout;
        bg.layout = new BP_OBJ(file);
    } else if (kind == OUTGAME_BG_MENU) {
        MenuBgStart(file, 1);
    }
}

int OutgameBgIsLoaded() {
    OUTGAME_BG& bg = outgame_bg;
    if (bg.loaded) return 1;
    bool done = true;
    if (bg.kind == OUTGAME_BG_LAYOUT) {
        done = ObjLoad(bg.layout);
        if (done && bg.layout) {
            bg.layout->In("in");
            // The item can only be hidden here, once the layout is loaded and has a handle.
            if (bg.arg != -1) B2dSprSetDisp(B2dCtlFindItem(bg.layout->GetHandle(), bg.arg), 0);
        }
    } else if (bg.kind == OUTGAME_BG_MENU) {
        done = MenuBgIsReady(bg.arg) != 0;
    } else if (bg.kind == OUTGAME_BG_MOVIE) {
        done = !bg.movie || bg.movie->CheckReady();
    }
    bg.loaded = done;
    return done;
}

int OutgameBgLoadWait() {
    OUTGAME_BG& bg = outgame_bg;
    if (!ObjLoad(bg.cover)) return 0;
    // Only NONE is changed, so calling this again does not disturb a cover that is already fading
    // or shown.
    if (bg.cover && bg.cover_state == OUTGAME_COVER_NONE) bg.cover_state = OUTGAME_COVER_IDLE;
    return 1;
}

void OutgameBgEnable() { outgame_bg.enable = 1; }
void OutgameBgDisable() { outgame_bg.enable = 0; }

void OutgameBgDraw() {
    CoverStep();
    if (outgame_bg.kind == OUTGAME_BG_MENU) MenuBgDraw();
    else if (outgame_bg.kind == OUTGAME_BG_MOVIE && outgame_bg.movie) outgame_bg.movie->Draw();
}

int OutgameBgIsReady() {
    OUTGAME_BG& bg = outgame_bg;
    switch (bg.kind) {
        case OUTGAME_BG_LAYOUT: return !bg.layout || bg.layout->IsInEnd();
        case OUTGAME_BG_MENU: return MenuBgIsInEnd() != 0;
        // The movie's fade-in is requested by this poll, not by OutgameBgStart, so a movie screen
        // has to keep calling it until it returns 1.
        case OUTGAME_BG_MOVIE: return !bg.movie || bg.movie->FadeIn(kMovieFadeFrames);
        default: return 1;
    }
}

// Only the menu background needs a separate stop; the layout and the movie begin to leave when
// OutgameBgIsStopped is polled.
void OutgameBgStop() {
    if (outgame_bg.kind == OUTGAME_BG_MENU) MenuBgStop();
}

int OutgameBgIsStopped() {
    OUTGAME_BG& bg = outgame_bg;
    // Stepping the cover here lets it fade out even if the screen no longer draws. The background
    // waits for it, and while enable is still set the result stays 0.
    CoverStep();
    if (!CoverIdle() || bg.enable) return 0;
    switch (bg.kind) {
        case OUTGAME_BG_LAYOUT: return !bg.layout || bg.layout->Out("out");
        case OUTGAME_BG_MENU: return MenuBgRelease() != 0;
        case OUTGAME_BG_MOVIE: return !bg.movie || bg.movie->FadeOut(kMovieFadeFrames);
        default: return 1;
    }
}

// Takes at least two calls, as the first only starts the stop. It does not disable the cover, so
// the caller must have done that or it never finishes.
int OutgameBgStopAndRelease(int16_t* step) {
    if (*step == 0) {
        OutgameBgStop();
        *step = 1;
        return 0;
    }
    if (!OutgameBgIsStopped()) return 0;
    OutgameBgRelease();
    return 1;
}

void OutgameBgRelease() {
    OUTGAME_BG& bg = outgame_bg;
    ObjDelete(bg.cover);
    bg.cover_state = OUTGAME_COVER_NONE;
    bg.enable = 0;
    // The menu background was already released by OutgameBgIsStopped, so only the kind is cleared
    // and the fade layer is left alone.
    if (bg.kind == OUTGAME_BG_MENU) {
        bg.kind = OUTGAME_BG_NONE;
        return;
    }
    if (bg.kind != OUTGAME_BG_LAYOUT && bg.kind != OUTGAME_BG_MOVIE) return;
    ObjDelete(bg.layout);
    delete bg.movie;
    bg.movie = nullptr;
    GetCmnFadeLayer()->Term();
    bg.kind = OUTGAME_BG_NONE;
}

// Looping sounds are paused and exclusive mode is set before the music starts; OutgameBgmStop
// undoes the steps in reverse order.
void OutgameBgmPlay(int file) {
    SndBufAllPauseLoopSnd();
    StreamAutoSetExclusiveMode(1, 30);
    SndBgmPlay(file, 100, 4096, 30, nullptr, 1, 0);
}

void OutgameBgmStop() {
    SndBgmStop(30, 0);
    StreamAutoSetExclusiveMode(0, 30);
    SndBufAllRestartLoopSnd();
}

int OutgameBgObjIsUsed() { return outgame_bg.kind == OUTGAME_BG_MOVIE; }

// Showing the object means pausing the movie and hiding it means resuming, so OutgameBgObjIsShown
// reports the paused state.
void OutgameBgObjShow() {
    if (outgame_bg.kind == OUTGAME_BG_MOVIE && outgame_bg.movie) outgame_bg.movie->Pause();
}

void OutgameBgObjHide() {
    if (outgame_bg.kind == OUTGAME_BG_MOVIE && outgame_bg.movie) outgame_bg.movie->Resume();
}

int OutgameBgObjIsShown() {
    if (outgame_bg.kind == OUTGAME_BG_MOVIE && outgame_bg.movie) return outgame_bg.movie->IsPaused();
    // Without a movie the answer is 1, so a caller waiting for it goes straight on.
    return 1;
}

int OutgameBgObjIsReady() {
    if (outgame_bg.kind == OUTGAME_BG_MOVIE && outgame_bg.movie) return outgame_bg.movie->CheckReady();
    return 1;
}

int OutgameBgGetKind() { return outgame_bg.kind; }
uint8_t OutgameBgGetCoverState() { return outgame_bg.cover_state; }
