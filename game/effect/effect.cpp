// The effect slots, their release and queries, the timed control, effect
// memory and the start and release of the effect modules.
#include "game/effect/effect.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_drip.h"
#include "game/effect/effect_butterfly.h"

#include <cstring>

#include "game/effect/effect_ene.h"
#include "game/effect/effect_lantern.h"
#include "game/effect/effect_map_part.h"
#include "game/effect/effect_obj.h"
#include "game/effect/effect_many_candle.h"
#include "game/effect/effect_light.h"
#include "game/effect/effect_pdeform.h"
#include "game/effect/effect_seal_door.h"
#include "game/effect/effect_thunder.h"
#include "game/effect/effect_rain.h"
#include "game/effect/effect_scrsaver.h"
#include "game/effect/effect_torch.h"
#include "game/effect/effect_preset.h"
#include "game/effect/effect_room_glow.h"
#include "game/effect/effect_sora.h"
#include "game/effect/effect_scr.h"
#include "game/effect/ingame_effect.h"
#include "game/file/fileload.h"
#include "game/ingame/ingame.h"
#include "game/system/heap.h"

// Its slot_set selects which of the two pairs of slot arrays below the functions here work on.
EFF_WRK eff_wrk;
EFFECT_CONT efcnt_cnt[EFF_SCREEN_SLOTS];
EFFECT_CONT efcntm_cnt[EFF_WORLD_SLOTS];
EFFECT_CONT efcnt[EFF_SCREEN_SLOTS];
EFFECT_CONT efcntm[EFF_WORLD_SLOTS];

// Zero selects the efcnt_cnt pair and any other value the second pair. A pointer taken before
// slot_set changes still refers to the earlier set.
EFFECT_CONT* EffectScreenSlots() { return eff_wrk.slot_set == 0 ? efcnt_cnt : efcnt; }
EFFECT_CONT* EffectWorldSlots() { return eff_wrk.slot_set == 0 ? efcntm_cnt : efcntm; }

void ResetEffects(EFFECT_CONT* slot) {
    if (slot != nullptr) std::memset(slot, 0, sizeof *slot);
}

// The type doubles as the index of the screen slot. Types 14 and 15, and values outside 0 to 18,
// do nothing.
void CutEffects(int type) {
    if ((type >= 0 && type <= 13) || (type >= 16 && type <= 18)) ResetEffects(&EffectScreenSlots()[type]);
}

// A slot of type 28 is left as it is, and type 29 goes through its own release function instead of
// being zeroed directly.
void EffectRelease(EFFECT_CONT* slot) {
    if (slot == nullptr || slot->eff_type == 28) return;
    if (slot->eff_type == 29) {
        EffKind1DRelease(slot);
        return;
    }
    ResetEffects(slot);
}

// Steps a slot through phases 0 (in), 1 (keep), 2 (out), 3 (just ended) and 4 (at rest), skipping
// a keep or out phase with no time. With in_time 2, keep_time 0 and out_time 3, starting from
// zero, the second call enters phase 2, the fifth phase 3 and the sixth phase 4.
void EffInKeepOutFlowCtrl(EFFECT_CONT* s) {
    if (s == nullptr) return;
    // A nonzero photo_seq stops the count but not the tests below, so phase 3 still moves on to 4.
    if (eff_wrk.photo_seq == 0 && s->phase <= 2) ++s->phase_cnt;
    switch (s->phase) {
        case 0:
            if (s->phase_cnt >= s->in_time) {
                s->phase_cnt = 0;
                s->phase = s->keep_time > 0 ? 1 : s->out_time > 0 ? 2 : 3;
            }
            break;
        case 1:
            if (s->phase_cnt >= s->keep_time) {
                s->phase_cnt = 0;
                s->phase = s->out_time > 0 ? 2 : 3;
            }
            break;
        case 2:
            if (s->phase_cnt >= s->out_time) {
                s->phase = 3;
                s->phase_cnt = 0;
            }
            break;
        // Phase 3 lasts for one call, which gives the caller a single chance to see that the time
        // has run out.
        case 3: s->phase = 4; break;
        default: break;
    }
}

int EffectIsSlotNo(int n) {
    if (n < 0 || n >= EFF_SCREEN_SLOTS) return 0;
    return EffectScreenSlots()[n].eff_type == n;
}

int EffectExecCheck(const EFFECT_CONT* slot, int type) {
    const EFFECT_CONT* world = EffectWorldSlots();
    // The range is tested before the slot is read, so null, a screen slot or a slot of the other
    // set answers 0 without being dereferenced.
    if (slot < world || slot >= world + EFF_WORLD_SLOTS) return 0;
    return slot->eff_type == type;
}

// Searches the selected set alone; a slot of this type in the other set does not count.
int EffectModelKindIsSet(int type) {
    const EFFECT_CONT* world = EffectWorldSlots();
    for (int i = 0; i < EFF_WORLD_SLOTS; ++i)
        if (world[i].eff_type == type) return 1;
    return 0;
}

EFFECT_CONT* EffectGetScreenCont(int n) {
    return n >= 0 && n < EFF_SCREEN_SLOTS ? &EffectScreenSlots()[n] : nullptr;
}

EFFECT_CONT* EffectGetModelCont(int n) { return n >= 0 && n < EFF_WORLD_SLOTS ? &EffectWorldSlots()[n] : nullptr; }

// Drawing needs both the module's own switch on and bit 0x10 of the game's draw flags clear.
int EffectIsDrawOn() { return eff_wrk.effects_on != 0 && (IngameGetDrawFlags() & 0x10) == 0; }

int CheckSetEffectsOK() {
    return EffButterflyMdlIsLoaded() || EffLanternMdlIsLoaded() || IsLoadEndAll() ? 1 : 0;
}

// Gives 0 when no world slot has type 27.
float EffectHazeLevelMax() {
    float best = 0.0f;
    bool any = false;
    const EFFECT_CONT* world = EffectWorldSlots();
    for (int i = 0; i < EFF_WORLD_SLOTS; ++i) {
        if (world[i].eff_type != 27) continue;
        const float level = EffHazeLevel(world[i].phase_cnt);
        // The flag lets the first level found replace the initial 0 even if it is lower, so a lone
        // negative level would be returned as it is.
        if (!any || level > best) best = level;
        any = true;
    }
    return best;
}

// Callers must expect null for a size of zero or less and while the system heap has no start. A
// block goes back through EFFECT_FREE, which uses the same heap.
void* EFFECT_MALLOC(int size) {
    if (size <= 0) return nullptr;
    HEAP_WRK* heap = GetSystemHeapWrkP();
    if (heap->heap.start == nullptr) return nullptr;  // before the system start
    return heapCtrlMalloc(heap, size, 0, 0, 0);
}

void EFFECT_FREE(void* block) {
    if (block != nullptr) heapCtrlFree(GetSystemHeapWrkP(), block, 0, 0, 0);
}

// Wipes both slot sets without the per-type release that EffectsReleaseAll performs, then starts
// the effect modules on the cleared state.
void InitEffects() {
    std::memset(efcnt_cnt, 0, sizeof efcnt_cnt);
    std::memset(efcntm_cnt, 0, sizeof efcntm_cnt);
    std::memset(efcnt, 0, sizeof efcnt);
    std::memset(efcntm, 0, sizeof efcntm);
    eff_wrk = EFF_WRK{};
    // Both switches are set after the line above because it replaces the whole record.
    eff_wrk.effects_on = 1;
    eff_wrk.story_scr_on = 1;
    EffObjBufTblInit();
    RoomGlowInit();
    InitEffectScr();
    EffRoomGlowInit();
    ScreenSaverInit();
    EffKind1DInit();
    EffectObjInit();
    EffectObjOthInit();
    InitEffectEne();
    EffectButterflyInit();
    EffectButterflyParticleInit();
    EffButterflyMdlLoad();
    EffRainInit();
    EffAreaPartInit();
    EffDropInit();
    EffMapPartInit();
    EffDripInit();
    EffectTorch2BigFreaInit();
    EffSoraLoadReq();
    EffLanternInit();
    EffLanternMdlLoad();
    screen_effect_no = 0;
    IgEffectInit();
}

namespace {

// Follows the rules of EffectRelease for a whole array: type 28 is skipped and type 29 has its own
// release.
void ReleaseSlots(EFFECT_CONT* slots, int count) {
    for (int i = 0; i < count; ++i) {
        if (slots[i].eff_type == 28) continue;
        if (slots[i].eff_type == 29)
            EffKind1DRelease(&slots[i]);
        else
            ResetEffects(&slots[i]);
    }
}

}  // namespace

// Releases the modules first, then goes through the slots of both sets.
void EffectsReleaseAll() {
    EffObjBufTblRelease();
    RoomGlowRelease();
    EffectScrRelease();
    EffKind1DReleaseAll();
    EffectObjReleaseAll();
    InitEffectObj();
    EffectEneReleaseAll();
    EffectButterflyAllCut();
    EffectButterflyParticleAllCut();
    EffButterflyMdlRelease();
    EffRainRelease();
    EffAreaPartReleaseAll();
    EffDropRelease();
    EffMapPartRelease();
    EffDripRelease();
    EffectTorch2BigFreaCut();
    EffSoraRelease();
    EffKind600AllCut();
    EffLanternMdlRelease();
    IgEffectRelease();
    for (uint32_t set = 0; set < 2; ++set) {
        // The slot accessors read this field, so setting it is how the loop reaches both sets. It
        // is left at 1 afterwards, and InitEffects resets it with the rest of the record.
        eff_wrk.slot_set = set;
        ReleaseSlots(EffectScreenSlots(), EFF_SCREEN_SLOTS);
        ReleaseSlots(EffectWorldSlots(), EFF_WORLD_SLOTS);
    }
}

