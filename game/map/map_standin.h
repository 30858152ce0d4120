// Stand-ins for what in-game play calls of the map's rail camera until it is
// built: its start, frame and release.
// Each keeps the name and signature of the real call, logs the call to the
// stand-in log and does the least its callers need; readiness queries answer
// 1 unless a test sets them (StandinQuerySet with the function's name). The
// units that own them replace this file (both together fail the link).
#pragma once

int Vantor_OverShoulderActive();
