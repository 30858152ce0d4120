/*
 * Only printing has an effect: the variable arguments go to the log as a va_list and its result
 * comes back unchanged.
 */
#include "ps2/libexcep.h"

#include "vantor/vantor_log.h"

#include <cstdarg>

extern "C" {

void sceExcepConsOpen(unsigned int, unsigned int, int, int) {}

void sceExcepConsLocate(int, int) {}

int sceExcepConsPrintf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = Vantor_LogVPrintf(fmt, args);
    va_end(args);
    return n;
}

int sceExcepSetDebugIOPHandler(void*, void*) { return 0; }

}  // extern "C"
