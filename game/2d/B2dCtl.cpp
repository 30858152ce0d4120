// Layout entries and their items.
#include "game/2d/B2dCtl.h"

#include "game/2d/B2dCtl_internal.h"

#include <cstring>

using namespace B2dInternal;

namespace {

// Holds the table of layout entries and manages the item and key pools each one points to. Setup
// has to come before a layout is used, because the other operations reject an entry that is not in
// use. A pool slot is taken while its id is not -1; a separate linked list through the items gives
// the draw order. Creating an item takes a slot and appends it, deleting unlinks it and frees the
// id. Lookup by id searches the pool, lookup by name or place walks the list.
B2D_ENTRY b2d_entry[B2D_LAYOUT_NUM];

void ClearEntry(B2D_ENTRY* e) {
    *e = B2D_ENTRY{};
    // 0 is a valid layout number, so the zeroed field must become -1 to mark the entry as not in
    // use.
    e->layout = -1;
    e->alpha = 128;
}

B2D_ITEM* LastInList(const B2D_ENTRY* e) {
    B2D_ITEM* last = nullptr;
    ForEachListed(e, [&](B2D_ITEM* item) { last = item; });
    return last;
}

void SetPart(B2D_ITEM* item, int part, int32_t value) {
    item->parts[part].start = value;
    item->parts[part].current = value;
}

// Steps 1-3 of creating an item: the slot with the id, or a free one, with
// every part cleared. Sets *is_new for a slot not yet in the draw list.
B2D_ITEM* NewItem(int layout, int id, const char* name, bool* is_new) {
    B2D_ITEM* item = B2dCtlFindOrAllocItem(layout, id);
    if (!item) return nullptr;
    *is_new = item->id != id;
    // Only the pointer is kept, so the string must outlive the item; lookups by name read it
    // later.
    item->name = name;
    // Stored only after the is_new test, which tells a free slot, whose id is still -1, from one
    // found by its id.
    item->id = id;
    item->flags = 0;
    for (B2D_PART& p : item->parts) B2dPartInit(&p);
    // Clearing leaves the type at 0, plain integer; the colour needs its own type to have its four
    // bytes interpolated separately.
    item->parts[B2D_PART_RGB].type = B2D_PART_TYPE_RGBA;
    return item;
}

// Step 4: kind, scale 1024, parent none, and a new slot joins the list.
int FinishItem(int layout, B2D_ITEM* item, uint16_t kind, bool is_new) {
    item->flags = kind;
    // 1024 is 1.0; the 0 left by clearing would shrink the item to nothing.
    SetPart(item, B2D_PART_SCALE_X, 1024);
    SetPart(item, B2D_PART_SCALE_Y, 1024);
    SetPart(item, B2D_PART_ANCHOR_X, 0);
    SetPart(item, B2D_PART_ANCHOR_Y, 0);
    // A re-created item is already linked. Appending it again would null its next pointer, make it
    // the last item found and then link it to itself.
    if (is_new) B2dCtlAppendItem(layout, item);
    return item->index;
}

// The pool slot holding the item with the id. Id -1 marks free slots and
// names no item: a file's Select or creating command of id -1 must not take
// a free slot for an item.
B2D_ITEM* FindSlot(B2D_ENTRY* e, int id) {
    if (id == -1) return nullptr;
    for (int i = 0; i < e->item_count; ++i) {
        if (e->items[i].id == id) return &e->items[i];
    }
    return nullptr;
}

}  // namespace

namespace B2dInternal {

int play_mode = B2D_PLAY_STILL;
uint32_t play_frame = 0;

void CtlError(int code, int line) { B2dErrPrint(code, "B2dCtl", line, 0); }

// The range test comes first because the in-use test indexes the table. Layout 45 fails the first;
// layout 44 passes it but fails the second until it has been set up.
B2D_ENTRY* ValidEntry(int layout) {
    if (layout < 0 || layout >= B2D_LAYOUT_NUM) {
        CtlError(layout, 151);
        return nullptr;
    }
    if (b2d_entry[layout].layout < 0) {
        CtlError(layout, 156);
        return nullptr;
    }
    return &b2d_entry[layout];
}

}  // namespace B2dInternal

int B2dCtlInit() {
    play_mode = B2D_PLAY_STILL;
    play_frame = 0;
    // Entries only drop their pointers; the work areas were passed in by the caller and are not
    // freed.
    for (B2D_ENTRY& e : b2d_entry) ClearEntry(&e);
    B2dSetSpriteFunc(nullptr);
    B2dSetTexSetFunc(nullptr);
    B2dSetDrawFunc4(nullptr);
    return 0;
}

int B2dCtlSetup(int layout, void* work, int item_count, int key_count) {
    if (layout < 0 || layout >= B2D_LAYOUT_NUM) {
        CtlError(-1, 2385);
        return -1;
    }
    B2D_ENTRY* e = &b2d_entry[layout];
    // Must be stored before the closing reset, which goes through ValidEntry and would refuse an
    // entry still marked -1.
    e->layout = layout;
    e->work = work;
    e->item_count = item_count > 0 ? item_count : 0;
    e->key_count = key_count > 0 ? key_count : 0;
    e->items = static_cast<B2D_ITEM*>(work);
    // The keys start right behind the last item, 10 * sizeof(B2D_ITEM) bytes in for 10 items. The
    // clamped count is used, so a negative one cannot place them before the work area.
    e->keys = reinterpret_cast<B2D_KEY*>(static_cast<char*>(work) + sizeof(B2D_ITEM) * e->item_count);
    e->key_cursor = 0;
    e->list = nullptr;
    return B2dCtlReset(layout);
}

int B2dCtlReset(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    // Walks the whole pool rather than the parts' lists, which also recovers keys no list reaches
    // any more, such as those of re-created items.
    for (int i = 0; i < e->key_count; ++i) B2dKeyFree(&e->keys[i]);
    for (int i = 0; i < e->item_count; ++i) {
        // The own hooks stay in the slot here; B2dCtlFindOrAllocItem clears them when it hands the
        // slot out again.
        e->items[i].id = -1;
        e->items[i].flags = 0;
    }
    B2dResetCurTex();
    e->list = nullptr;
    e->x = e->y = 0;
    e->alpha = 128;
    e->scale_x = e->scale_y = 1024;
    return 0;
}

int B2dCtlIsEntryUsed(int layout) {
    return layout >= 0 && layout < B2D_LAYOUT_NUM && b2d_entry[layout].layout >= 0 ? 1 : 0;
}

B2D_ENTRY* B2dCtlGetEntry(int layout) { return ValidEntry(layout); }

int B2dCtlSetPos(int layout, int x, int y) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    e->x = x;
    e->y = y;
    return 0;
}

int B2dCtlGetPos(int layout, int* x, int* y) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    if (x) *x = e->x;
    if (y) *y = e->y;
    return 0;
}

int B2dCtlSetScale(int layout, int x, int y) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    e->scale_x = x;
    e->scale_y = y;
    return 0;
}

int B2dCtlGetScale(int layout, int* x, int* y) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    if (x) *x = e->scale_x;
    if (y) *y = e->scale_y;
    return 0;
}

int B2dCtlSetAlpha(int layout, int alpha) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    e->alpha = alpha;
    return 0;
}

int B2dCtlGetAlpha(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    return e ? e->alpha : -1;
}

B2D_ITEM* B2dCtlFindItem(int layout, int id) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return nullptr;
    // Searches the pool, not the draw list, so an item that was only unlinked with
    // B2dCtlRemoveItem is still found.
    B2D_ITEM* item = FindSlot(e, id);
    if (!item) CtlError(id, 376);
    return item;
}

B2D_ITEM* B2dCtlFindItemByName(int layout, const char* name) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return nullptr;
    if (!name) {
        CtlError(-2, 341);
        return nullptr;
    }
    B2D_ITEM* item = FindInList(e, [&](B2D_ITEM* i) { return i->name && std::strcmp(i->name, name) == 0; });
    if (!item) CtlError(-1, 354);
    return item;
}

B2D_ITEM* B2dCtlGetItemList(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    return e ? e->list : nullptr;
}

int B2dCtlSetItemList(int layout, B2D_ITEM* item) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    // Only the head changes: items no longer reachable from it keep their slots and ids.
    e->list = item;
    return 0;
}

int B2dCtlAddSpriteItem(int layout, int id, int tex, int u, int v, int w, int h, int text, const char* name) {
    bool is_new = false;
    B2D_ITEM* item = NewItem(layout, id, name, &is_new);
    if (!item) return -1;
    SetPart(item, B2D_PART_TEX, tex);
    SetPart(item, B2D_PART_U, u);
    SetPart(item, B2D_PART_V, v);
    SetPart(item, B2D_PART_W, w);
    SetPart(item, B2D_PART_H, h);
    SetPart(item, B2D_PART_TEXT, text);
    // Cleared parts hold 0, which could be a group's id, so having no parent must be written as
    // -1.
    SetPart(item, B2D_PART_PARENT, -1);
    return FinishItem(layout, item, B2D_KIND_SPRITE, is_new);
}

int B2dCtlAddRectItem(int layout, int id, uint32_t colour, int w, int h, int text) {
    bool is_new = false;
    B2D_ITEM* item = NewItem(layout, id, nullptr, &is_new);
    if (!item) return -1;
    // The cast keeps the bits: 0x80402010 is stored as a negative number but holds the same four
    // colour bytes.
    SetPart(item, B2D_PART_U, static_cast<int32_t>(colour));
    SetPart(item, B2D_PART_W, w);
    SetPart(item, B2D_PART_H, h);
    SetPart(item, B2D_PART_TEXT, text);
    SetPart(item, B2D_PART_PARENT, -1);
    return FinishItem(layout, item, B2D_KIND_RECT, is_new);
}

int B2dCtlAddHookItem(int layout, int id, int w, int h, int text, const char* name) {
    bool is_new = false;
    B2D_ITEM* item = NewItem(layout, id, name, &is_new);
    if (!item) return -1;
    SetPart(item, B2D_PART_W, w);
    SetPart(item, B2D_PART_H, h);
    SetPart(item, B2D_PART_TEXT, text);
    SetPart(item, B2D_PART_PARENT, -1);
    return FinishItem(layout, item, B2D_KIND_HOOK, is_new);
}

int B2dCtlAddGroupItem(int layout, int id, const char* name) {
    bool is_new = false;
    B2D_ITEM* item = NewItem(layout, id, name, &is_new);
    if (!item) return -1;
    SetPart(item, B2D_PART_TEXT, 100);
    // A group is its own parent, so it shares a parent id with its children and
    // B2dCtlCountItemGroups counts them as one run when they are adjacent.
    SetPart(item, B2D_PART_PARENT, id);
    return FinishItem(layout, item, B2D_KIND_GROUP, is_new);
}

int B2dCtlDeleteItem(int layout, int id) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -2;
    B2D_ITEM* item = B2dCtlFindItem(layout, id);
    if (!item) return -1;
    if ((item->flags & B2D_ITEM_KIND_MASK) == B2D_KIND_GROUP) {
        // Children let go before the id is freed, or they would later attach to a new item given
        // the same id. The group itself matches too, being its own parent.
        ForEachListed(e, [&](B2D_ITEM* child) {
            if (child->parts[B2D_PART_PARENT].current == item->id) SetPart(child, B2D_PART_PARENT, -1);
        });
    }
    // Returned now, because reusing the slot merely clears the key pointers and would leave these
    // keys taken.
    for (B2D_PART& p : item->parts) B2dPartFreeKeys(&p);
    B2dCtlRemoveItem(layout, item);
    // Freed after the unlinking: a slot that is free but still listed would be appended a second
    // time when reused.
    item->id = -1;
    return 0;
}

B2D_ITEM* B2dCtlGetItems(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    return e ? e->items : nullptr;
}

int B2dCtlGetItemNum(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    return e ? e->item_count : -1;
}

int B2dCtlCountItemList(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    int n = 0;
    ForEachListed(e, [&](B2D_ITEM*) { ++n; });
    return n;
}

int B2dCtlCountItemGroups(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    int runs = 0;
    const B2D_ITEM* prev = nullptr;
    ForEachListed(e, [&](B2D_ITEM* item) {
        const int32_t parent = item->parts[B2D_PART_PARENT].current;
        // Parent ids 7, 7, -1, -1, 7 give four runs: the first pair, each parentless item, and the
        // last 7, which does not rejoin the earlier run.
        if (!prev || parent == -1 || parent != prev->parts[B2D_PART_PARENT].current) ++runs;
        prev = item;
    });
    return runs;
}

int B2dCtlGetItemIndex(int layout, const B2D_ITEM* item) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    int n = 0;
    // Each item passed over adds one and yields false, so the walk goes on. The match itself adds
    // nothing: the third item ends with n at 2.
    return FindInList(e, [&](B2D_ITEM* i) { return i == item || (++n, false); }) ? n : -1;
}

B2D_ITEM* B2dCtlGetItemByIndex(int layout, int index) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e || index < 0) return nullptr;
    int n = 0;
    return FindInList(e, [&](B2D_ITEM*) { return n++ == index; });
}

int B2dCtlIsPlaying(int layout) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return 0;
    return FindInList(e, [](B2D_ITEM* item) {
               for (const B2D_PART& p : item->parts) {
                   // One current key is enough, and the frozen flag is not looked at, so a frozen
                   // part with a current key counts as playing.
                   if (p.cur) return true;
               }
               return false;
           })
               ? 1
               : 0;
}

int B2dCtlGetPool(int layout, B2D_ITEM** items, int* item_count, B2D_KEY** keys, int* key_count) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    if (items) *items = e->items;
    if (item_count) *item_count = e->item_count;
    if (keys) *keys = e->keys;
    if (key_count) *key_count = e->key_count;
    return 0;
}

int B2dCtlSetPool(int layout, B2D_ITEM* items, int item_count, B2D_KEY* keys, int key_count) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    // The draw list is left alone and still links items of the previous pool until a reset or
    // B2dCtlSetItemList replaces it.
    e->items = items;
    e->item_count = item_count > 0 ? item_count : 0;
    e->keys = keys;
    e->key_count = key_count > 0 ? key_count : 0;
    // The old search position could lie beyond the end of a smaller pool.
    e->key_cursor = 0;
    return 0;
}

int B2dCtlAppendItem(int layout, B2D_ITEM* item) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e || !item) return -1;
    // A reused slot may still hold an old link, which would tie stale items to the end of the
    // list.
    item->next = nullptr;
    if (B2D_ITEM* last = LastInList(e)) last->next = item;
    else e->list = item;
    return 0;
}

int B2dCtlRemoveItem(int layout, B2D_ITEM* item) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    if (!e->list) {
        CtlError(-1, 1854);
        return -1;
    }
    B2D_ITEM* prev = nullptr;
    // The first item has no predecessor to relink, so the head moves instead.
    if (item && e->list == item) {
        e->list = item->next;
        return 0;
    }
    // A null item must skip this search: the last item's next is null and would pass for its
    // predecessor.
    if (item) prev = FindInList(e, [&](B2D_ITEM* i) { return i->next == item; });
    if (!prev) {
        CtlError(-2, 1871);
        return -2;
    }
    prev->next = item->next;
    return 0;
}

B2D_ITEM* B2dCtlFindOrAllocItem(int layout, int id) {
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return nullptr;
    if (id == -1) {
        CtlError(id, 376);
        return nullptr;
    }
    // An existing item is preferred to a free slot, which keeps ids unique within the pool.
    if (B2D_ITEM* item = FindSlot(e, id)) return item;
    for (int i = 0; i < e->item_count; ++i) {
        B2D_ITEM* item = &e->items[i];
        if (item->id != -1) continue;
        // Only a free slot gets its index and empty hooks here, so a found item keeps its own
        // hooks. The id stays -1 until the caller stores one; without that, the next search
        // returns the same slot.
        item->index = static_cast<int16_t>(i);
        item->sprite_hook = nullptr;
        item->quad_hook = nullptr;
        return item;
    }
    CtlError(-1, 1948);
    return nullptr;
}
