// The film page of the story menu (phase 60): the camera's 16 photographs
// as two rows of eight thumbnails, the one under the cursor large with its
// score, date, room and subjects; protecting, deleting and sorting the photo
// file. Leaving packs the file. Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

// The direction of the last sort (0 or 1) and the sort row chosen last.
extern int32_t film_sort_order;
extern int16_t film_csr_saved[2];  // the expanded slot (-1 none), the last sort row

// A new play's sort: the next confirm on the time row sorts newest first.
void FilmMenuSortInit();

int FilmMenuGetStep();
int FilmMenuGetSlot();  // the slot under the grid cursor

int init_StoryMenu_Film();
int one_StoryMenu_Film();
int end_StoryMenu_Film();

int FilmPhotoHook(const B2D_HOOK_ARGS* args);
int FilmThumbHook(const B2D_HOOK_ARGS* args);
int FilmSortCsrHook(const B2D_HOOK_ARGS* args);
int FilmScoreHook(const B2D_HOOK_ARGS* args);
int FilmDateHook(const B2D_HOOK_ARGS* args);
int FilmRoomHook(const B2D_HOOK_ARGS* args);
int FilmSubjectTitleHook(const B2D_HOOK_ARGS* args);
int FilmSubjectHook(const B2D_HOOK_ARGS* args);
