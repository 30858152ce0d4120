/*
 * Fades the labels of one shared layout in, out or over to another label, and keeps a separate
 * idle caption with its own fade. The show, hide and switch calls only record what is wanted.
 * Update turns that into a fade value from 0 to 128 and an alpha, and Draw plays the label with
 * that alpha. When no label is set, Draw turns to the idle caption and steps its fade itself. Load
 * has to be called first, since Update and Draw do no work until IsReady is true.
 */
#include "game/common/cap_ctl.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/pause.h"
#include "game/menu/memo.h"
#include "game/menu/menu_gate.h"
#include "game/player/player.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

// Indexed by label number: 17 is "R" but 18 is "T", so a number is not a plain letter offset.
const char* const cmn_fade_layer_label[CAP_CTL_LABELS] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                          "T", "U", "V", "W", "X", "Y", "Z"};

namespace {

constexpr int kLayoutFile = 4541;
constexpr int kNormalPlay = 32;
constexpr int kIdleFrames = 10;
constexpr float kIdleTop = 127.0f;
constexpr uint64_t kTex1 = 0x100000065;
constexpr int kRegTex1 = 0x14;

capCtl cmn_fade_layer;

}  // namespace

capCtl* GetCmnFadeLayer() { return &cmn_fade_layer; }
bool CmnFadeLayerIsReady() { return cmn_fade_layer.IsReady(); }

capCtl::capCtl() { Init(); }

void capCtl::ClearIdle() {
    idle_fade.Set(0.0f, 0.0f, 0);
    idle_label = -1;
    idle_active = 0;
    idle_hiding = 1;
}

void capCtl::Load() {
    ClearIdle();
    item = nullptr;
    handle_ = BpCtlLoadReqLast(kLayoutFile + GetSysWrk()->GetLanguage(), nullptr);
    requested_ = true;
    if (handle_ < 0) Vantor_LogPrintf("***ERR!! fade layer layout %d not loaded\n", kLayoutFile + GetSysWrk()->GetLanguage());
}

// The label, flags and fade survive a release. Until the next Load, Update returns the last alpha
// unchanged and Draw does nothing.
void capCtl::Release() {
    if (handle_ >= 0) BpCtlRelease(handle_);
    handle_ = -1;
    requested_ = false;
    ClearIdle();
    item = nullptr;
}

bool capCtl::IsReady() {
    if (!requested_) return false;
    if (handle_ < 0) return true;
    if (BpCtlIsLoading(handle_)) return false;
    BpCtlSetField20(handle_, 0);
    return true;
}

void capCtl::Init() {
    item = nullptr;
    speed = 30;
    alpha = base_alpha = 0;
    label = pending = -1;
}

void capCtl::Term() { Init(); }

void capCtl::Reset() { ClearIdle(); }

void capCtl::Show(int n) {
    if (!IsReady()) return;
    label = n;
    flags = 0;
    fade = 128;
    step = 256;
}

// Unlike Show, this is recorded even while the layout is loading; the fade starts to move once
// Update finds the layer ready.
void capCtl::ShowFadeIn(int n, int fade_speed) {
    label = n;
    flags = 2;
    speed = fade_speed;
    fade = 0;
    step = 0;
}

void capCtl::Hide(int fade_speed) {
    speed = fade_speed;
    // Overwriting flags drops bit 1, so a Switch under way no longer brings in its pending label.
    flags = 1;
}

void capCtl::Switch(int n, int fade_speed) {
    if (n == label && !(flags & 1)) return;
    speed = fade_speed;
    pending = n;
    // With both bits set, Update fades out first, and the bit 1 left standing then starts the
    // fade-in. If fade is already 0, the label changes on the next Update.
    flags = 3;
}

void capCtl::SetItemHandle(B2D_ITEM* source) {
    if (IsReady()) item = source;
}

void capCtl::SetItem(int layout, int id) {
    if (IsReady()) item = B2dCtlFindItem(layout, id);
}

void capCtl::SetItemByName(int layout, const char* name) {
    if (IsReady()) item = B2dCtlFindItemByName(layout, name);
}

void capCtl::IdleShow(int n) {
    idle_label = n;
    idle_fade.Start(kIdleTop, kIdleFrames);
    idle_active = 1;
    idle_hiding = 0;
}

void capCtl::IdleHide() {
    idle_fade.Start(0.0f, kIdleFrames);
    idle_active = 1;
    idle_hiding = 1;
}

int capCtl::Update() {
    if (!IsReady()) return alpha;
    const int source = item != nullptr ? B2dSprGetPartData(item, 10) : base_alpha;
    if (flags & 1) {
        step = -speed;
        // Tested before this call's step is added, so the label is dropped one Update after fade
        // reached 0.
        if (speed >= 0 && fade == 0) {
            label = -1;
            flags &= ~1;
            if ((flags & 2) && pending != -1) {
                label = pending;
                pending = -1;
            }
        }
    } else if (flags & 2) {
        step = speed;
        if (speed > 0 && fade == 128) flags &= ~2;
    }
    fade += step;
    if (fade < 0) fade = 0;
    if (fade > 128) fade = 128;
    // With source 64 and speed 30, a fade-in runs through fade 30, 60, 90, 120, 128 and gives
    // alpha 15, 30, 45, 60, 64.
    alpha = source * fade / 128;
    return alpha;
}

void capCtl::DrawLabel(int n, int with_alpha) {
    if (with_alpha == 0 || handle_ < 0 || n < 0 || n >= CAP_CTL_LABELS) return;
    B2dCtlSetAlpha(handle_, with_alpha);
    BpPlayLabel(handle_, cmn_fade_layer_label[n]);
    BpSetDrawGsRegs();
    // Written after BpSetDrawGsRegs, so this TEX1 value is the later of the two if that call sets
    // the register as well.
    SetGsRegCached(kTex1, kRegTex1, 0);
    BpCtlDrawOne(handle_);
}

bool capCtl::IdleAllowed() const {
    const GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    if (ctrl->leaf == nullptr || ctrl->leaf->phase != kNormalPlay || ctrl->target != kNormalPlay) return false;
    // Any screen that is about to open hides the caption at once.
    if (IsPauseEnable() && CheckPadTrgPlaySe(int(pad_key[25]), -1, 0)) return false;
    if (IsMenuEnable() && CheckPadTrgPlaySe(int(pad_key[9]), -1, 0)) return false;
    if (IsMapEnable() && CheckPadTrgPlaySe(int(pad_key[11]), -1, 0)) return false;
    if (MemoMenuIsEnable(0) && CheckPadTrgPlaySe(int(pad_key[13]), -1, 0)) return false;
    const PLYR_WRK* player = PlyrGetCurWrk();
    if (player == nullptr || player->mode != 0 || (player->flags & 0x1CA0) != 0) return false;
    return !IsLockTblOn(2) && !IsLockTblOn(3);
}

void capCtl::Draw() {
    if (!IsReady()) return;
    // A label at alpha 0 still takes this branch, so the idle caption stays away for as long as a
    // label is set.
    if (label >= 0 && alpha >= 0) {
        DrawLabel(label, alpha);
        return;
    }
    if (idle_label < 0) return;
    if (idle_hiding && idle_fade.value <= 0.0f) return;
    if (IdleAllowed()) {
        if (!idle_active) {
            idle_fade.Start(kIdleTop, kIdleFrames);
            idle_active = 1;
        }
        // The idle fade moves only here, so it stands still while a label is up or the caption is
        // not allowed.
        idle_fade.Update();
        const int a = int(idle_fade.value);
        if (a >= 1) DrawLabel(idle_label, a);
    } else if (idle_active) {
        // The caption goes without a fade-out. Clearing idle_active makes the next allowed Draw
        // start the fade-in again.
        idle_fade.Set(0.0f, 0.0f, 0);
        idle_active = 0;
    }
}
