// Stand-ins for what the story phases call of the companion and cat
// models until those are built. Each keeps the name and signature of
// the real call, logs the call to the stand-in log and answers its stand-in
// value unless a test sets it (StandinQuerySet with the function's name).
#pragma once

#include <cstdint>

// Rebuilds companion n's model. Stand-in: 1.
int PlyrCameraMdlChange(int8_t n, int8_t model, int reset);
// Renews the cat's model. Stand-in: 0.
int CatMdlChange(int cat, int type, int restart);
// Whether companion n is held by an event with a cat model. Stand-in: 0.
int PlyrCameraIsEventCat(int n);
