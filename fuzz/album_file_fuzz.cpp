// A card album as read from the card and the camera's photo file as read
// from a save: the bytes go through the album's record check, and an
// accepted record is then shown (pictures, thumbnails, every printer) and
// edited (copies both ways, erases, protections, sorts), so that no slot
// number, count or subject taken from the file reaches outside the stores.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/common/play_time.h"
#include "game/outgame/album.h"
#include "game/outgame/album_disp.h"
#include "game/photo/photo_make.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

namespace {

std::vector<uint8_t> stores[2] = {std::vector<uint8_t>(ALBUM_STORE_SIZE), std::vector<uint8_t>(ALBUM_STORE_SIZE)};
constexpr uint32_t kArenaBlock = 0x2000000;

}  // namespace

// What the album calls outside the units under test.
char* Vantor_GetHostPointer(uint64_t a) {
    return reinterpret_cast<char*>(a == kArenaBlock ? stores[1].data() : stores[0].data());
}
int Vantor_LogPrintf(const char*, ...) { return 0; }
uint32_t BpArenaAlloc(uint32_t) { return kArenaBlock; }
void CdClockBcdToInt(int out[6], const sceCdCLOCK*) { std::memset(out, 0, 6 * sizeof(int)); }
void CdClockReadInt(int out[6]) { std::memset(out, 0, 6 * sizeof(int)); }
void PhotoObjDatInit() {}
void PhotoObjInit() {}
int MsgPrintPage(int, int, int, int, int, int, int, int, int, int) { return 1; }
void PrintNumber_N(int, int, int, int, int, int, int, int, int) {}
int SoulListMsgNo(int, int entry) { return entry; }
void UncompressPhoto(int) {}
uint64_t Vantor_GetPs2Address(const void*) { return 0; }
void DrawPhotoFromWorkAreaAddr(uint32_t, int, int, int, int, int, int, int) {}
void DrawSPhotoFromSmallPhotoAreaAddr2(uint32_t, int, int, int, int, int, int, int, int) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(ALBUM_FILE)) return 0;
    uint8_t record[sizeof(ALBUM_FILE)];
    std::memcpy(record, data, sizeof(record));
    // As a card album: only an accepted record is loaded.
    const int accepted = AlbumFileCheck(record);
    AlbumSetIngame(1, 0);
    // As the camera's file (from a save, unchecked): it becomes side 0.
    std::memcpy(GetCamPhotoFile(), data, sizeof(PFILE_WRK));
    AlbumSetIngame(1, 0);
    if (!AlbumEditInit()) return 0;
    if (accepted) std::memcpy(&album_file[1], record, sizeof(record));
    for (int side = 0; side < 2; ++side) {
        for (int p = 0; p < PFILE_PHOTO_NUM; ++p) {
            AlbumDispCtrlInit();
            AlbumPhotoDisp(side, p, 0, 0, 384, 128, 128);
            AlbumPhotoThumbDisp(side, p, 0, 0, 64, 40, 128);
            AlbumPhotoPrintRoom(side, p, 0, 0, 128);
            AlbumPhotoPrintDate(side, p, 0, 0, 12, 128);
            AlbumPhotoPrintScore(side, p, 0, 0, 128);
            for (int s = 0; s < 3; ++s) AlbumPhotoPrintSubject(s, side, p, 0, 0, 128);
        }
    }
    for (int p = 0; p < PFILE_PHOTO_NUM; ++p) {
        AlbumPhotoCopy(0, p, 1, (p * 7) % PFILE_PHOTO_NUM);
        AlbumPhotoCopy(1, p, 0, (p * 5) % PFILE_PHOTO_NUM);
        AlbumPhotoProtectToggle(1, p);
        AlbumPhotoErase(0, p);
    }
    for (int key = 0; key < 3; ++key) AlbumSortPhoto(1, key, key & 1);
    AlbumSetIngame(0, 0);
    AlbumEditEnd();
    return 0;
}
