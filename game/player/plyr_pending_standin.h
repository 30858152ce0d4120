// Neutral stand-ins for what the player frame, the movement and the
// animation choice call of the player's later units (the cat's view and the
// cat pushing the player): each keeps the name and signature of
// the real call, does nothing and answers the neutral value. Each later
// unit deletes its own from this file.
#pragma once

#include "game/player/photo.h"

// The cat view's start, control and camera.
void CatViewInit();
void CatViewCtrl();
void CatViewCameraSet();

// The cat pushing the player.
void CatPlyrHitCheck(float* pos, const float* prev, float radius);

