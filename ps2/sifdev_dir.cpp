/*
 * Answers the three directory calls with fixed results and keeps no state.
 */
#include "ps2/sifdev.h"

#include <cstring>

extern "C" {

int sceDopen(const char*) { return -1; }

int sceDread(int, sce_dirent* entry) {
    if (entry) std::memset(entry, 0, sizeof *entry);
    return 0;
}

int sceDclose(int) { return 0; }

}  // extern "C"
