// The one background of the screens that open outside play or over it (the
// card screens, the album, the game's options): the title movie (kind 0), a
// layout file (kind 1) or the menu background (kind 2), with a cover layout
// that fades in and out over it while enabled, and the music those screens
// play. Game thread only.
#pragma once

#include <cstdint>

enum : int32_t { OUTGAME_BG_NONE = -1, OUTGAME_BG_MOVIE = 0, OUTGAME_BG_LAYOUT = 1, OUTGAME_BG_MENU = 2 };
enum : uint8_t {
    OUTGAME_COVER_IDLE = 0,
    OUTGAME_COVER_IN = 1,
    OUTGAME_COVER_SHOWN = 2,
    OUTGAME_COVER_OUT = 3,
    OUTGAME_COVER_NONE = 255,
};

void OutgameBgStart(int kind, int file, int arg);
int OutgameBgIsLoaded();
int OutgameBgLoadWait();
void OutgameBgEnable();
void OutgameBgDisable();
void OutgameBgDraw();
int OutgameBgIsReady();
void OutgameBgStop();
int OutgameBgIsStopped();
void OutgameBgRelease();
// A phase's end step for a screen that owns the background: stops it, then
// releases it once stopped. `step` is the phase's own step counter, from 0;
// 1 once the background is released.
int OutgameBgStopAndRelease(int16_t* step);
void OutgameBgmPlay(int file);
void OutgameBgmStop();
int OutgameBgObjIsUsed();
void OutgameBgObjShow();
void OutgameBgObjHide();
int OutgameBgObjIsShown();
int OutgameBgObjIsReady();

// The kind in use and the cover's state.
int OutgameBgGetKind();
uint8_t OutgameBgGetCoverState();
