// Exception console: the game's crash screen prints into the game's log
// stream instead.
#pragma once

extern "C" {

void sceExcepConsOpen(unsigned int gs_x, unsigned int gs_y, int ch_w, int ch_h);
void sceExcepConsLocate(int x, int y);
int sceExcepConsPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int sceExcepSetDebugIOPHandler(void* handler, void* arg);

}  // extern "C"
