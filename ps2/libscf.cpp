/*
 * Answers configuration queries without keeping state or touching the clock record.
 */
#include "ps2/libscf.h"

extern "C" {

int sceScfGetLanguage(void) { return SCE_ENGLISH_LANGUAGE; }

void sceScfGetLocalTimefromRTC(sceCdCLOCK*) {}

}  // extern "C"
