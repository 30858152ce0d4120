// The album card screens (save and load twins): a card-slot window, a
// message window with its optional yes/no choice and the list of the five
// albums on the card, drawn on the album's card layout. Game thread only.
#pragma once

void AlbumSaveScrInit();
void AlbumSaveScrIn(int open_arg);
int AlbumSaveScrIsInEnd();
void AlbumSaveScrMain();
void AlbumSaveScrClose();
int AlbumSaveScrOutWait();
void AlbumSaveScrRelease();
int AlbumSaveScrListIsIn();
int AlbumSaveScrSlotSelIsOpen();
int AlbumSaveScrMsgIsOpen();
int AlbumSaveScrMouseBox(float* x, float* y, float* w, float* h);
float AlbumSaveScrMouseStep();
// The cover file shown for the cursor album, -1 none.
int AlbumSaveScrCoverFile();

void AlbumLoadScrInit();
void AlbumLoadScrIn(int open_arg);
int AlbumLoadScrIsInEnd();
void AlbumLoadScrMain();
void AlbumLoadScrClose();
int AlbumLoadScrOutWait();
void AlbumLoadScrRelease();
int AlbumLoadScrListIsIn();
int AlbumLoadScrSlotSelIsOpen();
int AlbumLoadScrMsgIsOpen();
int AlbumLoadScrMouseBox(float* x, float* y, float* w, float* h);
float AlbumLoadScrMouseStep();
int AlbumLoadScrCoverFile();

// Which part of the cover an item draws: the last letter of its name, "a" to
// "c", as 0 to 2; -1 for any other name.
int AlbumCardScrCoverPart(const char* name);
