// The photo album's data: two albums side by side (side 0 the camera's own
// photo file when opened from a game, else a card album; side 1 always a
// card album), each a 524-byte record over a photo store of thumbnails and
// packed pictures; the single-photo operations the album screens call, the
// headers written with a card album, the save-block getters and the small
// in-game mark the game save keeps. Records and stores are stored data:
// the card files hold them byte for byte. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/photo/photo_file.h"

constexpr int ALBUM_SIDE_NUM = 2;
constexpr int ALBUM_CARD_NUM = 5;  // card albums 1..5
constexpr int ALBUM_KIND_CAMERA = 0;
constexpr int ALBUM_KIND_MAX = 8;  // covers 1..8
constexpr int ALBUM_KIND_RESET = 255;
constexpr int ALBUM_THUMB_SIZE = 4096;
constexpr int ALBUM_PIC_OFFSET = 16 * ALBUM_THUMB_SIZE;
constexpr int ALBUM_PIC_SIZE = 54112;
constexpr uint32_t ALBUM_STORE_SIZE = 0xE8000;

struct ALBUM_FILE {
    PFILE_WRK pfile;
    uint8_t kind;  // 0 the camera's file, 1..8 the cover
    uint8_t pad[3];
};
static_assert(sizeof(ALBUM_FILE) == 524 && offsetof(ALBUM_FILE, kind) == 520);

struct ALBUM_INFO {
    int32_t year;  // two digits
    int32_t month;
    int32_t day;
    uint8_t kind;
    uint8_t num;
    uint8_t pad[2];
};
static_assert(sizeof(ALBUM_INFO) == 16);

// Who is where: the edit cursor's side and photo, and while a copy is being
// placed the other side with one remembered photo per side (-1 unset).
struct ALBUM_SEL {
    int8_t edit_side;
    int8_t edit_photo;
    int8_t dst_side;  // -1 no destination cursor
    int8_t dst_photo[ALBUM_SIDE_NUM];
};
extern ALBUM_SEL album_sel;

extern ALBUM_FILE album_file[ALBUM_SIDE_NUM];
extern ALBUM_INFO album_cur_info[ALBUM_SIDE_NUM];
extern ALBUM_INFO album_slot_info[ALBUM_CARD_NUM];

// Opening and closing. Mode 0 outside play, 1 from a game, 2 from game over.
void AlbumSetIngame(int mode, int open_arg);
int AlbumIsIngame();
int AlbumGetOpenArg();
// Both albums empty, side 0 over the snapshot of the camera's file in a
// game. 0 when no block was left for side 1's store (the album cannot open).
int AlbumEditInit();
void AlbumEditEnd();

// The in-game mark: set once the player asked to leave the album in this game.
void AlbumIngameFlagClear();
void AlbumIngameFlagSet();
int AlbumIngameFlagGet();
int AlbumIngameSaveGet(void** out);  // 8 bytes

// Records. Sides and photos out of range read as a free photo of no album.
PFILE_WRK* AlbumGetPFile(int side);
int AlbumInfoGetKind(int side);
void AlbumInfoSetKind(int side, int kind);  // 255: a new empty album, cover 1
int AlbumInfoIsCamera(int side);
int AlbumGetPhotoNum(int side);
void AlbumSetPhotoNum(int side, int num);
PHOTO_REC* AlbumGetPhoto(int side, int photo);
int AlbumPhotoGetAdrNo(int side, int photo);
int AlbumPhotoIsUsed(int side, int photo);
int AlbumPhotoIsProtected(int side, int photo);
int AlbumPhotoIsFlag3(int side, int photo);
uint8_t* AlbumGetPhotoBuf(int side);
// The record's thumbnail and picture in its side's store; null without a
// store or for a slot number outside 0..15.
const uint8_t* AlbumPhotoThumb(int side, int photo);
const uint8_t* AlbumPhotoPicture(int side, int photo);

int AlbumSearchUsedPhoto(int side);
int AlbumSearchFreePhoto(int side);
int AlbumPhotoCopy(int src_side, int src_photo, int dst_side, int dst_photo);
int AlbumPhotoErase(int side, int photo);
int AlbumPhotoProtectToggle(int side, int photo);
int AlbumSortPhoto(int side, int key, int order);

// The current album and photo: the destination's while one is being
// placed, else the edit cursor's.
int AlbumDispGetCurAlbum();
int AlbumDispGetCurPhoto();

// Headers.
void AlbumCurInfoStamp();
void AlbumSlotInfoClear(int n);
void AlbumSlotInfoClearAll();
void AlbumSlotInfoSetCur(int n);
void AlbumCurInfoSetSlot(int n);
ALBUM_INFO* AlbumSlotInfoGet(int n);
int AlbumSlotInfoGetKind(int n);
int AlbumSlotInfoGetPhotoNum(int n);

// The current album's blocks of a card album's two files.
int AlbumSaveGetInfo(void** out);   // 16 bytes
int AlbumSaveGetData(void** out);   // 524 bytes
int AlbumSaveGetPhoto(void** out);  // 950,272 bytes

// A card album's record as read: 1 when its counts, slot numbers and kind
// are in range, else the file counts as damaged.
int AlbumFileCheck(const void* record);
