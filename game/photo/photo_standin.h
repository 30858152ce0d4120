// Stand-ins for what in-game play calls of the camera weapon until it is
// built: the camera functions and the lenses in equip slots. Each keeps the
// name and signature of the real call, logs the call to the stand-in log and
// does the least its callers need. The units that own them replace this
// file (both together fail the link).
#pragma once

#include "game/photo/photo_mode.h"

// What the event conditions ask of the camera: its functions and the
// lenses in equip slots. Stand-ins answer 0 unless a test sets them.
int PhotoModeFuncIsOn(int function);
int PhotoModeLensIsEquip(int lens);

