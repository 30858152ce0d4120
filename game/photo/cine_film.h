// The film projectors of rooms 19, 48 and 28 (projectors 0, 1 and 2): each
// holds a film, a movie that the movie texture player decodes onto the
// room's screen as a 20 x 16 grid of textured quads; room 19's projector
// also turns its reel, plays the reel's sound and lights its spot. Per film
// the game keeps whether it was watched and photographed. The films in the
// projectors and the film flags are saved. Game thread only.
#pragma once

#include <cstdint>

constexpr int CINE_FILM_TBL_NUM = 11;
constexpr int CINE_PROJECTOR_NUM = 3;
constexpr int CINE_GRID_W = 20;
constexpr int CINE_GRID_H = 16;
constexpr int CINE_GRID_CELLS = CINE_GRID_W * CINE_GRID_H;
constexpr int CINE_MOVIE_TBP = 11200;  // the picture's GS block

// Film flags.
enum : uint8_t {
    CINE_FLG_WATCHED = 0x01,      // watched to its end
    CINE_FLG_WINDOW = 0x02,       // reached its photo window
    CINE_FLG_PLAYING = 0x04,
    CINE_FLG_PHOTOGRAPHED = 0x08, // photographed during its photo window
};

struct CINE_FILM_TBL {
    int32_t item;  // -1 none
    int32_t file;
    int32_t win[2];  // photo window's first and last frame, -1 none
};
extern const CINE_FILM_TBL cine_film_tbl[CINE_FILM_TBL_NUM];
extern int32_t cine_film[CINE_PROJECTOR_NUM];  // the film of each projector, -1 none
extern uint8_t cine_flag[CINE_FILM_TBL_NUM];
extern const float cine_screen[CINE_PROJECTOR_NUM][4][4];
extern const int32_t cine_dark_tbl[CINE_PROJECTOR_NUM];

class CineProjector {
public:
    CineProjector(int file, const float (*screen)[4], int dark);
    ~CineProjector();
    CineProjector(const CineProjector&) = delete;
    CineProjector& operator=(const CineProjector&) = delete;

    void SetReel(int area, const char* name, int mode);
    int Setup();
    int Main(int hold, int paused);
    void Draw();
    // The screen's grid (after Setup).
    void MakeGrid();

    int32_t reel_bank = -1;
    int32_t reel_voice;
    float screen[4][4];  // top-left, top-right, bottom-left, bottom-right
    float (*grid_pos)[4] = nullptr;  // four corners per cell
    float* grid_u = nullptr;
    float* grid_v = nullptr;
    int32_t setup = 0;
    int32_t dark;
    int32_t film;
};

// The texture coordinates of grid point (u, v) (0..1 over the screen) on a
// w x h picture in the 256 x 128 texture: 2 % of the picture is cut at
// every edge.
void CineScreenUV(float u, float v, float w, float h, float* out);

// Module state.
struct CINE_STATE {
    int32_t area;   // the projector area: the last requested
    int32_t state;  // 0 idle, 1 setting up, 2 playing
    int32_t frame;  // -1 idle
    int32_t watch_no;  // film-table row being watched, -1
    int32_t watch[2];  // its photo window
    int32_t reel_area;  // -1 none
    char reel_name[8];
    int8_t reel_mode;
    float reel_angle;  // degrees
    int32_t reel_active;
};
extern CINE_STATE cine_wrk;
CineProjector* CineGetProjector();

void CineInit();
int CineFilmPlayReq(int area, int file);
int CineFilmIsPlay();
void CineFilmStop();
void CineEnd();
int CineMain();
void CineDraw();
int CineGetProjectorAreaNo();
int CineGetFilm();
int CineGetProjectorSpotId();
int CineFilmSelect(int row);
int CineFlagCheck(int row, int bits);
void CineFlagWatchPhoto();

int CineFilmTblGetNum();
int CineFilmTblGetItem(int row);
int CineFilmTblGetFile(int row);
const int32_t* CineFilmTblGetPhotoWin(int row);
int CineFilmTblFindFile(int file);

int CineSaveGetProjector(void** out);  // 12 bytes
int CineSaveGetFlag(void** out);       // 11 bytes
