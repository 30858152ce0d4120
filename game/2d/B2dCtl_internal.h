// Shared between the layout engine's own files.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

namespace B2dInternal {

// The entry of a valid layout, else none after reporting {layout, "B2dCtl",
// 151} (outside 0-44) or {layout, "B2dCtl", 156} (not in use).
B2D_ENTRY* ValidEntry(int layout);
void CtlError(int code, int line);

// The play mode and the play-frame counter (one for all layouts).
extern int play_mode;
extern uint32_t play_frame;

// Steps every listed item of the entry by the play mode; the number of parts
// stepped.
int StepLayout(B2D_ENTRY* entry, int start_frame);

// Walks the draw list, bounded by the pool size so that a list broken by a
// caller cannot hold the walk: the first item match accepts, or none.
template <typename F>
B2D_ITEM* FindInList(const B2D_ENTRY* e, F&& match) {
    B2D_ITEM* item = e->list;
    for (int n = 0; item && n < e->item_count; ++n, item = item->next) {
        if (match(item)) return item;
    }
    return nullptr;
}

template <typename F>
void ForEachListed(const B2D_ENTRY* e, F&& f) {
    FindInList(e, [&](B2D_ITEM* item) {
        f(item);
        return false;
    });
}

// Layout values come from files: arithmetic on them wraps as the console's
// 32-bit arithmetic would instead of overflowing.
inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }
// v * s rounded, s in 1024ths.
inline int32_t Scale(int64_t v, int64_t s) { return Wrap((v * s + 512) / 1024); }
inline int64_t Abs(int32_t v) { return v < 0 ? -int64_t{v} : int64_t{v}; }

inline const B2D_KEY* FirstKey(const B2D_ITEM* item, int part) { return item->parts[part].keys; }
inline uint32_t FirstKeyBits(const B2D_ITEM* item, int part, uint32_t mask) {
    const B2D_KEY* key = FirstKey(item, part);
    return key ? key->kind & mask : 0;
}

// Every key of a list, stopping after a loop-back key (whose next is the
// loop start) or after `limit` keys; f may free the key it is given.
template <typename F>
void ForEachKey(B2D_KEY* first, int limit, F&& f) {
    B2D_KEY* key = first;
    for (int n = 0; key && n < limit; ++n) {
        B2D_KEY* next = (key->kind & B2D_KEY_LOOP_BACK) ? nullptr : key->next;
        f(key);
        key = next;
    }
}

// Freezes (or unfreezes) parts first..last of an item.
inline void FreezeParts(B2D_ITEM* item, int first, int last, bool freeze) {
    for (int part = first; part <= last; ++part) {
        uint16_t& flags = item->parts[part].flags;
        flags = freeze ? static_cast<uint16_t>(flags | B2D_PART_FROZEN) : static_cast<uint16_t>(flags & ~B2D_PART_FROZEN);
    }
}

// The most keys a list may hold when the pool is unknown: bounds the walks
// of operations that get a part without its layout.
constexpr int kKeyWalkLimit = 1 << 20;

}  // namespace B2dInternal
