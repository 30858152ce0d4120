// Photographable subjects: fixed spots in rooms and subjects tied to
// particular ghosts. A room's photoable subjects take the four active slots
// when it is entered, each with a glow; every frame the glows fade, the
// nearest subject drives the filament hint and its sound, and the subject in
// the viewfinder becomes the target of the next shot. The photographed and
// photoable bits and the slots are saved. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct EFFECT_CONT;

constexpr int PHOTO_OBJ_NUM = 65;  // subjects 1..65; row 0 is none
constexpr int PHOTO_OBJ_SLOT_NUM = 4;

// Subject types.
enum : int16_t {
    PHOTO_OBJ_SPOT1 = 1,
    PHOTO_OBJ_SPOT2 = 2,  // glows brighter while framed
    PHOTO_OBJ_SPOT3 = 3,
    PHOTO_OBJ_ENE2 = 4,  // a ghost subject of ghost kind 2
    PHOTO_OBJ_ENE0 = 5,  // a ghost subject of ghost kind 0
    PHOTO_OBJ_FURN = 6,  // special furniture
};

// Bits of `once` and of `flags`.
enum : int32_t {
    PHOTO_OBJ_ONCE = 1,        // photographed once, never again active
    PHOTO_OBJ_RESETTABLE = 2,  // PhotoObjResetFlg clears its photographed bit
    PHOTO_OBJ_SEAL_BURN = 1,   // flags: a seal burn follows the photo
    PHOTO_OBJ_NEED_LINE = 2,   // flags: targeted only with a clear line
};

struct PHOTO_OBJ_DAT {
    int16_t no;
    int16_t type;
    float pos[3];
    int16_t area;     // room it is active in, -1 for ghost subjects
    int16_t ghost;    // ghost number a ghost subject matches
    int16_t cond;     // 0 none, 1 shutter chance, 2 the ghost's count reached
    int16_t pad;
    float size;       // the viewfinder test's reach
    int16_t points;
    uint16_t modes;   // 2-bit fields: bits 2-3 target, 4-5 glow, 6-7 hint
    int16_t style;    // hint style of the photo sequence
    int16_t once;
    int16_t msg[2];   // message number and argument, -1 none
    int32_t hint_file;
    int32_t voice;
    int32_t film;     // special film 0..19, -1 none
    int32_t flags;
    int32_t doc;
    int32_t soul;
};
static_assert(sizeof(PHOTO_OBJ_DAT) == 64 && offsetof(PHOTO_OBJ_DAT, area) == 16 &&
              offsetof(PHOTO_OBJ_DAT, size) == 24 && offsetof(PHOTO_OBJ_DAT, modes) == 30 &&
              offsetof(PHOTO_OBJ_DAT, hint_file) == 40 && offsetof(PHOTO_OBJ_DAT, soul) == 60);

extern const PHOTO_OBJ_DAT photo_obj_dat[PHOTO_OBJ_NUM + 1];

// Mode fields of PHOTO_OBJ_DAT::modes.
constexpr int PhotoObjTargetMode(const PHOTO_OBJ_DAT& d) { return (d.modes >> 2) & 3; }
constexpr int PhotoObjGlowMode(const PHOTO_OBJ_DAT& d) { return (d.modes >> 4) & 3; }
constexpr int PhotoObjHintMode(const PHOTO_OBJ_DAT& d) { return (d.modes >> 6) & 3; }

struct PHOTO_OBJ_SLOT {
    int32_t subject;  // -1 free
    int32_t pad0;
    EFFECT_CONT* glow;  // null after a load
    int16_t finder_glow;  // 0..128 while framed
    int16_t finder_step;
    int32_t pad1[3];
    float pos[4];
    float glow_pos[4];      // the glow's frame, refreshed every drawn frame
    float deform_state[4];  // two pairs handed to the deform requests
    float strength;         // 0..1
    float target;           // 0 or 1
    uint8_t pad2[8];
};
static_assert(sizeof(PHOTO_OBJ_SLOT) == 96 && offsetof(PHOTO_OBJ_SLOT, pos) == 32 &&
              offsetof(PHOTO_OBJ_SLOT, strength) == 80);

extern PHOTO_OBJ_SLOT photo_obj_slot[PHOTO_OBJ_SLOT_NUM];
extern uint32_t photo_obj_flg[6];  // photographed bits (words 0-2), photoable (3-5)

struct PHOTO_OBJ_STATE {
    int32_t target;       // -1 none
    int32_t hint_on;
    float hint_pos[4];
    int32_t hold;         // the seal burn holds the glows
};
extern PHOTO_OBJ_STATE photo_obj_state;

// The subject sound: two voices following the nearest subject.
class photoSe {
public:
    photoSe();
    virtual ~photoSe();
    void Stop();
    void Update(int subject, const float* position);
    int voice[2];
    float range;
};
extern photoSe photo_se;

// One voice of the subject sound.
class photoSeHdl {
public:
    photoSeHdl();
    void Play(int volume, int type);
    void Stop(int frames);
    int voice;
};

void PhotoObjInit();
void PhotoObjDatInit();
void PhotoObjLoadRestore();
int PhotoObjSlotSaveGet(void** out);  // 384 bytes
int PhotoObjFlgSaveGet(void** out);   // 24 bytes

void PhotoObjAreaOn(int room);
void PhotoObjAreaOff(int room);
void PhotoObjSlotCut(int subject);

void PhotoObjSetPhotographed(int subject);
int PhotoObjIsPhotographed(int subject);
int PhotoObjIsPhotoable(int subject);
void PhotoObjSetPhotoable(int subject);
void PhotoObjClrPhotoable(int subject);
// Sets (on 1) or clears (on 0) the photoable bit; 0 when the subject has no
// row.
int PhotoObjDatSetPhotoable(int subject, int on);
void PhotoObjResetFlg();

// Row i (0..65), null outside.
const PHOTO_OBJ_DAT* PhotoObjGetDat(int i);
int PhotoObjGetTarget();
int PhotoObjTargetIsOn();
int PhotoObjModeIsOn(int mode);
int PhotoObjHintInView(float near, float far);
const float* PhotoObjGetHintPos();
void PhotoObjHoldAlpha();

// The shot reports a ghost: registers the ghost subject it matches; 1 when
// one was registered.
int PhotoObjCheckEne(int kind, int ghost);
int PhotoObjGetEneSubject();  // the registered subject's number, 0 none
void PhotoObjClrEneSubject();

void PhotoObjSeStop();
void PhotoObjMain();
