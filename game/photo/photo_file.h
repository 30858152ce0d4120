// The camera's photo file: the index of its 16 photographs, one 32-byte
// record per photo with the slot of its packed picture, score, capture
// clock, place, chapter, camera mode and subjects, and the used and
// protected flags. New photos go to the front; the film menu deletes,
// protects and sorts; the album copies the whole 520 bytes, so the layout
// is stored data. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int PFILE_PHOTO_NUM = 16;
constexpr int PFILE_PROTECT_MAX = 15;

// Record flags.
enum : uint8_t {
    PFILE_USED = 1,
    PFILE_PROTECT = 2,
};

struct PHOTO_REC {
    uint8_t slot;     // its packed picture and thumbnail, 0..15 for life
    uint8_t chapter;  // shown chapter at capture
    uint8_t flags;
    uint8_t mode;     // 0 finder, 1 real camera
    int16_t subject[3][2];  // {kind, number}; empty: {-1, 0}
    uint32_t score;
    uint8_t clock[8];  // the console clock record, local time, BCD
    int16_t place;     // map place at capture
    uint8_t pad[2];
};
static_assert(sizeof(PHOTO_REC) == 32 && offsetof(PHOTO_REC, score) == 16 && offsetof(PHOTO_REC, place) == 28);

struct PFILE_WRK {
    uint8_t count;
    uint8_t protect;
    uint8_t pad[2];
    PHOTO_REC rec[PFILE_PHOTO_NUM];
    uint8_t tail[4];
};
static_assert(sizeof(PFILE_WRK) == 520 && offsetof(PFILE_WRK, rec) == 4);

extern PFILE_WRK pfile_wrk;

void InitPhotoWrk();
int GetSavePhotoNo();
// Files a new photo into `slot` (0..15); it becomes record 0. Subjects are
// entries of four int16 {spare, number, kind, spare}.
int AddPhotoData(int slot, int score, int place, int chapter, int mode, const uint8_t* clock,
                 const int16_t* subjects, int count);
void MovePhotoDataTop(PFILE_WRK* file, int r);
void DeletePhotoData(int r);
int SetFilePhotoProtect(int r);
void DelFilePhotoProtect(int r);
int GetFilePhotoState(int r);
int GetFilePhotoMode(int r);
int GetFilePhotoAdrNo(int r);
PHOTO_REC* GetPhotoData(int r);
int GetFilePhotoNum();
void CopyPFileWrk(void* target);
PFILE_WRK* GetCamPhotoFile();

// The photo file, the subject flags and the subject state afresh: every
// play start and the new-game reset.
void PhotoDatInit();

void SortPhotoData_Before(PFILE_WRK* file);
void SortPhotoData_Protect(PFILE_WRK* file);
void SortPhotoData_NonProtect(PFILE_WRK* file);
void SortPhotoData_NewTime(PFILE_WRK* file);
void SortPhotoData_OldTime(PFILE_WRK* file);
void SortPhotoData_BigScore(PFILE_WRK* file);
void SortPhotoData_SmallScore(PFILE_WRK* file);
