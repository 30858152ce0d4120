/*
 * Turns the values of a saved game or an album into message text and rows of digits on screen. The
 * public printers work out positions, from measured text widths or from a fixed pitch per
 * character, and hand the drawing to Print for messages and PrintDigits or PrintNumber_N for
 * numbers. The thumbnail takes another path: its TIM2 header is patched in place, the picture is
 * sent to video memory and a sprite is drawn from it. Nothing is kept between calls except that
 * patched header.
 */
#include "game/outgame/save_info_disp.h"

#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/2d/layout_hook.h"
#include "game/2d/message.h"
#include "game/2d/tim2.h"
#include "game/common/play_time.h"

namespace {

constexpr int kSlotDigitGap = 12;
// Covers the 12-pixel gap and 12 more for the digit itself, so the pair can be centred as one
// block.
constexpr int kSlotPairGap = 24;
// Message numbers of the info group.
constexpr int kMsgCardSlot = 8;
constexpr int kMsgNone = 9;
constexpr int kMsgDifficulty = 10;
constexpr int kMsgColon = 11;
constexpr int kMsgDifficultyName = 12;
constexpr int kMsgPlayer = 16;
constexpr int kMsgInfo1D = 18;
constexpr int kMsgMissionInfo = 41;
constexpr int kMsgMissionChapter = 42;
// Of the album group.
constexpr int kMsgAlbum = 38;
constexpr int kMsgPlaceholder = 39;
constexpr int kMsgAlbumDamaged = 43;
constexpr int kMsgAlbumNone = 44;
constexpr int kMsgSlash = 6;
constexpr int kAlbumPhotoMax = 16;

// The upload area of the thumbnail.
constexpr uint64_t kThumbPixelBlock = 0x2CC4;
constexpr uint64_t kThumbClutBlock = 11200;
// Bit positions of the fields in the GS TEX0 register; the masks below clear a field before a new
// value is put in.
constexpr int kTbwShift = 14, kTwShift = 26, kTccShift = 34, kCbpShift = 37, kCldShift = 61;
constexpr uint64_t kTbpMask = 0x3FFF, kTbwMask = uint64_t{0x3F} << kTbwShift, kCbpMask = uint64_t{0x3FFF} << kCbpShift;
constexpr uint64_t kCldMask = uint64_t{7} << kCldShift, kTccMask = uint64_t{1} << kTccShift;
constexpr int kThumbTexW = 108, kThumbTexH = 60, kThumbW = 100;

int TextWidth(int group, int number) {
    const uint8_t* text = GetMsgDataAddr(group, number);
    // A message that is not found counts as 0 wide, so text placed after it simply closes up.
    return text ? MsgGetLineWidth(text, nullptr) : 0;
}

void Print(int group, int number, int x, int y, int alpha, int pri) {
    MsgPrintAt(group, number, x, y, alpha, pri, 0, 0, 0);
}

// One digit per pitch: `digits` places with leading zeros.
void PrintDigits(int value, int digits, int x, int y, int pitch, int alpha, int pri) {
    // Works from the last place to the first, since value % 10 yields the lowest digit. With 2
    // digits 7 prints as 07, and 125 prints as 25 because higher digits are dropped.
    for (int k = digits - 1; k >= 0; --k) {
        PrintNumber_N(value % 10, 1, x + k * pitch, y, MSG_COLOUR_CURRENT, alpha, pri, 1, 1);
        value /= 10;
    }
}

int DigitCount(int value) {
    // Starts at 1 so that 0 still takes one place; 9 gives 1, 10 gives 2 and 345 gives 3.
    int n = 1;
    for (int v = value; v >= 10; v /= 10) ++n;
    return n;
}

// A 2-digit field at x, or two placeholders from one pitch to its left.
void PrintField(int value, int x, int y, int pitch, int alpha, int pri) {
    if (value < 0) {
        Print(ALBUM_INFO_GROUP, kMsgPlaceholder, x - pitch, y, alpha, pri);
        Print(ALBUM_INFO_GROUP, kMsgPlaceholder, x, y, alpha, pri);
        return;
    }
    // Keeps the last two digits, so 2004 prints as 04.
    PrintDigits(value % 100, 2, x, y, pitch, alpha, pri);
}

}  // namespace

void SaveInfoPrintCardSlot(int slot, int x, int y, int alpha, int pri) {
    // With a text 100 wide and x at 320, start is 320 - 124 / 2 = 258 and the digit lands at 370;
    // the block then spans 258 to 382, centred on 320.
    const int start = x - (TextWidth(SAVE_INFO_GROUP, kMsgCardSlot) + kSlotPairGap) / 2;
    Print(SAVE_INFO_GROUP, kMsgCardSlot, start, y, alpha, pri);
    PrintDigits(slot + 1, 1, start + TextWidth(SAVE_INFO_GROUP, kMsgCardSlot) + kSlotDigitGap, y, 0, alpha, pri);
}

void SaveInfoPrintPlayTime(const PLAY_TIME* time, int x, int y, int pitch, int alpha, int pri) {
    if (time == nullptr) return;
    // The line is eight columns: digits in 0-1, 3-4 and 6-7, colons in 2 and 5. At a pitch of 14
    // the minutes start at x + 42 and the seconds at x + 84. Hours above 99 show only their last
    // two digits.
    PrintDigits(time->hour, 2, x, y, pitch, alpha, pri);
    Print(SAVE_INFO_GROUP, kMsgColon, x + 2 * pitch, y, alpha, pri);
    PrintDigits(time->minute, 2, x + 3 * pitch, y, pitch, alpha, pri);
    Print(SAVE_INFO_GROUP, kMsgColon, x + 5 * pitch, y, alpha, pri);
    PrintDigits(time->second, 2, x + 6 * pitch, y, pitch, alpha, pri);
}

void SaveInfoPrintDifficulty(int difficulty, int x, int y, int alpha, int pri) {
    // The names follow one another from message 12, and the player messages begin at 16, so only
    // difficulties 0 to 3 stay within the names.
    const int numbers[3] = {kMsgDifficulty, kMsgColon, kMsgDifficultyName + difficulty};
    for (int number : numbers) {
        Print(SAVE_INFO_GROUP, number, x, y, alpha, pri);
        // Each part starts where the measured width of the last one ends, so the line stays joined
        // up whatever the length of the words.
        x += TextWidth(SAVE_INFO_GROUP, number);
    }
}

void SaveInfoPrintChapter(int chapter, int x, int y, int alpha, int pri, int mission) {
    if (mission)
        Print(SAVE_INFO_GROUP, kMsgMissionChapter, x, y, alpha, pri);
    else
        Print(SAVE_INFO_CHAPTER_GROUP, chapter, x, y, alpha, pri);
}

void SaveInfoPrintPlayer(int player, int x, int y, int alpha, int pri) {
    Print(SAVE_INFO_GROUP, kMsgPlayer + player, x, y, alpha, pri);
}

void SaveInfoPrintNumber(int n, int x, int y, int alpha, int pri) {
    if (n < 0) {
        Print(SAVE_INFO_GROUP, kMsgNone, x, y, alpha, pri);
        return;
    }
    // The digit count is taken after adding one: n of 9 prints 10 and needs two places, not one.
    PrintNumber_N(n + 1, DigitCount(n + 1), x, y, MSG_COLOUR_CURRENT, alpha, pri, 1, 0);
}

void SaveInfoPrintInfo1D(int value, int x, int y, int alpha, int pri, int mission) {
    // Mission data has a single fixed line, so value is ignored for it.
    Print(SAVE_INFO_GROUP, mission ? kMsgMissionInfo : kMsgInfo1D + value, x, y, alpha, pri);
}

void AlbumInfoPrintCardSlot(int slot, int x, int y, int alpha, int pri) { SaveInfoPrintCardSlot(slot, x, y, alpha, pri); }

void AlbumInfoPrintAlbumNo(int album, int state, int x, int y, int pitch, int alpha, int pri) {
    Print(ALBUM_INFO_GROUP, kMsgAlbum, x, y, alpha, pri);
    PrintDigits(album + 1, 1, x + pitch + 16, y, pitch, alpha, pri);
    Print(ALBUM_INFO_GROUP, kMsgPlaceholder, x + 2 * pitch + 16, y, alpha, pri);
    // Apart from the two negative codes, state is itself the message number in the album group.
    const int word = state == -2 ? kMsgAlbumNone : state == -1 ? kMsgAlbumDamaged : state;
    Print(ALBUM_INFO_GROUP, word, x + 3 * pitch + 24, y, alpha, pri);
}

void AlbumInfoPrintPhotoNum(int count, int x, int y, int pitch, int alpha, int pri) {
    PrintField(count, x + 4, y, pitch, alpha, pri);
    Print(ALBUM_INFO_SEPARATOR_GROUP, kMsgSlash, x + 2 * pitch + 4, y, alpha, pri);
    PrintDigits(kAlbumPhotoMax, 2, x + 3 * pitch + 4, y, pitch, alpha, pri);
}

void AlbumViewPhotoInfoDisp(const int32_t* date, int x, int y, int pitch, int alpha, int pri) {
    if (date == nullptr) return;
    // Fields start at columns 0, 3 and 6 with a slash in 2 and 5, the same spacing as the play
    // time. Each is tested by itself, so one negative word leaves the other two readable.
    PrintField(date[2], x + 4, y, pitch, alpha, pri);
    Print(ALBUM_INFO_SEPARATOR_GROUP, kMsgSlash, x + 2 * pitch + 4, y, alpha, pri);
    PrintField(date[1], x + 3 * pitch + 4, y, pitch, alpha, pri);
    Print(ALBUM_INFO_SEPARATOR_GROUP, kMsgSlash, x + 5 * pitch + 4, y, alpha, pri);
    PrintField(date[0], x + 6 * pitch + 4, y, pitch, alpha, pri);
}

void SaveInfoDrawThumb(void* tim2, int x, int y, int alpha, int pri) {
    auto* picture = static_cast<uint8_t*>(tim2 ? Tim2GetFirstPicture(tim2) : nullptr);
    if (picture == nullptr) return;
    // The picture header of a TIM2 image holds its TEX0 value at byte 24; it is copied out and
    // back with memcpy, so the address needs no 8-byte alignment.
    uint8_t* at = picture + 24;
    uint64_t tex0;
    std::memcpy(&tex0, at, sizeof tex0);
    // The register stores the width as a power of two. A stored 7 means 128 texels, which gives a
    // buffer width of 128 / 64 = 2 below.
    const uint64_t width = uint64_t{1} << (tex0 >> kTwShift & 0xF);
    // Size and pixel format bits are kept. As the width is among them, drawing the same image
    // again next frame computes the same register value.
    tex0 &= ~(kTbpMask | kTbwMask | kCbpMask | kCldMask | kTccMask);
    tex0 |= kThumbPixelBlock | (width / 64) << kTbwShift | kThumbClutBlock << kCbpShift | uint64_t{1} << kTccShift |
            uint64_t{1} << kCldShift;
    std::memcpy(at, &tex0, sizeof tex0);
    // All thumbnails share one upload area, so each must be sent just before its own sprite. The
    // header has to be patched by then, and GetTex0RegTM is asked for the register only
    // afterwards.
    MakeTim2SendPacket_3Dpkt(tim2, 0, -1, -1);
    SPRT_DAT data{};
    data.w = kThumbTexW, data.h = kThumbTexH;
    data.x = x, data.y = y;
    data.pri = static_cast<uint32_t>(pri);
    data.alpha = static_cast<uint8_t>(alpha);
    data.filter = 1;
    DISP_SPRT sprite;
    CopySprDToSpr(&sprite, &data);
    sprite.tex0 = GetTex0RegTM(tim2, 0);
    // Squeezes 108 texels into 100 pixels. The scale centre is the sprite's own top-left corner,
    // so the picture shrinks from the right and stays at x.
    sprite.scale_x = static_cast<float>(kThumbW) / static_cast<float>(kThumbTexW);
    sprite.scale_y = 1.0f;
    sprite.scale_cx = static_cast<float>(x);
    sprite.scale_cy = static_cast<float>(y);
    DispSprD(&sprite);
}
