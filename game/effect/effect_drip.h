// Water drips: drops that form on a ceiling point, swell, hang, fall onto
// the floor point found below them, splash with a small particle burst and
// start over. The room's effect placement adds drip points and floor points;
// a drip starts once a floor point lies within a unit of it horizontally.
#pragma once

#include <cstdint>

class EffDrip;

// One floor point.
class EffDripFloor {
public:
    float pos[4];
    int32_t splash;  // splash kind; 0-3 burst particles
    int32_t owner;
    // Within one unit of the drip's current position, horizontally.
    bool IsNear(const EffDrip& drip) const;
};

// One drip point.
class EffDrip {
public:
    enum State : int32_t { WAIT = 0, GROW = 1, HANG = 2, FALL = 3, SPLASHED = 4 };
    int32_t state;
    float pos[4];
    float vel;
    float vel2;
    float gravity;
    float size;
    int16_t alpha;
    int16_t timer;
    int32_t active;
    float floor_y;
    int32_t splash;
    float start_pos[4];
    int32_t type;
    int32_t owner;
    float alpha_max;

    EffDrip(const float* position, int drip_type, int owner_no);
    void SetAlphaMax();
    // Back to waiting at the drip point (the floor found stays).
    void Reset();
    void Start(float floor, int splash_kind);
    void Splash();
    void Step();
    void Draw() const;
};

class EffDripMgr {
public:
    static constexpr int kDrips = 50;
    static constexpr int kFloors = 50;
    EffDrip* drip[kDrips] = {};
    EffDripFloor* floor[kFloors] = {};

    ~EffDripMgr();
    void AddDrip(const float* position, int type, int owner);
    void CutDrip(int owner);
    void AddFloor(const float* position, int splash, int owner);
    void CutFloor(int owner);
    // Looks for the first floor point under the drip; the one found starts
    // it and is used up.
    void Activate(EffDrip* d);
    void Step();
    void Draw();
    void Main();
};

extern EffDripMgr* eff_drip_mgr;

void EffDripInit();
void EffDripRelease();
void EffDripReq(const float* pos, int type, int owner);
void EffDripCut(int owner);
void EffDripFloorReq(const float* pos, int splash, int owner);
void EffDripFloorCut(int owner);
void EffDripMain();
// The spark colour (R, G, B, alpha) that the splash sparks take.
const int32_t* EffSparkColGet();
