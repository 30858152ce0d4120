// The 2D map's mark layouts: one layout package per map floor (8) and layer
// (5), all loaded once at boot into fixed console memory from 0xFCF000; the
// per-floor handles, placement, scale and screen measurement of a floor's
// layers and each layer's world rectangle (CMarkDat); and the door marks the
// map screen draws over the plans, coloured by the lock state of their doors
// (CMarkDoor). Floors 0-4 serve the dream world, 5-7 the real world, whose
// floors are asked for 3 lower. Game thread only.
#pragma once

#include <cstdint>

constexpr int MARK_FLOOR_NUM = 8;
constexpr int MARK_LAYER_NUM = 5;

// Game file numbers of the mark layouts, -1 none; an entry whose file is
// missing or empty (or would not fit below 0xFED000) becomes -1 at boot.
extern int32_t mark_dat_file[MARK_FLOOR_NUM][MARK_LAYER_NUM];

// Loads every mark layout at boot, one after the other from 0xFCF000, each
// with package flag 16 (not stepped by the frame pass).
void MarkDatLoadAll();
// The world's floor range: first, and end (exclusive).
void MarkDatGetFloorRange(int* first, int* end);

class CMarkDat {
public:
    CMarkDat();
    virtual ~CMarkDat();

    int IsReady();
    // The floor after the world's adjustment: + 3 in the real world unless
    // the raw-floor flag is set, then below 0 -> 0 and above 7 -> floor - 5.
    int GetFloor(int floor) const;
    int GetWorldFloor(int floor) const;
    // The file number + 1 of the layer's layout, -1 when it does not exist
    // (also for a floor outside 0-7 after the adjustment).
    int GetPhfNo(int floor, int layer) const;
    // The layout handle when its layout is ready, else -1.
    int GetHandle(int floor, int layer) const;
    // The layer rectangle (x, y, width, height in world units), none for an
    // adjusted floor outside 0-7 or a layer outside 0-4.
    const float* GetLayerRect(int floor, int layer) const;
    void SetupLayers();
    void SetPos(int floor, int x, int y);
    void SetScale(int floor, int sx, int sy);
    void Measure(int32_t* out, int x, int y, int sx, int sy);
    void Clear();

    int32_t raw_floor = 0;  // while set, floors are used as given

private:
    struct Layer {
        int32_t one;
        int32_t setup;
        int32_t handle;
        float rect[4];
    };
    const Layer* Get(int floor, int layer) const;
    int32_t ready_ = 0;
    Layer layers_[MARK_FLOOR_NUM][MARK_LAYER_NUM];
};

// Door marks of the map screen: at most 80, drawn in order of addition.
class CMarkDoor {
public:
    static constexpr int kMax = 80;
    static constexpr int kNotDoor = -100;  // drawn in its own colour

    struct Mark {
        int32_t layer;
        int32_t mark;
        int32_t sprite;
        int32_t handle;
        int32_t tex;
        int64_t alpha;
        uint32_t colour;
        int64_t flags;
        int32_t corners[4][2];
        int32_t uv[4][2];
        int64_t values[8];
    };

    CMarkDoor() { Clear(); }
    virtual ~CMarkDoor() {}
    void Clear() { count = 0; }
    // The first mark with that door mark number, or none.
    const Mark* Find(int mark) const;
    // Corners and texture points are four (x, y) pairs; the three hook
    // values are the alpha, the colour word and the flags of the hook record.
    void AddQuad(int layer, int mark, int handle, int tex, const int32_t (*corners)[2], const int32_t (*uv)[2],
                 int64_t alpha, uint32_t colour, int64_t flags);
    // The eight sprite values in hook order: u, v, width, height, x, y,
    // scale x, scale y.
    void AddSprite(int layer, int mark, int handle, int tex, const int64_t* values, int64_t alpha, uint32_t colour,
                   int64_t flags);
    void Draw();

    Mark marks[kMax];
    int32_t count = 0;
};

// The colour of a door mark: 0x50E69680 when no door of the mark is locked
// and one is known, else grey 0x80808080.
uint32_t MarkDoorGetRgb(int mark);
