// Captions of story movies and scenes, and the caption drawing that radio
// captions and subtitles share: a message of the game text printed centred
// near the bottom of the screen, line by line, each line on a plate of two
// caps and a stretched middle piece. Game thread only.
#pragma once

#include <cstdint>

// One caption: message (group 126), first frame, end frame (not shown).
struct MOVIE_TITLE_DAT {
    int32_t message;  // -1 ends a list
    int32_t start;
    int32_t end;
};

// The caption lists by scene, ended by a row without list.
struct MOVIE_TITLE_SCENE {
    int32_t scene;
    const MOVIE_TITLE_DAT* list;
};
extern const MOVIE_TITLE_SCENE movie_title_dat[];

constexpr int MOVIE_TITLE_GROUP = 126;
constexpr int MOVIE_TITLE_Y = 380;
constexpr int MOVIE_TITLE_COLOUR = 12;
constexpr int MOVIE_TITLE_PLATE_H = 30;
constexpr int MOVIE_TITLE_CAP_W = 12;
constexpr int MOVIE_TITLE_PLATE_MIN = 48;

// Selects the scene whose captions show.
void MovieTitleInit(int scene);
void MovieTitleEnd();
// Shows the caption of the selected scene at a frame (30 a second; the
// listed frames are taken x 5/6 in PAL mode).
void MovieTitleMain(int frame, int caption);

const MOVIE_TITLE_DAT* GetMovieTitleDat(int scene);
// The row showing at that frame, or -1.
int GetMovieTitleDatTblPos(const MOVIE_TITLE_DAT* list, int frame);
// Whether a message shows even with captions switched off: never.
int MovieTitleIsEveryDisp(int message);

// Draws a caption (colour: an index of the text colour table) when `caption`
// is set; with a plate each line sits on its backing plate.
void MovieTitleDispMain(int group, int message, int y, int colour, int plate, int alpha, int caption);
// Draws a backing plate `width` wide (at least 48) at (x, y).
void MovieTitleBaseDisp(int alpha, int depth, int x, int y, int width);
// Where a line `line_width` wide puts its plate: the left edge and width.
void MovieTitlePlaceGet(int line_width, int* x, int* width);
