// The spirit charge's shared helpers and the camera's reload timer: the
// reload counts down after each shot and pulses its glow when ready. The
// charge itself is PHOTO_WRK_1E8 (photo_mode.h). Game thread only.
#pragma once

#include <cstdint>

#include "game/photo/photo_mode.h"

// Film reload frames by film type (30, 60 for type 4; 25, 50 in PAL mode).
const uint8_t* FilmGetChargeTime();

void PhotoChargerInit(PHOTO_CHARGER* c, int frames);
// Init with the loaded film's time x the character's reload scale.
void PhotoChargerSetup(PHOTO_CHARGER* c);
void PhotoChargerWork(PHOTO_CHARGER* c, int real);
int PhotoChargerIsReady(PHOTO_CHARGER* c);
void PhotoChargerSetSe0Wait(PHOTO_CHARGER* c, int frames);
void PhotoChargerSetSe7Wait(PHOTO_CHARGER* c, int frames);

// The loaded film's item when it is a film the player holds, else -1.
int PhotoHeldFilmItem();
// 1 in PAL mode.
int PhotoIsPal();
