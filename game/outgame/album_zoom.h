// The album's zoom view: one photo of the current album large on a paper
// matching its cover, with its details; browse, protect, erase and sort
// there. Phases 53 (view), 79 (sort keys) and 106 (questions). Game thread
// only.
#pragma once

#include <cstdint>

struct AZV_PAPER {
    int32_t handle[2];  // load handles, -1 none
    int32_t file[2];    // file loaded or loading, -1 none
    uint8_t alpha;      // 0..128, gates new reads
};
extern AZV_PAPER azv_paper;
extern int32_t azv_flag3_disp[2];
extern const uint8_t azv_kind_rgb[9][3];

void AlbumZoomViewInit();
int AlbumZoomViewPapersStep(int kind);
int AlbumZoomViewIn();
int AlbumZoomViewIsInEnd();
void AlbumZoomViewUpdate();
int AlbumZoomViewOut();
void AlbumZoomViewRelease();
int AlbumZoomViewPlaySort(int on);

int init_Album_Zoom();
void pre_Album_Zoom();
int one_Album_Zoom();
void after_Album_Zoom();
int end_Album_Zoom();
int init_Album_ZoomSort();
void pre_Album_ZoomSort();
int one_Album_ZoomSort();
void after_Album_ZoomSort();
int end_Album_ZoomSort();
int init_Album_ZoomConfirm();
int one_Album_ZoomConfirm();
int end_Album_ZoomConfirm();
