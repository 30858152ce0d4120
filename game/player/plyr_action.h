// Each character's special action on one button: the first character's
// flash that drives ghosts back, the second's slow motion, the third's
// braced stance (mode 10); the door mode (6) and the recoil mode (8).
#pragma once

#include <cstdint>

struct PLYR_WRK;

// Frames until the next flash; counted down each action frame.
extern float plyr_flash_wait;
// The door animation started last.
extern int32_t plyr_door_anime;

void PlyrActionCtrl();

int PlyrFlashAble();
int PlyrFlashInput();
void PlyrFlashRelease();
int PlyrFlashIsReady();
void PlyrFlashNumInit();
void PlyrFlashNumSub(int n);
int PlyrGetFlashNum();
// The flash uses of a level; 255 the current one.
int PlyrFlashNumByLv(int lv);
int PlyrIsFlashRecoil();

int PlyrMode10Start(PLYR_WRK* wrk);
void PlyrMode10Ctrl(PLYR_WRK* wrk);
void PlyrMode10End(PLYR_WRK* wrk);
int PlyrMode10AnimeEnd(PLYR_WRK* wrk);
int PlyrIsMode10(PLYR_WRK* wrk);
int PlyrMode10IsStarting(PLYR_WRK* wrk);
// Ends the stance's switches; the mode is left to the caller.
void PlyrMode10Cancel(PLYR_WRK* wrk);

int PlyrCamAble();
int PlyrCamInput();

void PlyrDoorStart(int door, int side);
// 1 on the frame the door mode ends.
int PlyrDoorCtrl();
int PlyrDoorEnd();
int DoorMotionIsEnd();

void PlyrMode8Ctrl();
