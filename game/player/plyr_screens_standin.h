// Stand-ins for what the in-game menus call of the companions, which are not
// built yet. Each keeps the name and signature of the real call, logs the
// call to the stand-in log and does the least its callers need; the unit
// that owns them replaces this file (both together fail the link).
#pragma once

// Sets companion n's EC flag, which its action script tests.
void PlyrCameraSetEc(int n);
