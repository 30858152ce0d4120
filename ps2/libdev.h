// Vector-unit and VIF device resets: nothing to reset on the host.
#pragma once

extern "C" {

int Vantor_sceDevVif0Reset(void);
int Vantor_sceDevVu0Reset(void);
int Vantor_sceDevVif1Reset(void);

}  // extern "C"
