// Stand-ins for the input layer until it is built: nothing claims the
// keyboard or the pointer, and the mouse and gyro consumers take nothing.
#include "vantor/vantor_input.h"

extern "C" {

int Vantor_InputMenuKeysFree(void) { return 1; }
int Vantor_InputMenuPointerFree(void) { return 1; }
int Vantor_MenuMouseEvent(const SDL_Event*, int, int) { return 0; }
void Vantor_GameMouseEvent(const SDL_Event*, int) {}
void Vantor_GyroEvent(const SDL_Event*) {}
void Vantor_InputRefreshDevices(void) {}
int Vantor_MenuMouseDumpFrame(const char*) { return 0; }

}  // extern "C"
