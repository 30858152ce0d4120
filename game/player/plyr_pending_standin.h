// Neutral stand-ins for what the player frame, the movement and the
// animation choice call of the player's later units (peeping, the cat and
// the companions pushing the player): each keeps the name and signature of
// the real call, does nothing and answers the neutral value. Each later
// unit deletes its own from this file.
#pragma once

// The cat view's start, control and camera, and whether the peeping view
// looks.
void CatViewInit();
void CatViewCtrl();
void CatViewCameraSet();
int PeepStateIsLook();

// Peeping views.
void PeepLookCtrl();

// The cat and the companions pushing the player.
void CatPlyrHitCheck(float* pos, const float* prev, float radius);
void PlyrCameraPlyrPush(float* pos, const float* prev, float radius);

