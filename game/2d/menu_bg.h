// The menu background: while a story menu is open over play, the frozen game
// picture is drawn blurred and darkened behind an animated background layout
// whose two tinted pictures (items 1003 and 1004) take a colour table blended
// from two source pictures by the colour fade, with snow falling outside the
// real world. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"

// Files of the two colour-source pictures.
inline constexpr int MENU_BG_PIC_A = 4546;
inline constexpr int MENU_BG_PIC_B = 4547;

struct MENU_BG {
    int32_t dir;     // +1 appearing, -1 disappearing
    int32_t fade;    // 0-128, the colour fade
    int32_t darken;  // 0-110, the darkening of the game picture
    int32_t handle;  // the background layout, -1 none
    uint8_t* pic_a;
    uint8_t* pic_b;
    uint8_t* copy[2];  // working copies of picture A
    int32_t current;   // the copy used last
    int32_t load_a, load_b;
    int32_t blended;  // the colour blend of this frame is done
    int32_t enabled;  // the background layout is in use
    uint32_t size_a, size_b;  // bytes of each buffer
};
extern MENU_BG menu_bg;

// Starts appearing; when enabled, loads the two pictures and the layout.
void MenuBgStart(int layout_file, int enabled);
// 1 once everything has loaded and the layout plays "in" (hiding the item
// `hide` unless it is -1); always 1 when not enabled.
int MenuBgIsReady(int hide);
// One frame: the blurred game picture, then darken and fade step by dir.
// Returns the fade.
int MenuBgDraw();
int MenuBgIsInEnd();
// Closes early ("cancel" before fade 15, else "out").
void MenuBgCancel();
// Closes ("out").
void MenuBgStop();
// 1 once the layout has finished and everything is released.
int MenuBgRelease();

void MenuBgSetHandle(int handle);
int MenuBgGetHandle();
void MenuBgSetDir(int dir);
int MenuBgGetDir();
void MenuBgSetFade(int fade);
int MenuBgGetFade();
void MenuBgSetDarken(int darken);

// The colour-blend hook of items 1003 and 1004 (a sprite hook).
int MenuBgDrawBlend(const B2D_HOOK_ARGS* args);
