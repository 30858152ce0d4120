// Stand-ins for what the ghosts use of the camera weapon until it is built:
// the ghost markers' record and the camera displays the ghost update
// drives. Each keeps the name and
// signature of the real call and records what it was given in
// PhotoEneStandin for tests; the units that own them replace this file (both
// together fail the link).
#pragma once

#include <cstdint>

#include "game/photo/fndr_parts.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_gauge.h"

struct ENE_WRK;

// The finder's ghost markers.
PHOTO_ENE_MARK* GetPhotoEneMark();

// The charge display's fade.
struct PHOTO_ENE_DISP {
    int charge_fade;  // 1 faded in, -1 faded out, 0 untouched
};
PHOTO_ENE_DISP* GetPhotoEneDisp();
void PhotoChargeFadeIn();
void PhotoChargeFadeOut();
