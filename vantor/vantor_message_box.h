// The error box the program shows before it stops, when it cannot go on.
#pragma once

extern "C" {

// Shows `text` in an error box titled "Vantor" and returns when it is
// closed. On X the box runs in a helper process that SDL forks; the helper
// ends with the program, so the box never stays on screen after it (the
// program ends on SIGTERM through the host's quit fallback while it waits).
void Vantor_ShowErrorBox(const char* text);

}  // extern "C"
