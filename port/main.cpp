// Process entry: fix how the C library hands out large blocks, open the log,
// hand the host what it takes from the game, then hand the game to the host.
#include "port/port_start.h"
#include "vantor/vantor_allocator.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_log.h"

int GameMain(void);

int main() {
    Vantor_AllocatorSetThresholds();
    Vantor_LogInit();
    Vantor_PortStart();
    return Vantor_HostMain(GameMain);
}
