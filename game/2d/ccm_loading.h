// The loading screens: a layout over a full-screen flat background while the
// story's loading phase loads play. The normal screen fades its layout in
// and out; the mission-mode screen plays its opening and closing labels and
// shows the mission's numbers through hooks of its own. The loading phase
// makes one at its start, calls Main every frame and End once loading has
// finished, moves on once the screen is done, and deletes it. Game thread
// only.
#pragma once

#include <cstdint>

// Layout files; the language index 0-4 is added to either.
constexpr int CCM_LOADING_FILE_NORMAL = 4851;
constexpr int CCM_LOADING_FILE_MISSION = 4735;

enum {
    CCM_LOADING_STATE_LOADING = 0,  // the layout loads
    CCM_LOADING_STATE_SHOW = 1,
    CCM_LOADING_STATE_LEAVE = 2,
    CCM_LOADING_STATE_DONE = 3,
};

class CcmLoading {
public:
    // Black background at alpha 128; requests the layout in the lowest free
    // layout slot.
    explicit CcmLoading(int file);

    // A flat rectangle over the whole frame at depth 0.
    virtual void DrawBg(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    virtual void OnReady() {}
    virtual void StepShow() {}
    virtual void StepLeave() {}
    virtual void StepDone() {}
    // Releases the layout.
    virtual ~CcmLoading();
    // One frame: the background, the layout frame pass, then the state's
    // step (the layout's arrival moves state 0 on to 1). The state.
    virtual int Main();
    // Loading has finished: the screen starts to leave. The state.
    virtual int End();
    virtual void SetBgColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

    // The layout slot's readiness: 1 set up, 0 loading, -1 no slot.
    int IsReady() const;
    // The layout's slot, -1 none.
    int Handle() const;

    CcmLoading(const CcmLoading&) = delete;
    CcmLoading& operator=(const CcmLoading&) = delete;

    int32_t file_no;
    uint8_t bg[4];  // red, green, blue, alpha
    int32_t state;
    int32_t alpha;  // the layout's alpha (normal screen)
};

// Fades the layout in by 8 a frame from 0 to 128 after its label
// "NewLabel_0" starts, and out by 8 a frame after End.
class CcmLoadingNormal : public CcmLoading {
public:
    explicit CcmLoadingNormal(int file);
    void OnReady() override;
    void StepShow() override;
    void StepLeave() override;
    ~CcmLoadingNormal() override = default;
    int End() override;
};

// Plays "in" (and installs the mission number hooks) once ready and "out"
// on End; done once "out" has played through. Ended before its layout was
// ready, it is done at once.
class CcmLoadingMission : public CcmLoading {
public:
    explicit CcmLoadingMission(int file);
    void OnReady() override;
    void StepLeave() override;
    ~CcmLoadingMission() override = default;
    int End() override;
};
