// Event camera paths: the path pack (file 38, loaded to console 0x00FCC000)
// and the player that moves the event camera along a path of key points
// with an ease-in, steady and ease-out speed profile and straight, Bezier or
// Hermite interpolation. Game thread only.
#pragma once

#include <cstdint>

// A path: this header, then `num` points of 48 bytes, little-endian.
struct VCI_CAMERA_HEADER {
    uint8_t unused[4];
    uint16_t frames;  // F
    uint16_t num;     // points
    int16_t type;     // 1 Bezier, 2 Hermite, else straight segments
    uint16_t in, steady, out;  // speed profile weights
};
static_assert(sizeof(VCI_CAMERA_HEADER) == 16);

struct VCI_CAMERA_POINT {
    float pos[4];
    float tgt[4];
    float roll;
    float fov;
    uint8_t unused[8];
};
static_assert(sizeof(VCI_CAMERA_POINT) == 48);

constexpr int kVciFile = 38;
constexpr uint32_t kVciAddress = 0x00FCC000;
constexpr uint32_t kVciEnd = 0x00FCF000;  // the mark layouts follow
constexpr int kVciBezierMax = 50;
// A table of path offsets: word n + 4 (from byte n x 4 + 16) holds the
// offset of path n from the table's start. The table and its paths take the
// console memory from here to its end.
constexpr uint32_t kVciTableAddress = 0x03100000;

// 1 when `size` bytes hold a path header and at least two points, all of
// them inside.
int VciPathCheck(const void* path, uint32_t size);

class camVci {
public:
    camVci() = default;
    virtual ~camVci() = default;
    // Queues file 38 into its fixed place; a file that would overrun the
    // mark layouts is not loaded (logged).
    void Load();
    int IsLoadEnd();
    void Release();
    // Pack entry n becomes the event camera's path when it is a sound path.
    void SetEvCam(int n);
    void DelEvCam();

    void* pack = nullptr;
    uint32_t size = 0;
    int handle = 0;
};
camVci* GetEvCamVci();

struct VCI_CAM_CTRL {
    const VCI_CAMERA_HEADER* path;
    int32_t frame;
};
extern VCI_CAM_CTRL vci_cam_ctrl;

void EventCameraVCIReqAddr(const VCI_CAMERA_HEADER* path);
// Path n of the offset table becomes the event camera's path; refused
// (logged) when n is negative, its offset word or the path with all its
// points would lie past the console memory, or the path has fewer than two
// points.
void EventCameraVCIReq(int n);
void EventCameraVCICtrlInit(const VCI_CAMERA_HEADER* path);
void EventCameraSetVCIAddress(const VCI_CAMERA_HEADER* path);
// One frame of the path: 1 when none is set, else 0.
int EventCameraVCIPlay();
