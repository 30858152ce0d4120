// The map page of the story menu (phase 58): opened from the top page or,
// without the top page and the menu backdrop, straight from the field with
// the map button. The player scrolls the map screen with the directions or
// by dragging with the mouse, switches between two zooms with confirm,
// steps through the floors with L1 and R1 (with a cross-fade) and closes
// with cancel. Game thread only.
#pragma once

#include <cstdint>

// A step of the page: -1 to stay, else the phase to request.
typedef int (*STORY_MAP_STEP)();

struct STORY_MAP {
    int32_t zoom;  // 0 or 1; kept from one opening to the next
    int32_t floor;
    float scroll_x, scroll_y;
    int32_t moved;  // the map scrolled this frame
    float scale[2];
    STORY_MAP_STEP step;
    int32_t centre_x, centre_y;  // the screen point that picks the room
};
extern STORY_MAP story_map;
// The phase the page started from, also the one it returns to.
extern int16_t story_map_from;

constexpr int STORY_MAP_FADE_FRAMES = 8;

int init_StoryMenu_Map();
int one_StoryMenu_Map();
int end_StoryMenu_Map();

int StoryMapStepMain();
int StoryMapStepFloorOut();
int StoryMapStepFloorSwap();
int StoryMapStepFloorIn();
void StoryMapDraw();

// 1024 x the zoom's scale.
int StoryMapGetScale();
// At program end: the colour tables and the map screen.
void StoryMapRelease();
