// The camera weapon's one work record: markers, shot-state point, health
// display, spirit charge, reload, film, filament, chance pulse, score panel,
// slow gauge, lenses, camera gauge, the camera mode with its sound bank, the
// finder zoom, the hand-print overlay and the HUD and view fades. There is
// one instance; the getters hand out its parts. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/g2d_draw.h"
#include "game/photo/fndr_parts.h"
#include "game/photo/fndr_variable.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_gauge.h"
#include "game/photo/photo_lens.h"
#include "game/player/plyr_gauge.h"

// The camera modes and the sound bank of each.
constexpr int PHOTO_MODE_FINDER = 0;
constexpr int PHOTO_MODE_REAL = 1;
constexpr int PHOTO_SE_BANK_FINDER = 6813;
constexpr int PHOTO_SE_BANK_REAL = 7155;
// The item that is the camera.
constexpr int PHOTO_CAMERA_ITEM = 8;
// The hand-print overlay's file.
constexpr int PHOTO_TEGATA_FILE = 2766;

// The spirit charge (its behaviour lives with the shot control).
struct PHOTO_WRK_1E8 {
    int32_t sub_mode;
    int32_t percent;
    int32_t main;
    int32_t main_steps;
    int32_t sub;
    int32_t sub_prev;
    int32_t sub_steps;
    int32_t se;  // charge sound voice, -1 none
    float glow;
    float glow_hold;
    CWrkVariable<signed char, 0, 60> fade;
    float full_flash;
    float sub_rise;
    // The behaviour lives in finder_charge.cpp.
    void Init();
    void Reset();
    void Add(float dist_rate, float radius_rate, float step_rate, float factor, int speed);
    void Drain(int ch);
    void Main(int max_units);
    static float DistRate(float dist, int ch, int level);
    static float RadiusRate(float dist, int ch, int level);
    float StepRate(int ch, int max_units) const;
    static int GetMaxNum(int ch, int level);
    static int GetMax(int ch, int level);
    static float GetRange(int ch, int level);
    static int GetSpeed(int ch, int level);
    static int GetSpeedEquip(int level);
    int GetNum() const { return main_steps; }
    int GetNumSub() const { return sub_steps; }
    int IsMax() const;
    float GetDispRate() const { return 0.85f + glow; }
    void FadeIn();
    void FadeOut();
    void SeMain();
    void SeStop();
    // The charge display at the finder offset.
    void Draw(float x, float y, int alpha);
};

// The reload timer and its glow.
struct PHOTO_CHARGER {
    int16_t count;
    int16_t hold;
    int8_t glow;
    int8_t glow_step;
    int32_t glow_top;
    int32_t bottom_wait;
    int16_t time;
    int16_t se0_wait;
    int16_t se7_wait;
    int16_t ready;
};

// The score panel and the bonus counters of a shot.
struct PHOTO_WRK_288 {
    CPulseVariable<0> panel;
    CPulseVariable<0> icon[13];
    int32_t shown;
    int32_t bonus[12];
    int32_t total;
    int32_t points;  // the total capped at 99,999
    uint8_t finished, charged, objects, level, strong, weak;
};

struct PHOTO_MODE_WRK {
    PHOTO_ENE_MARK mark;
    PHOTO_WRK_180 w180;
    HUD_HP_WRK hud_hp;
    PHOTO_WRK_1E8 charge;
    PHOTO_CHARGER reload;
    FILM_WRK film;
    FILAMENT_WRK filament;
    PHOTO_WRK_274 w274;
    PHOTO_WRK_288 w288;
    PLYR_GAUGE slow;
    LENS_WRK lens;
    PHOTO_WRK_4BC w4bc;
    int32_t end_se;
    float zoom;  // 0.7..1.3
    uint8_t mode;
    int32_t tegata_loaded;
    void* tegata_buf;  // system heap, none when not loaded
    int32_t tegata_id;  // load request, -1 none
    int8_t tegata_level;  // 0..90
    int8_t tegata_step;
    CWrkVariable<int, 0, 128> hud_alpha;
    CWrkVariable<int, 0, 128> gauge_alpha;
    int32_t hud_time;
    int32_t gauge_time;
    CWrkVariable<int, 0, 128> view_alpha;
    uint8_t view_div;

    void Init();
    void LoadRestore();
    void ClearFlag();
    void SetMode(int mode, int force);
    int GetMode();
    uint8_t* GetModePtr();
    float GetZoom();
    void ZoomReset();
    void ZoomCtrl();
    int GetFilmPower();
    // Rearms the reload after a shot.
    void SetSub220Rate();
    int IsFinderReady();
    void SetViewFade(int frames);
    int GetViewAlpha();
    void HudFadeInit();
    void HudFadeMain();
    void Main();
    // The finder display (mode 0) or the real-camera display (mode 1), or
    // outside the finder the HUD as it fades.
    void Draw();
    // The damage number of the nearest active ghost showing one and, with
    // camera function 4, the camera gauge.
    void DrawNearEnemy(float x, float y, int alpha);
    // The hand-print overlay of the model-28 ghosts: its file loads into
    // a system-heap block (nothing when the file is absent or the heap is
    // full); its level fades within 0..90.
    void TegataLoad();
    int TegataIsReady();
    void TegataRelease();
    void TegataFadeIn(int frames);
    void TegataFadeOut(int frames);
    void TegataMain();
    // The two hand prints at the finder offset, at alpha x level / 128,
    // once the file is in.
    void TegataDraw(int alpha, float x, float y);
};

// The hand prints' two sprites (left, right), in the overlay file's page;
// the HUD log names them PHOTO_TEGATA_LOG + n.
extern const SPRT_DAT photo_tegata_sprt[2];
constexpr int PHOTO_TEGATA_LOG = 1000;

PHOTO_MODE_WRK* GetPhotoModeWrk();
// Plays camera sound `number` from the bank of the current camera mode
// while that bank is loaded: the voice, or -1 (bank not loaded, or a mode
// without a bank).
int PhotoModeSePlay(int number, int volume, int pitch);
// The overlay fades of the one camera work, as the ghost jobs and the
// player's status call them.
void TegataFadeIn(int frames);
void TegataFadeOut(int frames);
// The finder's ghost markers.
PHOTO_ENE_MARK* GetPhotoEneMark();
PHOTO_WRK_180* GetPhotoModeWrk180();
HUD_HP_WRK* GetHudHpWrk();
PHOTO_WRK_1E8* GetPhotoModeWrk1e8();
PHOTO_CHARGER* GetPhotoModeWrk220();
FILM_WRK* GetFilmWrk();
FILAMENT_WRK* GetPhotoModeWrk244();
PHOTO_WRK_274* GetPhotoModeWrk274();
PHOTO_WRK_288* GetPhotoModeWrk288();
PLYR_GAUGE* GetAlbumSaveDisp();
LENS_WRK* GetLensWrk();
PHOTO_WRK_4BC* GetPhotoModeWrk4bc();
