/*
 * Keeps the camera's state and steps it from frame to frame. One static PHOTO_MODE_WRK holds all
 * the parts, and the functions at the end hand out pointers into it. Init or LoadRestore prepares
 * the state, then Main advances the parts that the current mode and the raised finder call for,
 * and the HUD and view fades after them. The sound bank follows the mode: SetMode swaps banks and
 * PhotoModeSePlay plays from the current one. The tegata file has its own cycle of request,
 * polling, fading and release.
 */
#include "game/photo/photo_mode.h"

#include <algorithm>

#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/photo/finder_charge.h"
#include "game/photo/finder_judge.h"
#include "game/player/player.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"

namespace {

PHOTO_MODE_WRK photo_mode_wrk;
signed char focus_value = 80;

constexpr float kZoomMin = 0.7f, kZoomMax = 1.3f, kZoomStep = 0.03f;
constexpr int kFuncZoom = 6;
constexpr int kLockFilmSelect = 21;
constexpr int kKeyZoomIn = 24, kKeyZoomOut = 23, kKeyAction = 18;
constexpr int kHudShow = 139, kGaugeShow = 140, kFadeIn = 30, kFadeOut = -5;
constexpr int kFocusEffect = 5;
constexpr int kTegataMax = 90;
constexpr uint64_t kFlagHudHold = 1ull << 8;
constexpr uint64_t kFlagChr1Hud = 1ull << 4;

// A mode without a bank gives -1, which makes loading, releasing and playing do nothing.
int ModeBank(int mode) {
    if (mode == PHOTO_MODE_FINDER) return PHOTO_SE_BANK_FINDER;
    if (mode == PHOTO_MODE_REAL) return PHOTO_SE_BANK_REAL;
    return -1;
}

void LoadBank(int mode) {
    const int bank = ModeBank(mode);
    if (bank >= 0) SndSeBankLoad(bank);
}

void ReleaseBank(int mode) {
    const int bank = ModeBank(mode);
    if (bank >= 0) SndSeBankRelease(bank, 0);
}

bool PhotoModeInFinder() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && (p->flags & PLYR_FLG_FINDER) != 0;
}

bool KeyOn(int action) { return CheckPadNowPlaySe(int(pad_key[action] & 0xFFFF), -1, 0) != 0; }
bool KeyTrg(int action) { return CheckPadTrgPlaySe(int(pad_key[action] & 0xFFFF), -1, 0) != 0; }

bool HudWanted() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return false;
    if (p->flags & (PLYR_FLG_BATTLE | PLYR_FLG_FINDER | kFlagHudHold)) return true;
    // Low health keeps the HUD up: with hp_max 100 that is 1 to 20 points. At 0 this test no
    // longer holds.
    if (p->hp > 0 && p->hp <= p->hp_max / 5) return true;
    if ((PlyrFlashAble() || PlyrCamAble()) && KeyTrg(kKeyAction)) return true;
    return PlyrGetCurNo() == 1 && (p->flags & kFlagChr1Hud) != 0;
}

// The player's shot wait holds the reload.
bool ShotWaitRuns() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && p->shot_wait != 0;
}

}  // namespace

void PHOTO_MODE_WRK::Init() {
    zoom = 1.0f;
    PhotoShakeReset();
    // The mode is set first because LoadBank takes its bank from it.
    mode = PHOTO_MODE_FINDER;
    LoadBank(mode);
    EneMarkInit(&mark);
    PhotoWrk180Init(&w180);
    charge = {};
    charge.Init();
    charge.se = -1;
    reload = {};
    PhotoChargerInit(&reload, 1);  // ready after one frame
    end_se = 0;
    FilmInit(&film);
    FilamentInit(&filament);
    // The filament belongs to the camera, not to the raised finder: it
    // fades in as play starts (a new game and a load alike), so that what
    // it senses shows outside the finder from the first frames.
    FilamentFadeIn(&filament);
    PhotoWrk274Init(&w274);
    PhotoWrk288Init(&w288);
    PlyrGaugeInit(&slow);
    lens.Init();
    tegata_loaded = 0;
    // The pointer is forgotten here, not freed, so a buffer still held has to go through
    // TegataRelease before Init.
    tegata_buf = nullptr;
    tegata_id = -1;
    tegata_level = 0;
    tegata_step = 0;
    view_div = 0;
    view_alpha = {0, 0};
    HudFadeInit();
}

void PHOTO_MODE_WRK::LoadRestore() {
    // The mode may have come from the loaded data, so its bank is requested again before the film
    // and lens values are checked.
    LoadBank(mode);
    FilmLoadCheck(&film);
    lens.LoadCheck();
}

// Changes the mode alone; unlike SetMode it does not swap the sound banks.
void PHOTO_MODE_WRK::ClearFlag() { mode = PHOTO_MODE_FINDER; }

// The old bank is released before the new one is requested. With the mode unchanged nothing is
// loaded unless `force` is set.
void PHOTO_MODE_WRK::SetMode(int m, int force) {
    if (m != mode) {
        ReleaseBank(mode);
        LoadBank(m);
    } else if (force != 0) {
        LoadBank(m);
    }
    mode = static_cast<uint8_t>(m);
}

int PHOTO_MODE_WRK::GetMode() { return mode; }
// Writing through this pointer bypasses the bank swap in SetMode.
uint8_t* PHOTO_MODE_WRK::GetModePtr() { return &mode; }
float PHOTO_MODE_WRK::GetZoom() { return zoom; }
void PHOTO_MODE_WRK::ZoomReset() { zoom = 1.0f; }

void PHOTO_MODE_WRK::ZoomCtrl() {
    // With function 6 not switched on, the zoom goes back to 1.0. Otherwise it moves 0.03 a frame,
    // about ten frames from 1.0 to either limit, and zooming in wins when both keys are down.
    if (!lens.GetFunc(kFuncZoom)) {
        zoom = 1.0f;
        return;
    }
    if (KeyOn(kKeyZoomIn))
        zoom = std::min(zoom + kZoomStep, kZoomMax);
    else if (KeyOn(kKeyZoomOut))
        zoom = std::max(zoom - kZoomStep, kZoomMin);
}

int PHOTO_MODE_WRK::GetFilmPower() {
    if (mode == PHOTO_MODE_REAL) return 0;
    // A film type past the end of the table uses the last entry.
    return photo_film_power[std::min<int>(film.type, FILM_TYPE_NUM - 1)];
}

int PHOTO_MODE_WRK::IsFinderReady() {
    const int16_t* n = ItemGetCnt(PHOTO_CAMERA_ITEM);
    return n != nullptr && *n > 0 && mode == PHOTO_MODE_FINDER;
}

void PHOTO_MODE_WRK::SetViewFade(int frames) {
    // Kept in a byte, so frames must stay within 0 to 255; 0 turns the view fade off.
    view_div = static_cast<uint8_t>(frames);
    view_alpha = {0, 0};
}

int PHOTO_MODE_WRK::GetViewAlpha() {
    // With the finder up the answer is a full 128 whatever the fade has reached; the faded value
    // shows only after the finder goes down.
    if (PhotoModeInFinder()) return 128;
    return view_div != 0 ? view_alpha.value : 0;
}

void PHOTO_MODE_WRK::HudFadeInit() {
    hud_alpha = {0, 0};
    gauge_alpha = {0, 0};
    hud_time = 0;
    gauge_time = 0;
}

void PHOTO_MODE_WRK::HudFadeMain() {
    if (HudWanted()) {
        hud_alpha.delta = kFadeIn;
        // A running count is not restarted. The HUD stays up for the rest of its 139 frames after
        // the wish ends, then fades by 5 a frame.
        if (hud_time == 0) hud_time = kHudShow;
    }
    if (filament.level > 0.0f) {
        gauge_alpha.delta = kFadeIn;
        if (gauge_time == 0) gauge_time = kGaugeShow;
    }
    if (hud_time > 0 && --hud_time == 0) hud_alpha.delta = kFadeOut;
    if (gauge_time > 0 && --gauge_time == 0) gauge_alpha.delta = kFadeOut;
    // The fades step after both counters, so a change of direction takes effect in the same frame.
    hud_alpha.Work();
    gauge_alpha.Work();
}

void PHOTO_MODE_WRK::Main() {
    const bool finder = PhotoModeInFinder();
    TegataMain();
    if (mode == PHOTO_MODE_REAL) {
        // In this mode the filament works only in world 0 and for character 2; the other branch
        // runs it without a condition.
        if (ingame_wrk.world == 0 && PlyrGetCurNo() == 2) FilamentWork(&filament);
        HudHpWork(&hud_hp);
        PlyrGaugeMain(&slow);
        if (!ShotWaitRuns()) PhotoChargerWork(&reload, 1);
        if (finder) {
            EneMarkWork(&mark);
            PhotoWrk180Main(&w180);
            FilmWork(&film);
            PhotoWrk288Main(&w288);
        }
    } else {
        // Every mode other than PHOTO_MODE_REAL comes here. Lens, charge, film selection and zoom
        // are stepped only in this branch.
        FilamentWork(&filament);
        HudHpWork(&hud_hp);
        PlyrGaugeMain(&slow);
        lens.Work();
        if (!ShotWaitRuns()) PhotoChargerWork(&reload, 0);
        charge.SeMain();
        if (finder) {
            EneMarkWork(&mark);
            PhotoWrk180Main(&w180);
            FilmWork(&film);
            PhotoWrk274Work(&w274);
            PhotoWrk288Main(&w288);
            PhotoGage4bcWork(&w4bc);
            if (!IsLockTblOn(kLockFilmSelect)) {
                if (GetDirTrg(0)) FilmSelectPrev(&film);
                if (GetDirTrg(1)) FilmSelectNext(&film);
            }
            // Reached only with the finder raised, so the zoom keeps its value while the finder is
            // down.
            ZoomCtrl();
        }
    }
    HudFadeMain();
    if (view_div != 0) {
        // The step is a whole number: 30 frames give 4, which needs 32 frames for the full 128.
        // More than 128 frames give 0 and the fade stands still.
        view_alpha.delta = (finder ? 128 : -128) / view_div;
        view_alpha.Work();
    }
    if (finder) {
        // From 80 the value drops by 4 before each request, so the effect gets 76 down to 0 over
        // twenty frames. Lowering the finder rearms it.
        if (focus_value > 0) {
            focus_value = static_cast<signed char>(focus_value - 4);
            SetEffects(kFocusEffect, 1, int(focus_value));
        }
    } else {
        focus_value = 80;
    }
}

void PHOTO_MODE_WRK::TegataLoad() {
    // A held buffer means the file is loaded or on its way, so repeated calls make no second
    // request. After a failed allocation the pointer is null and a later call tries again.
    if (tegata_buf != nullptr) return;
    tegata_loaded = 0;
    const int size = GetFileSize(PHOTO_TEGATA_FILE);
    if (size <= 0) return;
    tegata_buf = heapCtrlMalloc(GetSystemHeapWrkP(), size);
    if (tegata_buf == nullptr) return;
    tegata_id = LoadReq(PHOTO_TEGATA_FILE, tegata_buf);
}

int PHOTO_MODE_WRK::TegataIsReady() {
    if (tegata_id == -1) return 0;
    // The end of the load is latched, so the loader is not asked again once it has reported it.
    if (tegata_loaded == 0 && IsLoadEnd(tegata_id)) tegata_loaded = 1;
    return tegata_loaded;
}

void PHOTO_MODE_WRK::TegataRelease() {
    if (tegata_buf != nullptr) heapCtrlFree(GetSystemHeapWrkP(), tegata_buf);
    tegata_buf = nullptr;
    tegata_loaded = 0;
    tegata_id = -1;
    tegata_level = 0;
    tegata_step = 0;
}

void PHOTO_MODE_WRK::TegataFadeIn(int frames) {
    // A whole step towards 90: 30 frames give 3, 40 give 2 and so take 45, more than 90 give 0.
    // Zero frames count as one.
    tegata_step = static_cast<int8_t>(kTegataMax / (frames != 0 ? frames : 1));
}

void PHOTO_MODE_WRK::TegataFadeOut(int frames) {
    tegata_step = static_cast<int8_t>(-kTegataMax / (frames != 0 ? frames : 1));
}

void PHOTO_MODE_WRK::TegataMain() {
    // The sum is formed as int and clamped before it is narrowed, so 90 + 90 cannot overflow the
    // signed byte. The step stays set after the fade and the clamp holds the level at its end.
    tegata_level = static_cast<int8_t>(std::clamp(tegata_level + tegata_step, 0, kTegataMax));
}

int PhotoModeSePlay(int number, int volume, int pitch) {
    const int bank = ModeBank(photo_mode_wrk.mode);
    if (bank < 0 || !SndSeBankIsEntry(bank) || !SndSeBankIsLoaded(bank)) return -1;
    // The bank goes in the upper 16 bits and the sound number in the lower 16. Nothing is played
    // until the bank is loaded.
    const uint32_t id = (uint32_t(bank) << 16) | (uint32_t(number) & 0xFFFF);
    const int voice = SndSePlay(id, volume, pitch, 0, nullptr, 0);
    return voice < 0 ? -1 : voice;
}

void TegataFadeIn(int frames) { GetPhotoModeWrk()->TegataFadeIn(frames); }
void TegataFadeOut(int frames) { GetPhotoModeWrk()->TegataFadeOut(frames); }

// The pointers lead into static storage, so they stay valid across Init, which resets the parts in
// place.
PHOTO_MODE_WRK* GetPhotoModeWrk() { return &photo_mode_wrk; }
PHOTO_ENE_MARK* GetPhotoEneMark() { return &photo_mode_wrk.mark; }
PHOTO_WRK_180* GetPhotoModeWrk180() { return &photo_mode_wrk.w180; }
HUD_HP_WRK* GetHudHpWrk() { return &photo_mode_wrk.hud_hp; }
PHOTO_WRK_1E8* GetPhotoModeWrk1e8() { return &photo_mode_wrk.charge; }
PHOTO_CHARGER* GetPhotoModeWrk220() { return &photo_mode_wrk.reload; }
FILM_WRK* GetFilmWrk() { return &photo_mode_wrk.film; }
FILAMENT_WRK* GetPhotoModeWrk244() { return &photo_mode_wrk.filament; }
PHOTO_WRK_274* GetPhotoModeWrk274() { return &photo_mode_wrk.w274; }
PHOTO_WRK_288* GetPhotoModeWrk288() { return &photo_mode_wrk.w288; }
PLYR_GAUGE* GetAlbumSaveDisp() { return &photo_mode_wrk.slow; }
LENS_WRK* GetLensWrk() { return &photo_mode_wrk.lens; }
PHOTO_WRK_4BC* GetPhotoModeWrk4bc() { return &photo_mode_wrk.w4bc; }
