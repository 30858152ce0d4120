// The current character's model at run time: the accessory fades, drawing
// the body with its held, carried and costume accessories, whether it may be
// drawn, the joint queries and the per-frame model update.
#pragma once

struct G3DLIGHT;
struct GRA3DCHARLIGHTS;
struct PLYR_WRK;

// A fade of accessory model part (0-2) of the current character: from the
// start level, after `wait` frames, to the end level over `frames`.
void PlyrSet280Req(int part, int start, int wait, int end, int frames);
void PlyrAcsFadeCtrl(int part);
// The same for a given character's record.
void PlyrAcsFadeStep(PLYR_WRK* wrk, int part);

void PlyrMdlDraw(PLYR_WRK* work, int flags);
int PlyrMdlDrawAble();
// The world position of a joint of the current model: the point `offset`
// (none: the origin) in the joint's space; out untouched without a model or
// for a joint the model does not have.
void PlyrGetJointPos(int joint, float* out, const float* offset);
float PlyrGetJointRot(int joint, int axis);
float PlyrGetJointRotY(int joint);
void PlyrMdlMain();
// The lights the current character's model carries (its spot light, a
// second light and a small point light); null without a current character
// or without a model.
GRA3DCHARLIGHTS* GetPlyrCharLights();
// The spot light the current character's model carries; null without one.
G3DLIGHT* PlyrMdlGetLight();
// 1 while the current character's model has its carried light switched on:
// the one reading of the model light for the fog, the map lights and the
// character lights.
int PlyrMdlLightIsOn();
int PlyrAcsIsNot2(int chr, int acs);

enum : int {
    PLYR_ACS_ST_IDLE = 0,
    PLYR_ACS_ST_START = 1,
    PLYR_ACS_ST_WAIT = 2,
    PLYR_ACS_ST_FADE = 3,
    PLYR_ACS_ST_DONE = 4,
};
