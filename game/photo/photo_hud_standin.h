// Stand-in for what the menus ask of the camera weapon that is not built
// yet: whether the player is out of finder mode. It keeps the name and
// signature of the real call and answers from the stand-in log (1 unless a
// test sets "PlyrIsFinderModeOff"). The unit that owns it replaces it (both
// together fail the link).
#pragma once

// True when the player is not in finder mode.
bool PlyrIsFinderModeOff();
