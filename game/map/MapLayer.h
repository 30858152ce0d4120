// One floor of the map screen's plan as a stack of up to five layout
// packages (the floor's layers): loaded and waited for together, faded,
// scrolled and scaled together, with the player marker placed on the floor
// the player is on and the room item under a pointer picked. The map screen
// keeps two to cross-fade between floors. Game thread only.
#pragma once

#include <cstdint>

struct B2D_ITEM;
struct MAP_SNAP_ROW;

class CMapLayer {
public:
    static constexpr int kLayers = 5;

    CMapLayer();

    void Load(int floor);
    int IsReady();
    void Fade(int start, int target, int frames);
    void Draw();
    int PlayDefault();
    int PlayLabel(const char* label);
    void Release();
    int IsStill();
    void SetScroll(int x, int y);
    void SetScale(int x, int y);
    B2D_ITEM* Pick(int x, int y);
    B2D_ITEM* SetPlayer(int floor, int x, int y);
    // Offered: the alpha of every layout; run (package flag 16 cleared) or
    // stop every layout; the item at a point without changing the pick.
    void SetAlphaAll(int alpha);
    void SetRun(int run);
    B2D_ITEM* FindAt(int x, int y, int* layer);

    int32_t layouts[kLayers];
    int32_t fade_start, fade_target, fade_length, fade_count;
    int32_t ready;
    int32_t floor;
    MAP_SNAP_ROW* picked_row;
    int32_t picked_layer;
    int32_t player_scroll_x, player_scroll_y;
};
