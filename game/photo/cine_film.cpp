// The film projectors: the films they hold, the film flags, the request,
// the per-frame playback and the screen grid.
#include "game/photo/cine_film.h"

#include <cstring>

#include "game/effect/effect.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapSky.h"
#include "game/photo/cine_menu.h"
#include "game/player/player.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/snd_bank.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/sound3d.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_log.h"

// A film's row is also its index in cine_flag, which is saved, so rows must keep their places.
// Rows 0 to 6 and row 8 hold item 60 + row; rows 7, 9 and 10 have no item. Only row 1 has a photo
// window, frames 10 to 100.
const CINE_FILM_TBL cine_film_tbl[CINE_FILM_TBL_NUM] = {
    {60, 2550, {-1, -1}}, {61, 2535, {10, 100}}, {62, 2538, {-1, -1}}, {63, 2541, {-1, -1}},
    {64, 2544, {-1, -1}}, {65, 2547, {-1, -1}}, {66, 2553, {-1, -1}}, {-1, 2556, {-1, -1}},
    {68, 2559, {-1, -1}}, {-1, 2613, {-1, -1}}, {-1, 2616, {-1, -1}},
};

int32_t cine_film[CINE_PROJECTOR_NUM];
uint8_t cine_flag[CINE_FILM_TBL_NUM];

const float cine_screen[CINE_PROJECTOR_NUM][4][4] = {
    {{-172.0f, -87.0f, 953.2f, 1.0f}, {-227.0f, -87.0f, 953.2f, 1.0f}, {-172.0f, -43.0f, 953.2f, 1.0f},
     {-227.0f, -43.0f, 953.2f, 1.0f}},
    {{180.27f, -19.73f, 281.35f, 1.0f}, {189.52f, -19.73f, 272.0f, 1.0f}, {180.27f, -11.2f, 281.35f, 1.0f},
     {189.52f, -11.21f, 272.0f, 1.0f}},
    {{-102.01f, -44.49f, 471.2f, 1.0f}, {-102.01f, -44.49f, 421.2f, 1.0f}, {-102.01f, -9.49f, 471.2f, 1.0f},
     {-102.01f, -9.49f, 421.2f, 1.0f}},
};

const int32_t cine_dark_tbl[CINE_PROJECTOR_NUM] = {0, 0, 1};

CINE_STATE cine_wrk = {-1, 0, -1, -1, {-1, -1}, -1, {}, 0, 0.0f, 0};

namespace {

constexpr int kNoVoice = 0x300000;
constexpr int kReelArea = 19;
constexpr int kReelBody = 6977;
constexpr int kReelHeader = 6978;
constexpr int kMovieW = 160;
constexpr int kMovieH = 128;
// The picture's texture: GS block 11200, buffer width 192, 32-bit, 256 x 128
// texels with alpha.
constexpr uint64_t kCineTex0 = uint64_t(CINE_MOVIE_TBP) | (uint64_t(3) << 14) | (uint64_t(0) << 20) |
                                (uint64_t(8) << 26) | (uint64_t(7) << 30) | (uint64_t(1) << 34);
constexpr float kDeg = 3.14159265358979f / 180.0f;

// Owned here: CineFilmPlayReq creates it and Destroy deletes it. It is set while cine_wrk.state is
// 1 or 2; code that puts the state back to 0 calls Destroy as well.
CineProjector* cine_projector = nullptr;
int cine_reel_bank = -1;  // opened by the first set-up in room 19, kept with the projector

int ProjIndex(int area) {
    switch (area) {
        case 19: return 0;
        case 48: return 1;
        case 28: return 2;
        default: return -1;
    }
}

bool RowOk(int row) { return row >= 0 && row < CINE_FILM_TBL_NUM; }

bool RowChecked(int row, const char* what) {
    if (RowOk(row)) return true;
    Vantor_LogPrintf("<<<Warning film row %d ignored (%s)\n", row, what);
    return false;
}

void Destroy() {
    delete cine_projector;
    cine_projector = nullptr;
}

// MapObjPutCheck answers 0 when the object is there. The area is tested first because reel_area
// stays -1 until the first SetReel.
bool ReelFound(float* pos) {
    return cine_wrk.reel_area >= 0 && MapObjPutCheck(pos, cine_wrk.reel_area, cine_wrk.reel_name) == 0;
}

}  // namespace

// --- The projector ---------------------------------------------------------------

CineProjector::CineProjector(int file, const float (*corners)[4], int dark_flag)
    : reel_voice(kNoVoice), dark(dark_flag), film(file) {
    // corners is only a pointer here, so the size has to come from the member: 4 x 4 floats, one
    // projector's entry.
    std::memcpy(screen, corners, sizeof screen);
}

// The grid and the sound are given back only after a completed Setup. A projector destroyed
// earlier leaves its bank open in cine_reel_bank, where the next set-up in room 19 picks it up
// instead of opening a second one.
CineProjector::~CineProjector() {
    cine_wrk.reel_active = 0;
    gra3dSetSpecialLight(0);
    if (setup) {
        delete[] grid_pos;
        delete[] grid_u;
        delete[] grid_v;
        if (reel_bank != -1) {
            if (reel_voice != kNoVoice) SndBufFadeStop(reel_voice, 1);
            if (!snd_utilAutoRelease(reel_voice, reel_bank)) SndBankRelease(reel_bank);
            // Forgotten here so that the next set-up opens the bank again instead of using a
            // released one.
            if (reel_bank == cine_reel_bank) cine_reel_bank = -1;
        }
    }
    GetMapSky()->Reset();
}

// Stores into cine_wrk, not into the projector. The name is cut to 7 characters plus the
// terminator; modes 0 and 1 turn the reel about X, 2 and 3 about Z.
void CineProjector::SetReel(int area, const char* name, int mode) {
    cine_wrk.reel_area = area;
    std::strncpy(cine_wrk.reel_name, name, sizeof cine_wrk.reel_name - 1);
    cine_wrk.reel_name[sizeof cine_wrk.reel_name - 1] = '\0';
    cine_wrk.reel_mode = int8_t(mode);
}

// Each point is the top-left corner plus a share of the top edge and a share of the left edge, so
// the fourth corner is not used. On projector 0, column 10 of 20 gives x = -172 + 0.5 x -55 =
// -199.5. Neighbouring cells repeat their shared points, which keeps the four corners of a cell
// together for Draw.
void CineProjector::MakeGrid() {
    grid_pos = new float[CINE_GRID_CELLS * 4][4];
    grid_u = new float[CINE_GRID_CELLS * 4];
    grid_v = new float[CINE_GRID_CELLS * 4];
    auto point = [&](int j, int k, float* out) {
        const float a = float(k) / CINE_GRID_W;
        const float b = float(j) / CINE_GRID_H;
        for (int i = 0; i < 3; ++i)
            out[i] = screen[0][i] + a * (screen[1][i] - screen[0][i]) + b * (screen[2][i] - screen[0][i]);
        out[3] = 1.0f;
    };
    for (int j = 0; j < CINE_GRID_H; ++j) {
        for (int k = 0; k < CINE_GRID_W; ++k) {
            // The cell's first point: row 1, column 2 gives (20 + 2) x 4 = 88.
            const int c = (j * CINE_GRID_W + k) * 4;
            point(j, k, grid_pos[c]);
            point(j, k + 1, grid_pos[c + 1]);
            point(j + 1, k, grid_pos[c + 2]);
            point(j + 1, k + 1, grid_pos[c + 3]);
            const float u0 = float(k) / CINE_GRID_W, u1 = float(k + 1) / CINE_GRID_W;
            const float v0 = float(j) / CINE_GRID_H, v1 = float(j + 1) / CINE_GRID_H;
            grid_u[c] = u0, grid_u[c + 1] = u1, grid_u[c + 2] = u0, grid_u[c + 3] = u1;
            grid_v[c] = v0, grid_v[c + 1] = v0, grid_v[c + 2] = v1, grid_v[c + 3] = v1;
        }
    }
}

// Returns 0 until the movie and, if there is one, the reel's bank are ready; CineMain then calls
// again next frame. Nothing is allocated or switched on before both tests pass, so repeated calls
// are harmless.
int CineProjector::Setup() {
    if (!GetMapSky()->MovieIsReady()) return 0;
    if (reel_bank != -1 && !SndBankIsReady(reel_bank)) return 0;
    MakeGrid();
    gra3dSetSpecialLight(1);
    cine_wrk.reel_active = 1;
    if (reel_bank != -1) {
        float pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        SND_3D_SET source{pos, nullptr, nullptr};
        const int v = SndBankPlay(reel_bank, 0, 1, 1, 12800, 4096, 0, ReelFound(pos) ? &source : nullptr);
        reel_voice = v > 0 ? v : kNoVoice;
    }
    setup = 1;
    return 1;
}

// Returns 0 while the film goes on; any other value makes CineMain end it. hold stops the light
// and the reel and is passed on to the movie, while paused touches only the reel's sound.
int CineProjector::Main(int hold, int paused) {
    if (!setup) return 1;
    if (!GetMapSky()->MovieIsReady()) return 0;
    if (!hold) {
        gra3dUpdateSpecialLight();
        float pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float* m = cine_wrk.reel_active && ReelFound(pos) ? MapObjGetMatrix(cine_wrk.reel_area, cine_wrk.reel_name)
                                                         : nullptr;
        if (m != nullptr) {
            cine_wrk.reel_angle -= 10.0f;
            while (cine_wrk.reel_angle < 0.0f) cine_wrk.reel_angle += 360.0f;
            while (cine_wrk.reel_angle >= 360.0f) cine_wrk.reel_angle -= 360.0f;
            // Brings the angle into -180..180 before the change to radians: from 0 the reel steps
            // to -10, is wrapped to 350 and becomes -10 again here.
            const float a = (cine_wrk.reel_angle > 180.0f ? cine_wrk.reel_angle - 360.0f : cine_wrk.reel_angle) * kDeg;
            const int mode = cine_wrk.reel_mode;
            if (mode >= 0 && mode < 4) {
                float unit[4][4], turned[4][4];
                sceVu0UnitMatrix(unit);
                if (mode < 2)
                    sceVu0RotMatrixX(turned, unit, a);
                else
                    sceVu0RotMatrixZ(turned, unit, a);
                // The rotation is built from a unit matrix each time, so the angle is absolute and
                // does not add up in the object's matrix.
                sceVu0TransMatrix(reinterpret_cast<float(*)[4]>(m), turned, pos);
            }
        }
    }
    if (reel_voice != kNoVoice) {
        if (paused)
            SndBufPause(reel_voice);
        else
            SndBufRestart(reel_voice);
    }
    return GetMapSky()->MovieProc(hold);
}

void CineProjector::Draw() {
    if (!setup || !GetMapSky()->MovieSendFrame()) return;
    const GRA3DCAMERA* cam = gra3dGetCamera();
    if (cam == nullptr) return;
    const float w = float(GetMapSky()->width > 0 ? GetMapSky()->width : kMovieW);
    const float h = float(GetMapSky()->height > 0 ? GetMapSky()->height : kMovieH);
    const int r = dark ? 0 : 127;
    const int a = dark ? 32 : 64;
    for (int c = 0; c < CINE_GRID_CELLS; ++c) {
        int screen_pos[4][4];
        // x and y come back with four fraction bits, hence the shifts below; z is compared as it
        // is. The accepted range 1024..3072 lies around 2048, the middle of the GS coordinate
        // space.
        sceVu0RotTransPersN(screen_pos, cam->worldScreen, &grid_pos[c * 4], 4, 1);
        bool inside = true;
        for (const int* p : screen_pos) {
            const int x = p[0] >> 4, y = p[1] >> 4;
            if (x < 1024 || x > 3072 || y < 1024 || y > 3072 || p[2] < 1 || p[2] > 0xFFFFFF) inside = false;
        }
        // One corner out of range drops the whole cell, but only that cell: the rest of the
        // picture is still drawn.
        if (!inside) continue;
        float uv[4][2];
        for (int i = 0; i < 4; ++i) CineScreenUV(grid_u[c * 4 + i], grid_v[c * 4 + i], w, h, uv[i]);
        Vantor_Graph3dDrawEffectQuad(&grid_pos[c * 4], 4, uv, r, r, r, a, kCineTex0, 10.0f);
    }
}

CineProjector* CineGetProjector() { return cine_projector; }

// For a 160 x 128 picture, u = 0 gives 3.2 / 256 = 0.0125 and u = 1 gives 156.8 / 256 = 0.6125; v
// = 1 gives 125.44 / 128 = 0.98.
void CineScreenUV(float u, float v, float w, float h, float* out) {
    out[0] = (u * 0.96f * w + 0.02f * w) / 256.0f;
    out[1] = (v * 0.96f * h + 0.02f * h) / 128.0f;
}

// --- The module ------------------------------------------------------------------

void CineInit() {
    Destroy();
    // Rows 1, 10 and 9 of the film table; the last two have no item.
    cine_film[0] = 2535;
    cine_film[1] = 2616;
    cine_film[2] = 2613;
    cine_wrk.state = 0;
    cine_wrk.frame = -1;
    cine_wrk.watch_no = -1;
    cine_wrk.watch[0] = cine_wrk.watch[1] = -1;
    CineMenuStateClear();
    std::memset(cine_flag, 0, sizeof cine_flag);
}

// A file of -1 plays what the projector already holds; any other file replaces it and starts
// afresh. Returns 0 for a room without a projector or an empty projector, otherwise 1, also when a
// film is already running. The area is stored even if the request is refused.
int CineFilmPlayReq(int area, int file) {
    cine_wrk.area = area;
    const int p = ProjIndex(area);
    if (p < 0) return 0;
    if (file != -1) {
        cine_film[p] = -1;
        // The old projector must go before MovieSet below, because its destructor resets the same
        // map sky. With the state left above 0, the new film would be taken as already running.
        Destroy();
        cine_wrk.state = 0;
        cine_film[p] = file;
    }
    if (cine_film[p] == -1) return 0;
    if (cine_wrk.state != 0) return 1;
    cine_projector = new CineProjector(cine_film[p], cine_screen[p], cine_dark_tbl[p]);
    GetMapSky()->MovieSet(cine_film[p], CINE_MOVIE_TBP, kMovieW, kMovieH, 0, cine_dark_tbl[p]);
    cine_wrk.state = 1;
    return 1;
}

int CineFilmIsPlay() { return cine_wrk.state != 0 ? 1 : 0; }

// The film stays in its projector and does not count as watched.
void CineFilmStop() {
    Destroy();
    cine_wrk.state = 0;
}

void CineEnd() { CineFilmStop(); }

// Returns 1 while a film is being set up or played and 0 otherwise, including the frame in which
// it ends.
int CineMain() {
    CineProjector* proj = cine_projector;
    if (proj == nullptr) return 0;
    if (cine_wrk.state == 1) {
        if (cine_wrk.area == kReelArea) {
            if (cine_reel_bank == -1) cine_reel_bank = SndBankNew(kReelBody, kReelHeader, -1);
            proj->reel_bank = cine_reel_bank;
            proj->SetReel(kReelArea, "f033", 0);
        }
        if (!proj->Setup()) return 1;
        cine_wrk.state = 2;
        // A file that is not in the table gives -1: the film plays, but no flag is set for it.
        cine_wrk.watch_no = CineFilmTblFindFile(proj->film);
        if (cine_wrk.watch_no >= 0) {
            cine_wrk.watch[0] = cine_film_tbl[cine_wrk.watch_no].win[0];
            cine_wrk.watch[1] = cine_film_tbl[cine_wrk.watch_no].win[1];
            cine_flag[cine_wrk.watch_no] |= CINE_FLG_PLAYING;
        }
        cine_wrk.frame = 0;
        return 1;
    }
    if (cine_wrk.state != 2) return 0;
    const PLYR_WRK* w = PlyrGetCurWrk();
    const int hold = w != nullptr && w->mode == PLYR_MODE_DOOR;
    const int paused = GetPlyrAreaNo() != cine_wrk.area;
    if (proj->Main(hold, paused) == 0) {
        // The frame is tested before it is counted, so a window starting at 10 is reached on the
        // eleventh call. The flag stays set after the window's last frame.
        if (cine_wrk.watch_no >= 0 && cine_wrk.watch[0] >= 0 && cine_wrk.frame >= cine_wrk.watch[0])
            cine_flag[cine_wrk.watch_no] |= CINE_FLG_WINDOW;
        ++cine_wrk.frame;
        return 1;
    }
    // proj is deleted by this call; the lines after it may use only cine_wrk.
    Destroy();
    cine_wrk.state = 0;
    if (cine_wrk.watch_no >= 0) {
        cine_flag[cine_wrk.watch_no] |= CINE_FLG_WATCHED;
        cine_flag[cine_wrk.watch_no] &= uint8_t(~CINE_FLG_PLAYING);
    }
    cine_wrk.watch_no = -1;
    cine_wrk.frame = -1;
    return 0;
}

void CineDraw() {
    if (cine_wrk.state == 2 && cine_projector != nullptr && EffectIsDrawOn()) cine_projector->Draw();
}

int CineGetProjectorAreaNo() { return cine_wrk.area; }

int CineGetFilm() {
    const int p = ProjIndex(cine_wrk.area);
    return p < 0 ? -1 : cine_film[p];
}

int CineGetProjectorSpotId() {
    // Goes by the last requested area, not by the state, so 32 is also returned when no film is
    // running.
    return cine_wrk.area == kReelArea && GetPlyrAreaNo() == kReelArea ? 32 : 0x7FFFFFFF;
}

// Once the film of row 6 has been watched, row 7 takes its place: file 2556 instead of 2553. Row 7
// has no item, so the menu's list never offers it directly.
int CineFilmSelect(int row) {
    if (row == 6 && (cine_flag[6] & CINE_FLG_WATCHED)) return 7;
    return row;
}

// One matching bit is enough when several are asked for.
int CineFlagCheck(int row, int bits) {
    if (!RowChecked(row, "flag check")) return 0;
    return (cine_flag[row] & bits) != 0 ? 1 : 0;
}

// Counts only while a projector exists and the frame lies in the window, both ends included. The
// screen's centre, halfway between two opposite corners, must be inside the frame; the position
// FrameInsideChk gives back is not used.
void CineFlagWatchPhoto() {
    const int row = cine_wrk.watch_no;
    if (!RowOk(row) || cine_wrk.watch[0] < 0 || cine_wrk.watch[1] < 0 || cine_projector == nullptr) return;
    if (cine_wrk.frame < cine_wrk.watch[0] || cine_wrk.frame > cine_wrk.watch[1]) return;
    const float(*s)[4] = cine_projector->screen;
    float centre[4];
    for (int i = 0; i < 3; ++i) centre[i] = (s[0][i] + s[3][i]) * 0.5f;
    centre[3] = 1.0f;
    float x = 0.0f, y = 0.0f;
    if (FrameInsideChk(centre, &x, &y)) cine_flag[row] |= CINE_FLG_PHOTOGRAPHED;
}

// --- The film table --------------------------------------------------------------

int CineFilmTblGetNum() { return CINE_FILM_TBL_NUM; }
int CineFilmTblGetItem(int row) { return RowOk(row) ? cine_film_tbl[row].item : -1; }
int CineFilmTblGetFile(int row) { return RowOk(row) ? cine_film_tbl[row].file : -1; }
const int32_t* CineFilmTblGetPhotoWin(int row) { return RowOk(row) ? cine_film_tbl[row].win : nullptr; }

int CineFilmTblFindFile(int file) {
    for (int row = 0; row < CINE_FILM_TBL_NUM; ++row)
        if (cine_film_tbl[row].file == file) return row;
    return -1;
}

// Hands out the live array itself, not a copy, and its size in bytes.
int CineSaveGetProjector(void** out) {
    *out = cine_film;
    return sizeof cine_film;
}

int CineSaveGetFlag(void** out) {
    *out = cine_flag;
    return sizeof cine_flag;
}
