// Process entry: open the log, then hand the game to the host.
#include "vantor/vantor_host.h"
#include "vantor/vantor_log.h"

int GameMain(void);

int main() {
    Vantor_LogInit();
    return Vantor_HostMain(GameMain);
}
