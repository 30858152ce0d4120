/*
 * Holds one switch, stored as 0 or 1 whatever is set.
 */
#include "vantor/debug/vantor_assists_standin.h"

namespace {
int g_unlock_all = 0;
}

int Vantor_AssistsUnlockAll(void) { return g_unlock_all; }
void Vantor_AssistsSetUnlockAll(int on) { g_unlock_all = on ? 1 : 0; }
