// The map's play start and end, its per-frame update, and the position
// queries answered through the room buffers (room, floor height, line and
// circle hits). Game thread only.
#pragma once

#include "game/common/class_ptr.h"
#include "game/map/LightCtl.h"
#include "game/map/MapLBuff.h"
#include "game/map/MapEff.h"

// The flickering-light controller; empty outside play.
extern CClassPtr<CLightCtl> map_light_ctl;

void MapStartNoSet(int room);
int MapPlayStartReset();
int MapPlayStartIsReady();
void MapReleaseAll();
void MapLoadIngameInit();
int MapFrameUpdate();

int MapAreaAtPos(short floor, const float* pos);
int MapAreaGetHeight(float* out, const float* pos, int room, int mh);
int MapAreaHitLineCheck(const float* p, const float* q, int room);
int MapAreaHitCircle(float radius, float* pos, const float* move, int room, short floor, int mh);
