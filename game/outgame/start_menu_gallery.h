// The start menu's gallery: six entries (two picture sets, the two ending
// movies, two information pages), the picture view, the information pages
// and the replay of an ending movie. Phases 82 StartMenu_Gallery with its
// pages 111 StartMenu_GalleryMain, 112 StartMenu_GalleryView and 113
// StartMenu_GalleryMura, and 56 Story_Opening (the replay, beside the start
// menu). Game thread only.
#pragma once

#include <cstdint>

struct MENU_PIC;

// The entry last chosen; the replay comes back to it.
extern int32_t start_menu_gallery_csr;
// The picture view's page and page count.
extern int32_t start_menu_gallery_page;
extern int32_t start_menu_gallery_pages;
// The picture view's picture player; null outside the view.
extern MENU_PIC* start_menu_gallery_pic;
// The start mode of the title start flags, kept while a movie replays.
extern int32_t story_opening_mode;

// The picture files of the two picture sets: 21 from 2130 and 7 from 2151.
// The first picture of the first set stands in for a set not bought.
int StartMenuGalleryPicFile(int entry, int page);

// Bind the draw hooks of the gallery menu's layout (the start menu loads
// it) and of the first information page.
void StartMenuGallerySetHooks();
void StartMenuGalleryFadeSetHooks();

int init_StartMenu_Gallery();
int one_StartMenu_Gallery();
int end_StartMenu_Gallery();

int init_StartMenu_GalleryMain();
int one_StartMenu_GalleryMain();
int end_StartMenu_GalleryMain();

int init_StartMenu_GalleryView();
int one_StartMenu_GalleryView();
int end_StartMenu_GalleryView();

int init_StartMenu_GalleryMura();
int one_StartMenu_GalleryMura();
int end_StartMenu_GalleryMura();

int init_Story_Opening();
int one_Story_Opening();
int end_Story_Opening();
