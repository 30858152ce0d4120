// Stand-ins for what in-game play calls of the camera weapon and the
// photographs until they are built: the photo data, the photographable
// subjects, the special films and the film projector. Each keeps the name
// and signature of the real call, logs the call to the stand-in log and
// does the least its callers need. The units that own them replace this
// file (both together fail the link).
#pragma once

#include "game/photo/photo_mode.h"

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

// What the event conditions ask of photographs and films: a subject's
// photographed bit, a special film's state (1 shot, 2 developable, 3
// developed) and whether one is developable, the projector film and film
// menu, the film watch flags, the films held, the camera functions and the
// lenses in equip slots. Stand-ins answer 0 unless a test sets them.
int PhotoObjIsPhotographed(int subject);
int DevelopFilmGetState(int film);
int DevelopFilmIsRemain();
int CineFilmIsPlay();
int CineFlagCheck(int row, int bits);
int CineMenuGetState();
int CineFilmGetHaveNum();
int PhotoModeFuncIsOn(int function);
int PhotoModeLensIsEquip(int lens);

// What the event commands ask of the special films and the projector: a
// film shot in an area, the shot films made developable, the undeveloped-film
// item brought up to date, the development and film menus requested, a film
// put into an area's projector, a film row's choice and movie file, the
// projection stopped. Stand-ins change nothing: a shot is taken (1), nothing
// is gathered, a row is its own choice and has no file (-1).
int DevelopFilmShoot(int film, int area, int value);
int DevelopFilmGetAll();
void DevelopFilmItemUpdate();
void DevelopReq();
void CineMenuReq();
int CineFilmPlayReq(int area, int file);
int CineFilmSelect(int row);
int CineFilmTblGetFile(int row);
void CineFilmStop();
