#include "game/2d/message.h"

// Weak until the printer is in place, so that tests can make it wait.
__attribute__((weak)) int MsgIsPageWait(void) { return 0; }
