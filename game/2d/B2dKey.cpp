// Layout keys: the key pool, key lists with loops, and stepping parts along
// their keys.
#include "game/2d/B2dCtl.h"

#include "game/2d/B2dCtl_internal.h"

using namespace B2dInternal;

namespace {

// Guards the indexing of an item's parts; callers report 408 and give up when it fails.
bool PartInRange(int part) { return part >= 0 && part < B2D_PART_NUM; }

// Linear, ease-in and ease-out rates r / d at the part's counter; false for
// hold keys and every other kind, which change the value only when they end.
bool Rate(const B2D_KEY* key, int32_t counter, int64_t* r, int64_t* d) {
    // Divisor below, so it must not be zero. B2dPartStep calls this after ruling out counter + 1
    // >= frames, which for a counter from zero up leaves at least 2 frames.
    const int32_t frames = key->frames;
    // Counter 15 of 60 gives 256 >> 2 = 64, a quarter of the way. The product is 64-bit because
    // counter * 1024 can pass 32 bits.
    const int t = static_cast<int>((int64_t{counter} * 1024 / frames) >> 2);  // a quarter turn in 0-255
    switch (key->kind & B2D_KEY_INTERP_MASK) {
    case B2D_KEY_LINEAR: *r = counter; *d = frames; return true;
    // A sine read a quarter turn ahead is a cosine, so the rate starts at 4096 - 4096 = 0 and
    // rises slowly at first.
    case B2D_KEY_EASE_IN: *r = 4096 - B2dSin(t + 256); *d = 4096; return true;
    case B2D_KEY_EASE_OUT: *r = B2dSin(t); *d = 4096; return true;
    default: return false;
    }
}

// Multiplies before dividing, in 64 bits, so that small steps are not lost. From 100 to 40 at 15 /
// 60 gives 100 - 900 / 60 = 85. The division truncates toward zero.
int32_t Lerp(int64_t from, int64_t to, int64_t r, int64_t d) { return Wrap(from + (to - from) * r / d); }

// Each of the four bytes by itself, none carrying into the next.
uint32_t LerpBytes(uint32_t from, uint32_t to, int64_t r, int64_t d) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Halfway from 0x80 to 0xFF gives 128 + 127 / 2 = 191, or 0xBF, whatever the other bytes
        // do.
        const int32_t v = Lerp((from >> shift) & 0xFF, (to >> shift) & 0xFF, r, d);
        out |= (static_cast<uint32_t>(v) & 0xFF) << shift;
    }
    return out;
}

// Null stands for both a bad part number and an id that is not found, so callers need one test.
B2D_PART* ItemPart(int layout, int id, int part) {
    if (!PartInRange(part)) {
        CtlError(-1, 408);
        return nullptr;
    }
    B2D_ITEM* item = B2dCtlFindItem(layout, id);
    return item ? &item->parts[part] : nullptr;
}

// Step 1 of an item step on the first two play frames: a start frame past
// the first key skips whole keys. The layout packages pass 0, which skips
// nothing.
void SkipToStartFrame(B2D_PART* p, uint32_t start_frame) {
    // Walks from the first key, not from cur, so the result does not depend on how far the part
    // has played.
    B2D_KEY* key = p->keys;
    if (key && start_frame > static_cast<uint32_t>(key->frames)) {
        for (int n = 0; n < kKeyWalkLimit; ++n) {
            start_frame -= static_cast<uint32_t>(key->frames);
            if (!key->next) break;
            // A skipped key counts as finished: its target becomes the value the next key starts
            // from. With keys of 10 and 20 frames, start frame 15 leaves the second key current at
            // counter 5.
            p->start = p->current = key->target;
            p->cur = key->next;
            key = key->next;
            if (start_frame <= static_cast<uint32_t>(key->frames)) break;
        }
    }
    // Written even when nothing was skipped, so a start frame of 0 puts the counter back to 0.
    p->counter = static_cast<int32_t>(start_frame);
}

}  // namespace

// Searches from the cursor to the end of the pool, then once more from the start, where keys freed
// behind the cursor are found. The key is not marked as taken: its frames stay -1 until the caller
// sets them, as B2dKeyNew does.
B2D_KEY* B2dKeyAlloc(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return nullptr;
    for (int pass = 0; pass < 2 && e->key_count > 0; ++pass) {
        for (int i = e->key_cursor; i < e->key_count; ++i) {
            if (e->keys[i].frames == -1) {
                e->key_cursor = i + 1;
                return &e->keys[i];
            }
        }
        // The pass that just ended already began at 0 and saw the whole pool.
        if (e->key_cursor == 0) break;
        e->key_cursor = 0;
    }
    CtlError(layout, 1358);
    return nullptr;
}

B2D_KEY* B2dKeyNew(int layout, int32_t target, uint32_t kind, int frames) {
    B2D_KEY* key = B2dKeyAlloc(layout);
    if (!key) return nullptr;
    key->target = target;
    key->kind = kind;
    // -1 marks a free key: a file's negative count must not free a key in use.
    key->frames = frames < 0 ? 0 : frames;
    key->next = nullptr;
    return key;
}

// Returns the key to the pool through frames = -1 alone. It does not unlink the key, so the caller
// must drop each pointer to it.
void B2dKeyFree(B2D_KEY* key) {
    if (!key) return;
    key->next = nullptr;
    key->target = 0;
    key->kind = 0;
    key->frames = -1;
}

void B2dPartInit(B2D_PART* part) { *part = B2D_PART{}; }

// Keeps the current value as the new start. The key list is dropped without being freed, so
// B2dPartFreeKeys has to run first if the part has keys.
void B2dPartReset(B2D_PART* part) {
    part->start = part->current;
    part->counter = 0;
    part->keys = nullptr;
    part->cur = nullptr;
}

void B2dPartFreeKeys(B2D_PART* part) {
    ForEachKey(part->keys, kKeyWalkLimit, [](B2D_KEY* key) { B2dKeyFree(key); });
    part->keys = nullptr;
    part->cur = nullptr;
}

// Returns -1 for a bad part, a null argument or a broken list, and -2 for an invalid layout or an
// exhausted pool. Appending to a part that already has keys leaves cur alone, so a part that has
// finished stays finished until it is rewound.
int B2dPartAddKey(int layout, B2D_ITEM* item, int part, uint32_t kind, const int32_t* target, int frames) {
    if (!PartInRange(part)) {
        CtlError(-1, 408);
        return -1;
    }
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -2;
    if (!item || !target) return -1;
    B2D_KEY* key = B2dKeyNew(layout, *target, kind, frames);
    if (!key) return -2;
    B2D_PART* p = &item->parts[part];
    if (!p->keys) {
        p->keys = p->cur = key;
        p->counter = 0;
        // Without the keep flag the part jumps to the first key's target at once; with it, the
        // part moves there from its present value.
        if (!(kind & B2D_KEY_KEEP)) p->start = p->current = *target;
        return 0;
    }
    // The append point: the last key, or the first loop-back key; the loop
    // start is the last loop-start key passed on the way, else the first.
    B2D_KEY* loop_start = p->keys;
    B2D_KEY* at = p->keys;
    for (int n = 0; at->next; ++n) {
        // A list cannot hold more keys than the pool, so a longer walk means a broken chain. The
        // new key is given back because nothing links to it yet.
        if (n >= e->key_count) {
            CtlError(-1, 1657);
            B2dKeyFree(key);
            return -1;
        }
        if (at->kind & B2D_KEY_LOOP_START) loop_start = at;
        if (at->kind & B2D_KEY_LOOP_BACK) break;
        at = at->next;
    }
    // The old end of the loop becomes an ordinary key. With A, B (loop start) and C looping to B,
    // adding a loop-back D makes C lead to D and D lead to B.
    at->kind &= ~B2D_KEY_LOOP_BACK;
    at->next = key;
    if (kind & B2D_KEY_LOOP_BACK) key->next = loop_start;
    return 0;
}

int B2dItemClearPartKeys(B2D_ITEM* item, int part) {
    if (!PartInRange(part)) {
        CtlError(-1, 408);
        return -1;
    }
    if (!item) return -1;
    B2D_PART* p = &item->parts[part];
    // Freeing comes first because the reset clears the pointer to the list.
    B2dPartFreeKeys(p);
    B2dPartReset(p);
    return 0;
}

int B2dCtlAddPartKey(int layout, int id, int part, uint32_t kind, const int32_t* target, int frames) {
    B2D_ITEM* item = B2dCtlFindItem(layout, id);
    return item ? B2dPartAddKey(layout, item, part, kind, target, frames) : -1;
}

// Unlike B2dCtlClearPartKeys, leaves the part's start and counter as they were.
int B2dCtlFreePartKeys(int layout, int id, int part) {
    B2D_PART* p = ItemPart(layout, id, part);
    if (!p) return -1;
    B2dPartFreeKeys(p);
    return 0;
}

int B2dCtlClearPartKeys(int layout, int id, int part) {
    if (!ItemPart(layout, id, part)) return -1;
    return B2dItemClearPartKeys(B2dCtlFindItem(layout, id), part);
}

int B2dCtlClearItemKeys(int layout, int id) {
    B2D_ITEM* item = B2dCtlFindItem(layout, id);
    if (!item) return -1;
    for (int part = 0; part < B2D_PART_NUM; ++part) B2dItemClearPartKeys(item, part);
    return 0;
}

// Returns -1 when the part has no keys, -2 when the key is not in the list and -3 when the walk
// reaches the loop's end without meeting it. Going past a loop-back key would only repeat the
// loop.
int B2dPartRemoveKey(B2D_PART* part, B2D_KEY* key) {
    if (!part || !part->keys) {
        CtlError(-1, 1461);
        return -1;
    }
    B2D_KEY* prev = nullptr;
    B2D_KEY* at = part->keys;
    for (int n = 0; at != key; ++n) {
        if (!at || !at->next || n >= kKeyWalkLimit) {
            CtlError(-2, 1478);
            return -2;
        }
        if (at->kind & B2D_KEY_LOOP_BACK) {
            CtlError(-3, 1482);
            return -3;
        }
        prev = at;
        at = at->next;
    }
    const bool loop_back = key->kind & B2D_KEY_LOOP_BACK;
    B2D_KEY* following = loop_back ? nullptr : key->next;
    // A loop that ended at the key now ends at the key before it; one that
    // started at it starts at the key after it.
    B2D_KEY* loop_target = key->next == key ? nullptr : key->next;
    // In A, B, C with C looping to B, removing C makes B loop to itself, and removing B makes A
    // lead to C and C loop to itself.
    if (prev) {
        prev->next = loop_back ? loop_target : following;
        if (loop_back && loop_target) prev->kind |= B2D_KEY_LOOP_BACK;
    } else {
        part->keys = following;
    }
    ForEachKey(part->keys, kKeyWalkLimit, [&](B2D_KEY* k) {
        if ((k->kind & B2D_KEY_LOOP_BACK) && k->next == key) {
            k->next = following;
            if (!following) k->kind &= ~B2D_KEY_LOOP_BACK;
        }
    });
    // The following key takes over the removed key's time, so the rest of the animation keeps its
    // timing: removing a 10-frame key before a 20-frame one leaves 30.
    if (following) following->frames = Wrap(int64_t{following->frames} + key->frames);
    // A removed last or loop-back key has no following key, so a part that was playing it stops.
    if (part->cur == key) part->cur = following;
    B2dKeyFree(key);
    return 0;
}

int B2dPartGetKeyIndex(const B2D_PART* part, const B2D_KEY* key) {
    int index = 0, found = -1;
    if (part) {
        ForEachKey(part->keys, kKeyWalkLimit, [&](B2D_KEY* k) {
            if (k == key && found < 0) found = index;
            ++index;
        });
    }
    return found;
}

B2D_KEY* B2dPartGetKeyByIndex(const B2D_PART* part, int index) {
    int n = 0;
    B2D_KEY* found = nullptr;
    if (part && index >= 0) {
        ForEachKey(part->keys, kKeyWalkLimit, [&](B2D_KEY* k) {
            if (n++ == index) found = k;
        });
    }
    return found;
}

int B2dPartKeepFirstKey(B2D_PART* part) {
    if (!part || !part->keys) {
        CtlError(-2, 2238);
        return -2;
    }
    B2D_KEY* first = part->keys;
    if (!(first->kind & B2D_KEY_LOOP_BACK)) {
        // The loop may lead back to the first key, which must survive.
        ForEachKey(first->next, kKeyWalkLimit, [&](B2D_KEY* k) {
            if (k != first) B2dKeyFree(k);
        });
    }
    first->next = nullptr;
    first->kind &= ~B2D_KEY_LOOP_BACK;
    // A finished part stays finished; one still playing starts the first key again.
    if (part->cur) {
        part->cur = first;
        part->counter = 0;
    }
    return 0;
}

int B2dCtlKeepFirstKey(int layout, int id, int part) {
    B2D_PART* p = ItemPart(layout, id, part);
    return p ? B2dPartKeepFirstKey(p) : -1;
}

int B2dCtlKeepFirstKeys(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    ForEachListed(e, [](B2D_ITEM* item) {
        for (B2D_PART& p : item->parts) {
            if (p.keys) B2dPartKeepFirstKey(&p);
        }
    });
    return 0;
}

// Moves one part on by one frame. A linear key from 0 to 100 over 4 frames gives 25, 50, 75 and
// then 100. Keys of 0 and 1 frames both take one step.
int B2dPartStep(B2D_PART* part) {
    B2D_KEY* key = part->cur;
    if (!key || (part->flags & B2D_PART_FROZEN)) return 0;
    if (int64_t{part->counter} + 1 >= key->frames) {
        part->counter = 0;
        // Lands on the exact target, free of rounding, and makes it the start of the next key. A
        // null next key ends the part's play.
        part->start = part->current = key->target;
        part->cur = key->next;
        return 0;
    }
    ++part->counter;
    int64_t r = 0, d = 0;
    if (!Rate(key, part->counter, &r, &d) || d == 0) return 0;
    if (part->type == B2D_PART_TYPE_RGBA) {
        part->current = static_cast<int32_t>(LerpBytes(static_cast<uint32_t>(part->start),
                                                       static_cast<uint32_t>(key->target), r, d));
    } else {
        part->current = Lerp(part->start, key->target, r, d);
    }
    return 0;
}

// Counts the unfrozen parts that had a key to play, including those that end in this step, so 0
// comes one step after the last part ends.
int B2dItemStep(B2D_ITEM* item, int start_frame) {
    int stepped = 0;
    for (B2D_PART& p : item->parts) {
        if (!p.cur) continue;
        if (play_frame <= 1) SkipToStartFrame(&p, static_cast<uint32_t>(start_frame));
        if (!(p.flags & B2D_PART_FROZEN)) {
            B2dPartStep(&p);
            ++stepped;
        }
    }
    return stepped;
}

void B2dSetPlayModeStep() { play_mode = B2D_PLAY_STEP; }

namespace B2dInternal {

int StepLayout(B2D_ENTRY* e, int start_frame) {
    // The frame count is shared by the layouts, not kept in the entry, and grows with each call in
    // step mode.
    if (play_mode & B2D_PLAY_STEP) {
        ++play_frame;
    } else if (play_mode & B2D_PLAY_FIRST_FRAMES) {
        if (play_frame > 1) return 0;
    } else {
        if (play_mode & B2D_PLAY_STILL) play_frame = 0;
        return 0;
    }
    int stepped = 0;
    ForEachListed(e, [&](B2D_ITEM* item) { stepped += B2dItemStep(item, start_frame); });
    return stepped;
}

}  // namespace B2dInternal

int B2dCtlRewind(int layout) {
    if (!B2dGetSpriteFunc()) return 0;
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    ForEachListed(e, [](B2D_ITEM* item) {
        for (B2D_PART& p : item->parts) {
            if (!p.keys || (p.flags & B2D_PART_FROZEN)) continue;
            p.cur = p.keys;
            p.start = p.current = p.keys->target;
            // A counter already at the key's length makes the next step finish the first key at
            // once, so that key acts as the starting value. During the first two play frames
            // SkipToStartFrame overwrites this counter.
            p.counter = p.keys->frames;
        }
    });
    return 0;
}
