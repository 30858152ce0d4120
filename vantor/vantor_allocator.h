// How the C library hands out large blocks to the process.
#pragma once

extern "C" {

// Gives blocks of 512 KiB and more a mapping of their own and lets arenas
// keep up to 32 MiB of free space at their top. Called first by the process
// entry, before the start-up's allocations.
void Vantor_AllocatorSetThresholds(void);

}  // extern "C"
