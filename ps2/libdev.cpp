/*
 * Each reset touches no state and simply reports success, 0.
 */
#include "ps2/libdev.h"

extern "C" {

int Vantor_sceDevVif0Reset(void) { return 0; }
int Vantor_sceDevVu0Reset(void) { return 0; }
int Vantor_sceDevVif1Reset(void) { return 0; }

}  // extern "C"
