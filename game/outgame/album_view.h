// The album screen's two pages: the five album layouts, the page fades,
// the page cursors, the menu and sort rows, three guide lines and the fade
// layer between the album's phases. It only draws; the album's phases
// decide what is shown. Game thread only.
#pragma once

#include <cstdint>

#include "vantor/vantor_menu_mouse.h"

constexpr int ALBUM_LAYOUT_NUM = 5;
constexpr int ALBUM_PAGE_ALPHA_MAX = 128;
constexpr int ALBUM_ROW_STEP = 37;  // menu and sort rows

struct ALBUM_PAGE {
    int32_t on;
    uint8_t alpha;
    struct {
        int8_t slot;
        uint8_t gray;  // 128 normal, 64 greyed
        uint8_t alpha;
        int32_t on;
        int32_t frozen;
    } csr;
    int32_t arrows;
};
extern ALBUM_PAGE album_page[2];

struct ALBUM_GUIDE_LINE {
    int16_t want_group, want_msg;
    int16_t shown_group, shown_msg;
    uint8_t alpha;
};
extern ALBUM_GUIDE_LINE album_guide[3];

void AlbumViewLayoutCreate();
int AlbumViewLayoutLoad();
void AlbumViewLayoutIn(int open_arg);
int AlbumViewLayoutIsInEnd();
int AlbumViewLayoutOut();
void AlbumViewLayoutRelease();
// Drops the layout objects without touching them, for a system heap laid
// anew under them (their cursor records lived there).
void AlbumViewLayoutForget();
int AlbumViewLayoutHandle(int i);  // -1 when not loaded

int AlbumViewPlayMenu(int on);
int AlbumViewPlaySort(int on);
int AlbumViewPlayPageTurn(int back, int side);
int AlbumViewPlayLoad(int back);

void AlbumViewPageSetOn(int side, int on);
void AlbumViewUpdatePages(int photo, int other);
void AlbumViewSelectPage(int side);
int AlbumViewGetSelectPage();
void AlbumViewSelectSlot(int side, int slot);
void AlbumViewPageCsrSetPos(int side, int slot);
void AlbumViewPageCsrSetOn(int side, int on);
void AlbumViewPageCsrSetGray(int side, int level);
void AlbumViewPageCsrFreeze(int side, int freeze);
void AlbumViewArrowSetDisp(int side, int show);

void AlbumViewMenuRowSetRgb(int mask);
void AlbumViewMenuCsrSet(int row);
void AlbumViewSortRowSetRgb(int mask);
void AlbumViewSortCsrSet(int key);
void AlbumViewMsgInit();
void AlbumViewMsgSet(int line, int group, int message);
void AlbumViewMsgStep();
void AlbumViewSetMsgVariant(int v);
int AlbumViewGetMsgVariant();
void AlbumViewShowItem45a(int on);
void AlbumViewShowCopyItem(int on);
void AlbumViewSetFadeLayer(int phase);
// The fade layer's label for a phase, -1 to hide it.
int AlbumViewFadeLabel(int phase);

// Photo details and the enlarged picture give way to guide line 0.
int AlbumViewDetailAlpha(int page_alpha);
// What the enlarged photo shows for the current album: 0 hidden, else the
// alpha of the picture frame (half for a free photo).
int AlbumViewFrameAlpha(int page_alpha, int used);

// Mouse boxes on the 640 x 448 frame, from the boxes the layout drew last
// frame; 0 (box untouched) when the item was not drawn.
// The cover picture a side shows: the camera file's or the album's cover
// while its page is on, -2 (none) otherwise.
int AlbumViewCoverFile(int side);

struct B2D_HOOK_ARGS;
// Draws the item with nearest-texel magnification, the cached filter put
// back afterwards.
int AlbumViewHookNearest(const B2D_HOOK_ARGS* args);
struct MENU_PIC;
// Draws part of a cover picture over a sprite item: texels from (u, v) at the
// item's place and size, its alpha multiplied by scale.
void AlbumViewDrawCoverPart(MENU_PIC* pic, const B2D_HOOK_ARGS* args, int u, int v, float scale);

int AlbumViewMouseCell(int side, int cell, Vantor_MenuBox* box);
int AlbumViewMouseMenuBox(Vantor_MenuBox* box);  // the menu cursor's row
int AlbumViewMouseSortBox(Vantor_MenuBox* box);  // the sort cursor's row
int AlbumViewMouseConfBox(int i, Vantor_MenuBox* box);  // answer 0 yes, 1 no
