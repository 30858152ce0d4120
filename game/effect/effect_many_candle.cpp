/*
 * Loads a file of candle groups and runs one type 28 effect for each usable group. The loader
 * moves from idle (0) to loading (1) to running (2), or to cancelled (3) when cut during the load;
 * EffManyCandleLoadMain has to be called repeatedly to notice the end of a load. Each effect
 * copies its candle list into a control block of its own on its first run and from then on only
 * steps the flicker. The file buffer stays allocated until the loader returns to idle.
 */
#include "game/effect/effect_many_candle.h"

#include <cstring>

#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_fire.h"
#include "game/effect/effect_seal_door.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "vantor/vantor_log.h"

MANY_CANDLE_LOAD_CTRL many_candle_load = {{}, nullptr, 0, -1, 0, {}};

namespace {

uint32_t ManyCandleSize = 0;  // the loaded buffer's bytes

void LoaderIdle(MANY_CANDLE_LOAD_CTRL* l) {
    EFFECT_FREE(l->buf);
    l->buf = nullptr;
    l->state = 0;
    l->load_id = -1;
    l->count = 0;
    for (EFFECT_CONT*& s : l->slot) s = nullptr;
}

// A negative id means no load is pending and counts as finished.
bool LoadDone(const MANY_CANDLE_LOAD_CTRL* l) { return l->load_id < 0 || IsLoadEnd(l->load_id); }

void RequestGroups(MANY_CANDLE_LOAD_CTRL* l) {
    MANY_CANDLE_GROUP groups[MANY_CANDLE_GROUPS] = {};
    l->count = l->buf != nullptr ? ManyCandleFileGroups(l->buf, ManyCandleSize, groups, MANY_CANDLE_GROUPS) : 0;
    for (int i = 0; i < l->count && i < MANY_CANDLE_GROUPS; ++i) {
        // A refused group leaves its slot null and the rest keep their numbers, so slot i is
        // always group i of the file.
        if (groups[i].list == nullptr) {
            Vantor_LogPrintf("<<warning>> many candles: group %d of file %d refused\n", i, MANY_CANDLE_FILE);
            continue;
        }
        l->slot[i] = EffManyCandleReq(l->origin, groups[i].list, groups[i].count, i);
    }
    l->state = 2;
}

}  // namespace

int EffectManyCandleLoadReq(const float* origin) {
    MANY_CANDLE_LOAD_CTRL* l = &many_candle_load;
    if (l->state != 0) return -1;
    const int size = GetFileSize(MANY_CANDLE_FILE);
    l->buf = EFFECT_MALLOC(size);  // none for a missing or empty file
    if (l->buf == nullptr) return -1;
    ManyCandleSize = static_cast<uint32_t>(size);
    std::memcpy(l->origin, origin, sizeof l->origin);
    l->load_id = LoadReq(MANY_CANDLE_FILE, l->buf);
    if (l->load_id < 0) {
        LoaderIdle(l);
        return -1;
    }
    l->state = 1;
    return l->load_id;
}

void EffManyCandleLoadMain(MANY_CANDLE_LOAD_CTRL* l) {
    // State 3 is a cut made during the load: the buffer is freed here only once nothing can still
    // be written into it.
    if (l == nullptr || (l->state != 1 && l->state != 3) || !LoadDone(l)) return;
    if (l->state == 1) RequestGroups(l);
    else LoaderIdle(l);
}

void EffectManyCandleLoadCut() {
    MANY_CANDLE_LOAD_CTRL* l = &many_candle_load;
    if (l->state == 1) {
        l->state = 3;  // the buffer goes once the load is in
        return;
    }
    if (l->state == 2)
        for (EFFECT_CONT* s : l->slot)
            if (s != nullptr && s->eff_type == 28) EffectManyCandleCut(s);
    if (l->state != 3) LoaderIdle(l);
}

EFFECT_CONT* EffManyCandleReq(const float* origin, const void* list, int count, int group) {
    return SetEffects(28, 2, origin, list, count, group);
}

void EffectManyCandleCut(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    EFFECT_FREE(slot->pnt[1]);
    // SetManyCandle takes a null here as its sign to build a new control block.
    slot->pnt[1] = nullptr;
    ResetEffects(slot);
}

void SetManyCandle(EFFECT_CONT* slot) {
    if (slot == nullptr) return;
    auto* c = static_cast<MANY_CANDLE_CTRL*>(slot->pnt[1]);
    if (c == nullptr) {
        c = static_cast<MANY_CANDLE_CTRL*>(EFFECT_MALLOC(static_cast<int>(sizeof(MANY_CANDLE_CTRL))));
        if (c == nullptr) {
            ResetEffects(slot);
            return;
        }
        std::memset(c, 0, sizeof *c);
        std::memcpy(c->origin, slot->set_pos, sizeof c->origin);
        c->group = static_cast<int32_t>(slot->dat_f_u[0]);
        c->rgb[0] = 128, c->rgb[1] = 128, c->rgb[2] = 130;
        c->count = slot->pnt[2] != nullptr ? static_cast<int32_t>(slot->dat_w) : 0;
        // A count out of range gives no candles at all, not a shortened list.
        if (c->count < 0 || c->count > MANY_CANDLE_MAX) c->count = 0;
        const auto* list = static_cast<const float(*)[4]>(slot->pnt[2]);
        for (int i = 0; i < c->count; ++i) {
            MANY_CANDLE_ONE& k = c->candle[i];
            k.pos[0] = list[i][0], k.pos[1] = -list[i][1], k.pos[2] = -list[i][2], k.pos[3] = list[i][3];
            // A random starting row keeps the candles from flickering in step.
            k.row = static_cast<int32_t>(GetRandValF(1.0f) * 149.0f);
        }
        slot->pnt[1] = c;
    }
    // The flames and glows themselves are console packets only; the host
    // keeps their flicker running.
    if (eff_wrk.monochrome) c->rgb[0] = c->rgb[1] = c->rgb[2] = (c->rgb[0] + c->rgb[1] + c->rgb[2]) / 3;
    EffFireGsState();
    if (eff_wrk.photo_seq) return;
    for (int i = 0; i < c->count; ++i) {
        MANY_CANDLE_ONE& k = c->candle[i];
        k.row = k.row >= CANDLE_SCALE_ROWS - 1 ? 0 : k.row + 1;
        k.alpha = static_cast<int32_t>(GetRandValF(1.0f) * 4.0f + 17.0f);
    }
}

void InitEffectObjEF() {
    EffManyCandleLoadMain(&many_candle_load);
    EffSealDoorBurnStep();
}

void InitEffectObj() {
    // If a load is still running, the buffer is released by later calls of InitEffectObjEF, not
    // here.
    EffectManyCandleLoadCut();
    EffSealDoorBurnInit();
}
