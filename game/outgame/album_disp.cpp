/*
 * Draws a photo of either album at full size or as a thumbnail and prints the texts that go with
 * it. The full picture goes through a single unpacked work area, and album_disp_ctrl remembers
 * which side and photo it holds, so AlbumPhotoDisp unpacks again only on a change. Thumbnails and
 * texts come from the album's own records and leave that state alone.
 */
#include "game/outgame/album_disp.h"

#include "game/2d/message.h"
#include "game/menu/ghost_list.h"
#include "game/outgame/album.h"
#include "game/photo/photo_make.h"
#include "vantor/vantor_memory.h"

namespace {

// Records the position, not the contents. When a different photo lands in the same position,
// AlbumDispSetPhoto must be called to unpack it, as AlbumEditSort does.
struct {
    int side;
    int photo;
} album_disp_ctrl = {-1, -1};

constexpr int kTextColour = 45;
constexpr int kRoomGroup = 122;

// Store, picture and thumbnail are all there for a used record.
bool Drawable(int side, int photo) {
    return AlbumPhotoIsUsed(side, photo) && AlbumPhotoPicture(side, photo) != nullptr;
}

// The console address of a side's photo store, which the photo drawing reads.
uint32_t StoreAddr(int side) { return uint32_t(Vantor_GetPs2Address(AlbumGetPhotoBuf(side))); }

void Text(int group, int number, int x, int y, int alpha) {
    MsgPrintPage(group, number, x, y, kTextColour, alpha, 0, 0, 0, 0);
}

void Digits(int value, int digits, int x, int y, int alpha) {
    PrintNumber_N(value, digits, x, y, kTextColour, alpha, 0, 1, 1);
}

// One decimal digit sits in each half of the byte: 0x59 gives 5 * 10 + 9 = 59.
int Bcd(uint8_t b) { return (b >> 4) * 10 + (b & 15); }

}  // namespace

void AlbumDispCtrlInit() { album_disp_ctrl = {-1, -1}; }

void AlbumDispSetPhoto(int side, int photo) {
    // A free record leaves the previously unpacked photo and its position as they were.
    if (!Drawable(side, photo)) return;
    album_disp_ctrl = {side, photo};
    UncompressPhoto(AlbumPhotoGetAdrNo(side, photo));
}

int AlbumDispGetShownSide() { return album_disp_ctrl.side; }
int AlbumDispGetShownPhoto() { return album_disp_ctrl.photo; }

void AlbumPhotoDisp(int side, int photo, int x, int y, int w, int h, int alpha) {
    if (!Drawable(side, photo)) return;
    if (album_disp_ctrl.side != side || album_disp_ctrl.photo != photo) AlbumDispSetPhoto(side, photo);
    DrawPhotoFromWorkAreaAddr(StoreAddr(side), 0, 0, x, y, w, h, alpha);
}

void AlbumPhotoThumbDisp(int side, int photo, int x, int y, int w, int h, int alpha) {
    if (!Drawable(side, photo)) return;
    DrawSPhotoFromSmallPhotoAreaAddr2(StoreAddr(side), AlbumPhotoGetAdrNo(side, photo), 0, 0, x, y, w, h, alpha);
}

void AlbumPhotoPrintRoom(int side, int photo, int x, int y, int alpha) {
    if (!AlbumPhotoIsUsed(side, photo)) return;
    Text(kRoomGroup, AlbumGetPhoto(side, photo)->place, x, y, alpha);
}

void AlbumPhotoPrintDate(int side, int photo, int x, int y, int pitch, int alpha) {
    if (!AlbumPhotoIsUsed(side, photo)) return;
    const uint8_t* c = AlbumGetPhoto(side, photo)->clock;
    // Console clock record: status, second, minute, hour, pad, day, month, year.
    const int fields[6] = {Bcd(c[5]), Bcd(c[6]), Bcd(c[7]), Bcd(c[3]), Bcd(c[2]), Bcd(c[1])};
    // Two digits and a separator take three pitches, so the hour, field 3, starts nine pitches in.
    for (int i = 0; i < 6; ++i) Digits(fields[i], 2, x + 3 * i * pitch, y, alpha);
    // The date separators fall at pitches 2 and 5, those of the time at 11 and 14; pitch 8,
    // between date and time, stays blank.
    for (int i = 0; i < 2; ++i) {
        Text(130, 6, x + (2 + 3 * i) * pitch, y, alpha);
        Text(103, 3, x + (11 + 3 * i) * pitch, y, alpha);
    }
}

void AlbumPhotoPrintScore(int side, int photo, int x, int y, int alpha) {
    if (!AlbumPhotoIsUsed(side, photo)) return;
    Digits(static_cast<int>(AlbumGetPhoto(side, photo)->score), 6, x, y, alpha);
}

void AlbumPhotoPrintScoreLabel(int side, int photo, int x, int y, int alpha) {
    if (!AlbumPhotoIsUsed(side, photo)) return;
    Text(103, 4, x, y, alpha);
}

void AlbumPhotoPrintSubject(int i, int side, int photo, int x, int y, int alpha) {
    if (!AlbumPhotoIsUsed(side, photo) || i < 0 || i > 2) return;
    const int16_t* s = AlbumGetPhoto(side, photo)->subject[i];
    // A negative number in either half means there is no subject here.
    if (s[0] < 0 || s[1] < 0) return;
    Text(s[0], SoulListMsgNo(0, s[1]), x, y, alpha);
}
