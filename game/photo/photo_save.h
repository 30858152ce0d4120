// Saved records of the camera, the photographable subjects, the special
// films and the film projector, each the record of its own module.
#pragma once

int DevelopFilmSaveGet(void** out);             // films to develop, 80 bytes
int PhotoObjFlgSaveGet(void** out);             // subject flags, 24 bytes
int PhotoObjSlotSaveGet(void** out);            // subject slots, 384 bytes
int PhotoModeSaveGetLens(void** out);           // lens equipment, 112 bytes
int PhotoModeSaveGetMode(void** out);           // camera mode, 1 byte
int PhotoModeSaveGetFilm(void** out);           // loaded film, 1 byte
int PhotoModeSaveGetAlbumSaveDisp(void** out);  // slow-motion gauge, 8 bytes
int CineSaveGetProjector(void** out);           // projector films, 12 bytes
int CineSaveGetFlag(void** out);                // projector flags, 11 bytes
