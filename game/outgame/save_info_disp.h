// Printers of what a saved game or a card album holds: card slot, play time,
// difficulty, chapter, player, numbers, and the album number, photo count
// and date lines; plus the slot thumbnail. Every printer draws in the current
// text colour at the given alpha (0..128) and priority. Game thread only.
#pragma once

#include <cstdint>

struct PLAY_TIME;

// "Memory card slot" and the slot's digit (slot + 1) 12 pixels after it,
// the pair centred on x.
void SaveInfoPrintCardSlot(int slot, int x, int y, int alpha, int pri);
// hh:mm:ss with one digit per pitch.
void SaveInfoPrintPlayTime(const PLAY_TIME* time, int x, int y, int pitch, int alpha, int pri);
void SaveInfoPrintDifficulty(int difficulty, int x, int y, int alpha, int pri);
// The chapter's title, or the mission line for mission data.
void SaveInfoPrintChapter(int chapter, int x, int y, int alpha, int pri, int mission);
void SaveInfoPrintPlayer(int player, int x, int y, int alpha, int pri);
// n + 1, or the placeholder when n is negative.
void SaveInfoPrintNumber(int n, int x, int y, int alpha, int pri);
void SaveInfoPrintInfo1D(int value, int x, int y, int alpha, int pri, int mission);

void AlbumInfoPrintCardSlot(int slot, int x, int y, int alpha, int pri);
// "Album", its number and its state's word (-2 none yet, -1 damaged, else the
// state's message).
void AlbumInfoPrintAlbumNo(int album, int state, int x, int y, int pitch, int alpha, int pri);
// The photo count of 2 digits, "/" and 16; placeholders for a negative count.
void AlbumInfoPrintPhotoNum(int count, int x, int y, int pitch, int alpha, int pri);
// The date words 2, 1 and 0 as three 2-digit fields split by "/"; a negative
// field prints placeholders.
void AlbumViewPhotoInfoDisp(const int32_t* date, int x, int y, int pitch, int alpha, int pri);

// The first picture of a TIM2 image moved to the shared upload area and drawn
// over 100 x 60 pixels from its top-left 108 x 60 texels.
void SaveInfoDrawThumb(void* tim2, int x, int y, int alpha, int pri);

// The message groups the printers use.
constexpr int SAVE_INFO_GROUP = 105;
constexpr int SAVE_INFO_CHAPTER_GROUP = 122;
constexpr int ALBUM_INFO_GROUP = 89;
constexpr int ALBUM_INFO_SEPARATOR_GROUP = 130;
