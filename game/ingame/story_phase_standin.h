// Stand-ins for what the story phases call of the cat's models until those
// are built. Each keeps the name and signature of
// the real call, logs the call to the stand-in log and answers its stand-in
// value unless a test sets it (StandinQuerySet with the function's name).
#pragma once

#include <cstdint>

// Renews the cat's model. Stand-in: 0.
int CatMdlChange(int cat, int type, int restart);
