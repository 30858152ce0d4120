// Rail cameras: a camera that slides along an authored polyline of its room
// so as to keep a set distance from the player, turning only as much as it
// must to keep her on screen. The rails of the whole game are the 56-byte
// records of file 40. Game thread only.
#pragma once

#include <cstdint>

constexpr int kCamRailFile = 40;
constexpr int kCamRailMaxPoints = 48;
constexpr int kCamRailRecordSize = 56;

// One record of the rail file.
struct CAM_RAIL_DAT {
    uint8_t room;
    uint8_t type;   // the zone's camera type, 100 and above
    uint8_t kind;   // 0 start, 1 middle, 2 end
    uint8_t fixed;  // a segment starting here holds the camera at one point
    float radius;
    float fov;
    float margin;   // pixels the look point may drift from the screen centre
    float pnt[4];
    float look_ofs[3];
    uint8_t unused[4];
    float ext_front;  // extra distance while the camera is in front (states 2, 3)
    float ext_back;   // extra distance otherwise (states 0, 1)
};
static_assert(sizeof(CAM_RAIL_DAT) == kCamRailRecordSize);

struct CAM_RAIL_WRK {
    int32_t sight;         // 0-3
    float sight_pos[4];    // the player's position at the last change
    int32_t num;           // points
    float pnt[kCamRailMaxPoints][4];
    int32_t first;         // the rail in force: its start record, -1 none
    float fov;
    float ext_want;
    float ext_now;
    int32_t hold;
    float hold_r;
    int32_t hold_rec;      // the point index in force while held
    int32_t track;         // -1 aim at once; 0 steady; above 0 frames spent turning
    float pos[4];
    float look[4];
    float margin_tgt;
    float margin_now;
    int32_t cut;
};
extern CAM_RAIL_WRK cam_rail;

// The rail file: a buffer of the file's size from the system heap with the
// file queued into it; freed at the end of play. Without the buffer (no
// file, heap exhausted) no rail starts.
void CamRailDataLoad();
void CamRailDataFree();
// Uses `file` of `size` bytes as the rail file (none: no rails).
void CamRailSetData(const void* file, uint32_t size);

void CamRailWrkClear();
// Selects and starts the first rail of the room and type, unless it is the
// rail in force; with none the rail in force ends.
void CamRailStart(int room, int type);
// One frame: sets and applies the camera.
void CamRailMain();
// Forgets the rail in force, so that the next start starts it afresh.
void CamRailOff();
int CamRailGetCutFlg();

// Crossings (x, z) of the line through a and b with the circle of radius r
// centred on c: 0 none, 1 touching, 2 two; the fourth values of the outs
// stay. A line of two equal points crosses nothing.
int CamCircleCrossLine(float r, float* out1, float* out2, const float* a, const float* b, const float* c);
// p.y = the height of p on the segment a-b, by the x-z distance from a.
void CamRailSegHeight(float* p, const float* a, const float* b);
// The point through the game camera's world-to-screen matrix, in pixels of
// the 640 x 448 screen.
void CamScreenPos(const float* p, float* x, float* y);
