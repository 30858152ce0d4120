// What the put list's registration and draw pass share.
#pragma once

#include <cstdint>

#include "ps2/libvu0.h"

struct MAP_PUT;

extern int32_t map_put_draw_stop;

// An angle brought into -pi..pi by whole turns (0 for one that is no
// number).
float MapPutWrapAngle(float a);
// Unit matrix scaled, turned about X, Y, then Z, then moved by pos (each of
// the three may be none).
void MapPutBuildMatrix(Vu0Matrix m, const float* pos, const float* rot, const float* scale);
// The eight corners (w 1) of the put model's box placed by the put's matrix
// and the model flip; false without a model.
bool MapPutModelBox(const MAP_PUT* put, float (*box)[4]);
