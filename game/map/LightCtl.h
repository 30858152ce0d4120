// Flickering room lights: in room 18 every light whose name holds "meimetu"
// follows a brightness curve played from the light-sequence file (2778), a
// list of randomly chosen sequences of rise, hold, fall and low phases. One
// controller lives during play; its curve advances only while room 18 is
// resident and drawn. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/lerp_f.h"
#include "game/common/step_seq.h"
#include "game/graph3d/gra3dLight.h"

constexpr int LIGHT_CTL_FILE = 2778;
constexpr int LIGHT_CTL_ROOM = 18;
constexpr float LIGHT_CTL_BASE = 20.0f;  // percent

class CLightCtl {
public:
    CLightCtl();
    virtual ~CLightCtl();
    CLightCtl(const CLightCtl&) = delete;
    CLightCtl& operator=(const CLightCtl&) = delete;

    void LoadReq();
    int IsLoadEnd();
    // Counts the sequences and picks one.
    void Start();
    // One frame of the curve while room 18 is shown.
    void Update();
    // Scales the flickering lights of `set` when `room` is a shown room 18.
    void Apply(GRA3DLIGHTDATA* set, int room);
    int GetRec() const { return cur_; }
    float GetValue() const { return lerp_.value; }
    // The file's bytes (none when the heap had no room).
    uint8_t* Buffer() const { return buf_; }

    // The step functions of the sequencer.
    static int StepHold(STEP_SEQ* seq);
    static int StepFall(STEP_SEQ* seq);
    static int StepLow(STEP_SEQ* seq);
    static int StepNext(STEP_SEQ* seq);

private:
    // Step record i (five floats), none outside the file or for a record
    // under five floats or not of whole floats.
    const float* Rec(int i) const;
    int RecNum() const;
    void PickSeq();
    // The rise of the current record from the base to its peak.
    void Rise();
    bool Done() const { return !(lerp_.elapsed < lerp_.frames); }

    int32_t seq_num_ = 0;
    int32_t cur_ = -1;
    uint8_t* buf_ = nullptr;
    int32_t size_ = 0;
    int32_t req_ = -1;
    STEP_SEQ seq_;
    LERP_F lerp_;
};

// The sequence index for a random value: the integer part of
// count x (r / 2147483520.0).
int LightCtlPickIndex(int count, uint32_t r);

CLightCtl* GetLightCtl();
GRA3DLIGHTDATA* LightCtlGetLightData();
// 1 while room 18 is resident and drawn.
int LightCtlIsRoomDrawn();
