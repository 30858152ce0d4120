// Stand-ins for what in-game play calls of the effects until they are
// built: the screen-effect state, the sky layer and the hand light's lens
// flare. Each
// keeps the name and signature of the real call, logs the call to the
// stand-in log and does the least its callers need. The units that own them
// replace this file (both together fail the link).
#pragma once

void EffSoraDraw();

class GameModel;

// The hand light's flare point on an accessory model and its two angles
// (pitch, yaw). Stand-in: the point (0, 0, 0, 1) and angles 0.
void IgEffectHandLightFlarePosRot(GameModel* model, float* pos, float* pitch, float* yaw);
// Draws a lens flare of a flare and a beam strength at a position toward a
// direction with `rays` star rays. Stand-in: logged only.
void EffRenzFlareDraw(float flare, float beam, const float* pos, const float* dir, int rays);
