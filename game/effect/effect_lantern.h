// Floating lanterns: in three areas a crowd of small lantern models appears
// at two places upstream, drifts on a current read from a flow grid, knocks
// against the others and the banks, is pushed aside by the player wading
// through it (in one area) and fades out at three places downstream, after
// which each lantern starts upstream again. Each lantern draws itself as a
// map put of its own with a glow and, close up, a flame. At most two
// controllers exist at a time. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class GameModel;
struct MAP_PUT;

class LANTERN {
public:
    uint32_t state;  // 0 fading in, 1 floating, 2 fading out
    float mtx[4][4];
    float pos[4];
    float prev[4];
    int32_t scr[4];  // screen x, y (x 16), depth, view distance x 16
    float vel[4];
    float drift[4];
    float force[4];
    float heading;
    float spin;
    float dist_fade;  // 0 near, 1 far
    GameModel* model;
    uint32_t model_loaded;
    int16_t alpha;
    int16_t turn_timer;
    int16_t flame;  // 0-149

    LANTERN();
    ~LANTERN();
    LANTERN(const LANTERN&) = delete;
    LANTERN& operator=(const LANTERN&) = delete;

    void Move();
    void Step();
    void Fade();
    int IsVisible();
    void Draw();
    // The glow and, close up, the flame (part of Draw).
    void DrawGlow();
    void PushByPlayer(float radius, const float* player_pos, const float* player_vel);
    void Collide(LANTERN& other);
    void ClearMove();
    void ClearState();
    void SetFlameCnt();
};

class LANTERN_POINT {
public:
    float centre[4];
    float last[4];
    float radius;
    float radius2;

    LANTERN_POINT(float x, float y, float z, float r);
    const float* GetRandPos();
    int IsIn(const float* p) const;
};

// The flow file: origin x, z at bytes 8, 12, cell width and depth at 16, 20,
// column and row counts at 24, 28, then rows of 30 cells of (x, z).
constexpr size_t LANTERN_FLOW_MIN_BYTES = 7232;
struct LANTERN_FLOW_GRID {
    float origin_x, origin_z;
    float cell_w, cell_d;
    int32_t cols, rows;
    const float* cells;  // row i, column j at cells[60 i + 2 j]
};
// Takes a flow file: counts clamped to 30 and to the rows the file holds;
// 0 for a file too short, -1 for a cell size of 0 or not finite.
int LanternFlowParse(const void* file, size_t size, LANTERN_FLOW_GRID* out);
// The current at (u, v) from the grid's origin into xz; 0 outside the grid.
int LanternFlowSample(const LANTERN_FLOW_GRID& grid, float u, float v, float* xz);

class LANTERN_FLOW {
public:
    uint32_t loaded;
    int32_t load_id;
    uint8_t* buf;
    int32_t size;  // of buf
    float zero[4];
    float last[4];
    float offset[4];
    LANTERN_FLOW_GRID grid;

    LANTERN_FLOW(int file, int n, const float* room_offset);
    ~LANTERN_FLOW();
    LANTERN_FLOW(const LANTERN_FLOW&) = delete;
    LANTERN_FLOW& operator=(const LANTERN_FLOW&) = delete;
    int IsReady();
    const float* Get(const float* p);
    // A 30 x 30 grid of cells 30 wide of random vectors.
    void MakeRandom();
};

// The lip file: counts at words 1-3, 40 lantern starts of eight floats from
// word 4 (x, z, velocity x, z, drift x, z, heading, spin), two spawns from
// word 324 and three sinks from word 332 (x, z, radius, -).
constexpr size_t LANTERN_LIP_BYTES = 1376;
enum { LIP_STARTS = 4, LIP_SPAWNS = 324, LIP_SINKS = 332 };
// Point `which` (0-1 the spawns, 2-4 the sinks) of a lip file of `size`
// bytes, moved by the room offset onto the water; 0 when the file is short.
int LanternLipPoint(const void* lip, size_t size, int which, const float* offset, float* centre, float* radius);
// Lantern start record i (0-39): x, z, velocity x, z, drift x, z, heading,
// spin; 0 when it lies outside.
int LanternLipStart(const void* lip, size_t size, int i, float* record);

class LANTERN_LIP {
public:
    uint32_t loaded;
    int32_t load_id;
    float* buf;
    int32_t size;  // of buf
    uint32_t from_file;  // the starts are the file's own
    float offset[4];
    int32_t spawn_index;
    LANTERN_POINT* spawn[2];
    LANTERN_POINT* sink[3];

    LANTERN_LIP(int file, const float* room_offset);
    ~LANTERN_LIP();
    LANTERN_LIP(const LANTERN_LIP&) = delete;
    LANTERN_LIP& operator=(const LANTERN_LIP&) = delete;
    int IsReady();
    const float* GetSpawnPos();
    int IsInSink(const float* p) const;
    // The built-in spawns and sinks of an area (41, 43, 44) into a buffer.
    static void FillDefault(float* words, int area);
    // Builds the points from the words once.
    void BuildPoints();
};

class LANTERN_CTRL {
public:
    static constexpr int kMax = 40;
    uint32_t state;  // 0 loading, 1 running
    int32_t push;
    float offset[4];
    int32_t count;
    LANTERN* lantern[kMax];
    LANTERN_FLOW* flow;
    LANTERN_LIP* lip;
    int32_t put_id;

    LANTERN_CTRL(int room, int flow_file, int lip_file, int n, int push_on, int lanterns);
    ~LANTERN_CTRL();
    LANTERN_CTRL(const LANTERN_CTRL&) = delete;
    LANTERN_CTRL& operator=(const LANTERN_CTRL&) = delete;
    void Start();
    void Step();
    void Respawn(LANTERN* l);
    void Exec();
};

struct LANTERN_SLOT {
    LANTERN_CTRL* ctrl;
    int32_t area;
    int32_t number;
};
extern LANTERN_SLOT lantern_slot[2];
extern int lantern_effect_on;

int EffLanternReq(int number, int area);
void EffLanternCut(int number);
void EffKind600AllCut();
void EffLanternEffectEnable(int on);
void EffLanternInit();
void EffLanternMdlLoad();
void EffLanternMdlRelease();
int EffLanternMdlIsLoaded();
void EffLanternExec();
void LanternPutDraw(MAP_PUT* put, uint32_t flags);
