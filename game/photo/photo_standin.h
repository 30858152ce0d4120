// Stand-ins for what in-game play calls of the camera weapon and the
// photographs until they are built: the camera work's start, frame and draw,
// the photo data, the photographable subjects, the special films and the
// film projector. Each keeps the name and signature of the real call, logs
// the call to the stand-in log and does the least its callers need. The
// units that own them replace this file (both together fail the link).
#pragma once

#include "game/photo/photo_hud_standin.h"

void PhotoDatInit();
void PhotoObjLoadRestore();
void PhotoObjMain();
void DevelopFilmInit();
void DevelopFilmNewGame();
void DevelopFilmEnd();
void CineInit();
void CineMenuStateClear();
void CineMain();
void CineDraw();
void CineEnd();
