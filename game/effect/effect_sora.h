// The sky texture layer's pack (file 3): requested into effect memory at the
// effect start, ready once its load has arrived, freed at the release.
#pragma once

#include <cstdint>

extern void* sora_pk;
extern int sora_load_id;  // -1 none
extern int sora_ready;

// Clears the ready mark and, when effect memory holds the file, requests it.
void EffSoraLoadReq();
void EffSoraRelease();
// 0 without a pack or while its load runs, else marks it ready: 1.
int EffSoraIsLoadEnd();
