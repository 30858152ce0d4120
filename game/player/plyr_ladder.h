// Climbing a ladder (mode 5) with its camera, and crawling, which only the
// second character can do: getting down, crawling with its breathing loop
// and footsteps, and rising again.
#pragma once

#include <cstdint>

// Fields of a ladder record (144 bytes).
enum : int {
    LADDER_MH_BOTTOM = 2,
    LADDER_MH_TOP = 3,
    LADDER_CAM_MODE_LOW = 4,
    LADDER_CAM_MODE_HIGH = 5,
    LADDER_STEPS = 6,
    LADDER_SPLIT = 8,
    LADDER_POS_BOTTOM = 16,
    LADDER_ROT_BOTTOM = 32,
    LADDER_POS_TOP = 48,
    LADDER_ROT_TOP = 64,
    LADDER_CAM_POS_LOW = 80,
    LADDER_CAM_TGT_LOW = 96,
    LADDER_CAM_POS_HIGH = 112,
    LADDER_CAM_TGT_HIGH = 128,
    LADDER_SIZE = 144,
};

void PlyrLadderStartBottom(const uint8_t* ladder);
void PlyrLadderStartTop(const uint8_t* ladder);
void PlyrLadderCtrl();
void PlyrMode5Ctrl();
void PlyrLadderCamera();
void PlyrLadderEnd(const uint8_t* ladder);
// Sets the floor region and the floor number of the current area.
void PlyrSetMhNo(int region);

// The crawl footstep distance.
extern float plyr_crawl_se_dist;

void PlyrCrawlReq();
void PlyrCrawlSet();
void PlyrCrawlEndReq();
void PlyrCrawlCancel();
void PlyrCrawlStart();
void PlyrCrawlCtrl();
void PlyrCrawlEnd();
void PlyrCrawlMove();
void PlyrCrawlSeStop(int chr);
void PlyrCrawlSeTimer(float step);
