// The message view: a long game-text message shown page by page in a layout
// window (types 0 and 1 of the layout-animation windows) with a title, a
// page counter, arrows, an optional list of up to 8 pictures the player can
// flip through, and the tutorial pictures of the message beside the text.
// Modes: 0 free reading, 1 timed reading (closes by itself when the text has
// no page waiting), 2 free reading without setting up the fade layer. One
// global record; game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

struct MENU_PIC;
class CTutorial;

constexpr int MSG_VIEW_PICS = 8;

struct MSG_VIEW {
    int32_t group;
    int32_t number;  // the title; the body is number + 2
    int32_t view;    // 0 text, 1 picture
    int32_t pic_count;
    int32_t pics[MSG_VIEW_PICS];
    int32_t pic_csr;
    int32_t mode;
};
extern MSG_VIEW msg_view;
extern MENU_PIC* msg_view_map;
extern CTutorial* msg_view_pic;

void MsgViewSetMode(int mode);
void MsgViewSetMsg(int group, int number);
// At most 8 pictures are kept; a longer list is cut (and logged).
void MsgViewSetPics(const int32_t* list, int count);
void MsgViewBackToText(int handle);
void MsgViewPicFirst();

int MsgViewOnOpen(int handle);
int MsgViewOnOpenB(int handle);
int MsgViewOnUpdate(int handle);
int MsgViewOnClose(int handle);
void MsgViewOpen();

int MsgViewDrawText(const B2D_HOOK_ARGS* args);
int MsgViewDrawTitle(const B2D_HOOK_ARGS* args);
int MsgViewDrawPageNum(const B2D_HOOK_ARGS* args);
int MsgViewDrawPic(const B2D_HOOK_ARGS* args);
int MsgViewDrawPrevArrow(const B2D_HOOK_ARGS* args);
int MsgViewDrawNextArrow(const B2D_HOOK_ARGS* args);
int MsgViewDrawPrevArrowQuad(const B2D_HOOK_ARGS* args);
int MsgViewDrawNextArrowQuad(const B2D_HOOK_ARGS* args);
int MsgViewDrawQuadReset(const B2D_HOOK_ARGS* args);
int MsgViewDrawPicSelQuad(const B2D_HOOK_ARGS* args);
int MsgViewDrawNone(const B2D_HOOK_ARGS* args);
