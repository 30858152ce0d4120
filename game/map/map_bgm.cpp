/*
 * Chooses the music file for the current place and keeps at most one stream handle for it in bgm.
 * map_bgmMain calls BgmChoose only while the nesting count is zero; BgmChoose finds the row of the
 * map piece, lets story states override it and swaps streams when the file changes. map_bgmFadeOut
 * raises the count and map_bgmFadeIn lowers it, so the calls belong in pairs, and the last fade-in
 * resumes a stopped file at its saved sector. map_bgmInit must come first, and map_bgmRelease
 * switches everything off again.
 */
#include "game/map/map_bgm.h"

#include "game/player/player.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapSnap.h"
#include "game/player/candle_ctrl.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"

namespace {

// Both macros fill column 0 only. The other four columns hold -1, which BgmChoose takes as
// silence.
#define BGM1(p, f, d) {p, 1, {f, -1, -1, -1, -1}, d, 3}
#define BGM(p, s, f, d) {p, s, {f, -1, -1, -1, -1}, d, 3}

}  // namespace

// The first row is also the fallback for a piece and sub without a row of their own. The save
// block and map_bgmChangeTbl address rows by index, so a new order would change what stored values
// refer to.
const MAP_BGM_ROW map_bgm_tbl[] = {
    BGM1(1, 3859, 24),
    BGM(2, 1, 3859, 40), BGM(2, 2, 3859, 32), BGM(2, 3, 3859, 36),
    BGM(3, 1, 3859, 54), BGM(3, 2, 3859, 48), BGM(3, 3, 3859, 32), BGM(3, 4, 3859, 40),
    BGM(4, 1, 3859, 24), BGM(4, 2, 3911, 16),
    BGM1(5, 3909, 20),
    BGM(6, 1, 3859, 24), BGM(6, 2, 3945, 16),
    BGM(101, 1, 3861, 60), BGM(101, 2, 3861, 48),
    BGM(102, 1, 3881, 48), BGM(102, 2, 3931, 16),
    BGM(103, 1, 3943, 40), BGM(103, 2, 3943, 40), BGM(103, 3, 3943, 48), BGM(103, 4, 3943, 32),
    BGM(104, 1, 3863, 80), BGM(104, 2, 3863, 48), BGM(104, 3, 3863, 80), BGM(104, 4, 3895, 32),
    BGM(105, 1, 3863, 40), BGM(105, 2, 3879, 10), BGM(105, 3, 3863, 60), BGM(105, 4, 3945, 20),
    BGM(106, 1, 3865, 48), BGM(106, 2, 3865, 48), BGM(106, 3, 3865, 40),
    BGM(201, 1, 3867, 64), BGM(201, 2, 3867, 56), BGM(201, 3, 3915, 36),
    BGM(202, 1, 3881, 48), BGM(202, 2, 3925, 24), BGM(202, 3, 3881, 40), BGM(202, 4, 3893, 40),
    BGM(202, 5, 3893, 48), BGM(202, 6, 3893, 48),
    BGM(203, 1, 3869, 24), BGM(203, 2, 3869, 30), BGM(203, 3, 3869, 40),
    BGM(204, 1, 3861, 64), BGM(204, 2, 3861, 64), BGM(204, 3, 3861, 64), BGM(204, 4, 3861, 48),
    BGM(205, 1, 3933, 48), BGM(205, 2, 3933, 40), BGM(205, 3, 3933, 64), BGM(205, 4, 3933, 72),
    BGM(205, 5, 3933, 56), BGM(205, 6, 3933, 48),
    BGM1(206, 3879, 16),
    BGM1(207, 3879, 24),
    BGM1(208, 3879, 24),
    BGM(209, 1, 3875, 56), BGM(209, 2, 3875, 32), BGM(209, 3, 3875, 16), BGM(209, 4, 3909, 26),
    BGM(210, 1, 3935, 76), BGM(210, 2, 3935, 64),
    BGM(211, 1, 3897, 32), BGM(211, 2, 3875, 56), BGM(211, 3, 3909, 32),
    BGM1(212, 3897, 48),
    BGM1(213, 3915, 48),
    BGM1(301, 3927, 54),
    BGM1(302, 3933, 32),
    BGM(303, 1, 3931, 48), BGM(303, 2, 3931, 48), BGM(303, 3, 3861, 64), BGM(303, 4, 3861, 64),
    BGM(304, 1, 3933, 48), BGM(304, 2, 3881, 48), BGM(304, 3, 3881, 48),
    BGM(305, 1, 3929, 64), BGM(305, 2, 3909, 16),
    BGM(306, 1, 3927, 48), BGM(306, 2, 3927, 48), BGM(306, 3, 3927, 48), BGM(306, 4, 3933, 32),
    BGM(307, 1, 3885, 64), BGM(307, 2, 3885, 64), BGM(307, 3, 3885, 64), BGM(307, 4, 3935, 87),
    BGM(307, 5, 3925, 48),
    BGM(308, 1, 3881, 64), BGM(308, 2, 3881, 24),
    BGM(401, 1, 3897, 28), BGM(401, 2, 3897, 28), BGM(401, 3, 3873, 16), BGM(401, 4, 3877, 48),
    BGM(401, 5, 3877, 48), BGM(401, 6, 3897, 48),
    BGM1(402, 3879, 16),
    BGM(403, 1, 3925, 76), BGM(403, 2, 3873, 40), BGM(403, 3, 3925, 76), BGM(403, 4, 3877, 48),
    BGM(403, 5, 3925, 76),
    BGM1(404, 3917, 64),
    BGM1(405, 3915, 54),
    BGM1(406, 3913, 64),
    BGM1(407, 3919, 80),
    BGM1(408, 3921, 40),
    BGM1(409, 3923, 64),
    BGM1(410, 3937, 87),
    BGM1(501, 3883, 95),
    BGM(502, 1, 3883, 48), BGM(502, 2, 3883, 80), BGM(502, 3, 3883, 80),
    BGM(503, 1, 3937, 80), BGM(503, 2, 3937, 72), BGM(503, 3, 3911, 32), BGM(503, 4, 3937, 32),
    BGM1(504, 3887, 95),
    BGM(505, 1, 3889, 111), BGM(505, 2, 3889, 111),
    BGM1(506, 3887, 95),
    BGM1(507, 3891, 127),
    BGM1(508, 3925, 64),
    BGM(509, 1, 3901, 95), BGM(509, 2, 3901, 95),
};

#undef BGM1
#undef BGM

MAP_BGM_SAVE map_bgmSave;

namespace {

constexpr int kBgmVolume = 12800;
constexpr int kBgmPriority = 16;
constexpr int kBgmDefault = 3859;

// A stream of -1 means none is held. The file stays set after a stop, so that a resume can tell
// whether the same music is still wanted, and the sector says where to go on.
struct MapBgmState {
    int active = 0;
    int stream = -1;
    int file = -1;
    int sector = 0;
    int piece = -1;
    int sub = -1;
    CandleControl* candle = nullptr;
};
MapBgmState bgm;

// The fade-out nesting count; a negative count (from a damaged save) reads
// as 0.
int& BgmNest() {
    // The repair is written back, and the returned reference lets callers count directly in the
    // save block.
    if (map_bgmSave.nest < 0) map_bgmSave.nest = 0;
    return map_bgmSave.nest;
}

// The list column in force: outside 0-4 reads 0.
int BgmColumn() {
    const int c = map_bgmSave.column;
    return c >= 0 && c < MAP_BGM_COLUMNS ? c : 0;
}

// Overwrites the handle, so the stream held before must have been faded out or dropped by then.
void BgmStart(int file, int sector, int fade) {
    bgm.stream = StreamAutoPlayNonReset(file, file + 1, kBgmPriority, 0, 1, kBgmVolume, fade, 20, nullptr, sector);
}

// Fades the held stream out over the frames, remembering where it stopped.
void BgmStopHeld(int frames) {
    if (bgm.stream == -1) return;
    // The sector has to be read before the handle is given up. With no stream held the early
    // return keeps the sector of the earlier stop, which nested fade-outs rely on.
    bgm.sector = StreamAutoGetNowSector(bgm.stream);
    StreamAutoFadeOut(bgm.stream, frames);
    bgm.stream = -1;
}

// Writes the file only when it returns true. Without a player the floor counts as 0, so areas 50
// and 52 then fall through to the choice by chapter.
bool BgmRealSideArea(int* file) {
    if (ingame_wrk.world != 1 || MapAreaSideGet() != 1) return false;
    const int area = MapAreaNoGet();
    const PLYR_WRK* plyr = ingame_wrk.plyr;
    const int floor = plyr != nullptr ? static_cast<int16_t>(plyr->floor) : 0;
    if (area == 51) *file = 3909;
    else if (area == 50 && floor == 15) *file = 3911;
    else if (area == 52 && floor == 15) *file = 3945;
    else *file = ingame_wrk.chapter == 6 || ingame_wrk.chapter == 7 ? 3873 : 3871;
    return true;
}

int BgmChoose() {
    // In this start mode nothing changes, and the 1 keeps map_bgmFadeIn from restarting a stream.
    if (title_start_flg.start_mode == 2) return 1;
    int a = -1;
    const MAP_SNAP_ROW* rec = MapSnapGetWrk()->row;
    if (rec != nullptr) {
        const int piece = rec->piece, sub = static_cast<int8_t>(rec->sub);
        const MAP_BGM_ROW* row = &map_bgm_tbl[0];
        for (const MAP_BGM_ROW& r : map_bgm_tbl) {
            if (r.piece == piece && r.sub == sub) {
                row = &r;
                break;
            }
        }
        a = row->file[BgmColumn()];
        // The reverb is set only when the piece or sub changes, and before the overrides, so it
        // follows the place even when a story state picks the music. Depth 24 gives 24 * 32767 /
        // 127 = 6192, and 127 gives the full 32767.
        if (piece != bgm.piece || sub != bgm.sub) {
            bgm.piece = piece;
            bgm.sub = sub;
            SndSetEffect(0, row->depth * 32767 / 127, 3);
        }
    }
    if (bgm.candle == nullptr) bgm.candle = GetCandleControl();
    int chosen;
    // The order is the priority: the area choice beats the candle, the candle beats chapter 0, and
    // the row's own file comes last. The first three also work without a row.
    if (BgmRealSideArea(&chosen)) {
        a = chosen;
    } else if (bgm.candle->enabled && bgm.candle->lit && bgm.candle->mono) {
        a = 3899;
    } else if (ingame_wrk.chapter == 0) {
        a = 3901;
    } else if (rec == nullptr) {
        return 1;
    } else if (a < 0) {
        // Silence counts as a fade-out of its own: the raised count stops map_bgmMain from
        // choosing again until a map_bgmFadeIn lowers it.
        if (bgm.active) {
            ++BgmNest();
            BgmStopHeld(10);
        }
        return 1;
    }
    // 0 means the wanted file is the remembered one, whether or not it is playing now.
    // map_bgmFadeIn uses this answer to resume it.
    if (a == bgm.file) return 0;
    StreamAutoFadeOut(bgm.stream, 60);
    bgm.stream = -1;
    // The saved sector belongs to the old file, so it is cleared for the new one, which starts
    // from its beginning.
    bgm.sector = 0;
    bgm.file = a;
    BgmStart(a, 0, 20);
    return 1;
}

}  // namespace

// Drops the handle without a fade, so a running stream needs map_bgmRelease first. The -1 in file,
// piece and sub makes the next choice start its music and set the reverb anew.
void map_bgmInit() {
    bgm.active = 1;
    bgm.stream = -1;
    bgm.file = -1;
    bgm.sector = 0;
    bgm.piece = -1;
    bgm.sub = -1;
    map_bgmSave.nest = 0;
    map_bgmSave.column = 0;
    for (int i = 0; i < MAP_BGM_ROWS; ++i) map_bgmSave.file[i] = map_bgm_tbl[i].file[0];
}

int map_bgmMain() {
    if (!bgm.active) return 0;
    if (BgmNest() != 0) return map_bgmSave.nest;
    return BgmChoose();
}

// A volume other than 0 only turns the stream down and keeps it held; 0 stops it and saves its
// sector. Both raise the count.
void map_bgmFadeOut(int frames, int volume) {
    if (!bgm.active) return;
    ++BgmNest();
    if (volume != 0) StreamAutoFade(bgm.stream, volume, frames);
    else BgmStopHeld(frames);
}

void map_bgmFadeIn(int frames) {
    if (!bgm.active) return;
    // After two fade-outs the first fade-in goes from 2 to 1 and returns, and the second reaches 0
    // and brings the music back. A count already at 0 passes straight through.
    if (BgmNest() > 0 && --map_bgmSave.nest != 0) return;
    if (bgm.stream != -1) {
        StreamAutoFade(bgm.stream, kBgmVolume, frames);
        return;
    }
    // The choice runs again because the player may have moved during the pause. A different file
    // has already been started by BgmChoose, so only the unchanged one is started here.
    if (BgmChoose() == 0) BgmStart(bgm.file, bgm.sector, frames);
}

// With active at 0 the frame call and both fades do nothing until the next map_bgmInit.
void map_bgmRelease(int frames) {
    StreamAutoFadeOut(bgm.stream, frames);
    bgm.stream = -1;
    bgm.active = 0;
}

int map_bgmIsPlaying() {
    if (!bgm.active || bgm.stream == -1) return 0;
    return StreamAutoIsPlaying(bgm.stream) ? 1 : 0;
}

// The value is stored as given; BgmColumn does the range check when the next choice reads it.
void map_bgmSetList(int column) { map_bgmSave.column = column; }

void map_bgmChangeTbl(int row, int file) {
    if (row < 0 || row >= MAP_BGM_ROWS) return;
    // Files 3859 to 4538 are stored as they are. Lower numbers store -1, and higher ones restore
    // the table's file for the current column.
    if (file <= 3858) map_bgmSave.file[row] = -1;
    else if (file > 4538) map_bgmSave.file[row] = map_bgm_tbl[row].file[BgmColumn()];
    else map_bgmSave.file[row] = file;
}

// Hands out the live block, not a copy, so data loaded through the pointer takes effect at once.
int map_bgmSetSave(void** out) {
    *out = &map_bgmSave;
    return sizeof map_bgmSave;
}
