// Damage sequences of the ghost damage module that the module steps but
// nothing in the game starts: a screen flash sequence (blur and contrast
// with large hits and the camera shake), a flare per ghost slot, a stream
// of four spirit particles flying from a ghost to the player, and the
// finder sparks with their manager; plus a timer routine without callers.
// They stay idle through play unless code sets their state. Game thread
// only.
#pragma once

#include <cstdint>

struct ENE_DMG_EFF {
    float pos[4];  // world point of the blur centre
    uint8_t state;  // 0 idle .. 8
    uint8_t blur_alpha;
    int32_t blur_val[2];
    int32_t cont_val[2];
    int32_t cnt;  // frames in the state
    float power;
    int32_t goal_alpha;
    int32_t goal_blur[2];
    int32_t goal_cont[2];
    int32_t kind;  // 3 and 4 start large hits and shake the camera
};
extern ENE_DMG_EFF ene_dmg_eff;

// One flare per ghost slot.
struct ENE_DMG_FLARE {
    float pos[2][4];
    float scale[2][2];  // first flare's (across, up); second unused
    float turn;         // second flare, radians
    float alpha[2];
    int32_t cnt[2];
    int32_t phase[2];
    int32_t slot;
    int32_t state;  // 0 idle, 1 start, 2 running
    int32_t col_no;
};
extern ENE_DMG_FLARE enedmg1[16];

struct ENE_DMG_STREAM {
    int32_t slot;
    int32_t start;  // 1 while the stream runs
    int32_t col_no;
};
extern ENE_DMG_STREAM enedmg2;
// 0 at a start, 1 while some stream particle has arrived, 2 when all have.
extern int32_t enedmg_status;

constexpr int ENE_STREAM_TAIL = 12;
struct ENE_STREAM_PARTICLE {
    float start[4];
    float pos[4];
    float angle, turn, speed;  // curve angle and its turn per frame
    float prog;                // 0..180
    int32_t arrived;
    int32_t tail_len;
    float tail[ENE_STREAM_TAIL][4][4];  // camera-facing matrices, newest first
};
extern ENE_STREAM_PARTICLE new_perticle[4];

// The module start of the three sequences (all idle), the flash step, and
// the flare and stream steps of the effect pass's pass 1.
void EneDmgIdleInit();
void EneDmgEffMain();
void SetEneDmgEffect1_Sub();
void SetEneDmgEffect1_Sub2(int slot);
void SetEneDmgEffect2();
void SetEneDmgEffect2_Sub();

// Finder sparks: 2D particles drawn from the effect sprite table.
struct EFF_FINDER_PTCL {
    float pos[2];
    float rot;
    float vel[2];
    float spin;
    float scale[2];
    int16_t spr_no;  // -1 none
    int16_t life;    // also the alpha
    uint8_t col[3];
    uint8_t blend_no;
};
struct EFF_FINDER_PTCL_LIST {
    EFF_FINDER_PTCL** ptcl;
    int32_t num;
};

class CEffectFinder {
public:
    CEffectFinder(float x, float y, float val);
    virtual ~CEffectFinder();
    virtual void Update();
    virtual void Draw();
    virtual bool IsEnd();

    float pos[2];
    float val;
    EFF_FINDER_PTCL_LIST* ptcl = nullptr;
    int32_t num = 0;
};

class CEffectFinderSpark : public CEffectFinder {
public:
    CEffectFinderSpark(float x, float y, float val);
    ~CEffectFinderSpark() override;
    void Update() override;
    bool IsEnd() override;
};

class CEffectFinderMgr {
public:
    static constexpr int SLOTS = 20;
    ~CEffectFinderMgr();
    // Kind 0 a spark, 1 a plain effect; 1 when a slot was free.
    int Req(float x, float y, float val, int kind);
    void Update();
    void Draw();
    void Main();
    void DeleteAll();

    CEffectFinder* slot[SLOTS] = {};
};
extern CEffectFinderMgr* effect_finder;
extern const uint64_t alpha_tbl[4];

void EffectFinderCreate();
void EffectFinderRelease();
void EffectFinderMain();
void EffectFinderDeleteAll();
int EffectFinderReq(float x, float y, float val, int kind);

// A record ending in four timers and a pair of floats.
struct EFF_ENE_TIMER_OWNER {
    int32_t t[4];
    float f[2];
};
int EffEneTimerRearm(EFF_ENE_TIMER_OWNER* owner, int mode);
