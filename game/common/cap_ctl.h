// The common fade layer: one full-screen layout (file 4541 plus the data
// language) with 25 labels, "A" to "Z" without "S", one of which at a time is
// shown with a fading alpha. Screens use it as a dimming backdrop behind
// their windows and for captions; the layout pass draws it last, on top of
// every other layout. An idle caption can be set that shows only during
// undisturbed normal play. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"
#include "game/2d/lerp_f.h"

constexpr int CAP_CTL_LABELS = 25;
extern const char* const cmn_fade_layer_label[CAP_CTL_LABELS];

class capCtl {
public:
    capCtl();
    virtual ~capCtl() = default;

    // Requests the layout (last free layout slot) and clears the idle state.
    void Load();
    void Release();
    // True once the layout has loaded (it then leaves the automatic layout
    // pass). A request the layout slots refused counts as settled: the layer
    // then draws nothing but does not hold up the screens that wait for it.
    bool IsReady();

    void Init();  // item none, speed 30, alphas 0, no label
    void Term();  // as Init
    void Reset();  // the idle state only

    // When ready: label n fully shown at once.
    void Show(int n);
    void ShowFadeIn(int n, int fade_speed);
    void Hide(int fade_speed);
    // Fades out, then fades label n in; nothing when n is already shown and
    // no fade-out runs.
    void Switch(int n, int fade_speed);
    // The item whose alpha replaces base_alpha as the source alpha.
    void SetItemHandle(B2D_ITEM* source);
    void SetItem(int layout, int id);
    void SetItemByName(int layout, const char* name);

    void IdleShow(int n);
    void IdleHide();

    // Once a frame: the fade step; returns the alpha to draw with.
    int Update();
    void Draw();

    int32_t flags = 0;  // bit 0 fading out, bit 1 fading in
    int32_t alpha = 0;
    int32_t base_alpha = 0;
    int32_t speed = 30;
    B2D_ITEM* item = nullptr;
    int32_t label = -1;
    int32_t pending = -1;
    int32_t fade = 0;
    int32_t step = 0;
    int32_t idle_label = -1;
    LERP_F idle_fade;
    int32_t idle_active = 0;
    int32_t idle_hiding = 1;

private:
    void ClearIdle();
    void DrawLabel(int n, int with_alpha);
    bool IdleAllowed() const;

    int handle_ = -1;
    bool requested_ = false;
};

capCtl* GetCmnFadeLayer();
bool CmnFadeLayerIsReady();
