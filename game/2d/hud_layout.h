// The in-game HUD: one layout file chosen by character, mode and equipment
// (health bar, slow-motion gauge, film icon and count, flash count, lenses,
// candle flame, the face of the character in play), loaded into the last
// free layout slot. The HUD positions, scales, shows and hides its items and
// binds hooks that read the player, camera and candle state each frame.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"

// Files: {no flash 0, 1, 2 lens slots}, {flash 0, 1, 2 lens slots}, the
// second character with its camera, the HUD off. Files of 1 and 2 lens slots
// add the language index.
extern const int hud_file_tbl[8];
// Per mode: open, close after a finished animation, back, close otherwise.
extern const char* const hud_label[2][4];
// Sprites by equipped lens id; ids 9 and above show the last.
extern const char* const hud_lens_sprite[10];

class HUD_LAYOUT {
public:
    enum { STATE_WAIT = 0, STATE_OPEN = 1, STATE_RUN = 2 };
    enum { MODE_NORMAL = 0, MODE_ITEM_CAMERA = 1 };

    // Resets the health display and the slow-motion gauge, reads what the
    // character in play may use and requests the layout.
    explicit HUD_LAYOUT(int mode);
    // Releases the layout and resets the health display and gauge again.
    ~HUD_LAYOUT();
    HUD_LAYOUT(const HUD_LAYOUT&) = delete;
    HUD_LAYOUT& operator=(const HUD_LAYOUT&) = delete;

    int IsReady() const;  // 1 set up or refused (none), 0 loading
    int GetFileNo() const;
    // 1 after playing the mode's label `index` (0-3); 0 when the label is
    // missing, the readiness result while not ready.
    int Play(int index);
    // Before the layout has started: state 2 and 0. Otherwise plays the
    // close label for a finished or an unfinished opening.
    int Close();
    // One frame; the layout frame pass's result.
    int Main();
    int Start();  // binds the items
    int Idle();   // one frame of animation

    int Handle() const;  // the layout's slot, -1 none

    int32_t state;
    int32_t file_no;
    int32_t x, y;  // the whole layout's screen offset
    int32_t mode;
    uint8_t chr;  // the character in play, 0-2
    uint8_t flash;
    uint8_t camera;
    uint8_t hud_off;
    int32_t lens_num;  // lens slots shown, 0-2

private:
    int UpdateItems();
    int Animate();
};

// The candle flame's flicker: scale and alpha factor eased from a start to
// random targets over 7 frames, again and again.
struct HUD_FIRE {
    HUD_FIRE();
    // One frame: the current values, then the time; new targets once it
    // passes 7.
    void Step(float time_scale);
    void NewTargets();

    float scale_x, scale_y, alpha;
    float time;  // frames
    float start_x, start_y, start_alpha;
    float target_x, target_y, target_alpha;
};
HUD_FIRE* GetHudFire();

// The HUD's item hooks.
int HudDrawHp(const B2D_HOOK_ARGS* args);        // sprite form
int HudDrawFilmIcon(const B2D_HOOK_ARGS* args);  // sprite form
int HudDrawFilmNum(const B2D_HOOK_ARGS* args);   // hook-item form
int HudDrawFlashNum(const B2D_HOOK_ARGS* args);  // hook-item form
int HudDrawLens(const B2D_HOOK_ARGS* args);      // hook-item form
int HudDrawFire(const B2D_HOOK_ARGS* args);      // sprite form
