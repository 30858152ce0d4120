// Objects built on one layout: CB2dBase owns a layout package slot; the
// placement objects move an item onto another (B2D_PLACE) and highlight one
// item of a selection with a cursor item's animated alpha (B2D_SEL). Game
// thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

class CB2dBase {
public:
    CB2dBase();
    // Releases the held layout.
    virtual ~CB2dBase();

    // Releases the held layout, then requests the file in the lowest (Load)
    // or highest (LoadLast) free slot; the new handle.
    int Load(int file_no);
    int LoadLast(int file_no);
    // 1 unless the layout is still loading (no layout counts as ready).
    int IsReady() const;
    void Release();
    // 1 with no layout held or once the layout's longest animation has run
    // out, 0 while it runs.
    int IsPlayEnd() const;
    // The layout's alpha and screen offset, with a layout held.
    void SetAlpha(int alpha);
    void SetPos(int x, int y);
    // Play a label (PlayEx: without rewinding); always 1.
    int Play(const char* label);
    int PlayEx(const char* label);
    // The item, or none with no layout held.
    B2D_ITEM* FindItem(int id) const;

    int32_t handle;  // -1 when no layout is held
};

struct B2D_PLACE {
    explicit B2D_PLACE(int handle);

    // Freezes the target's position and moves it onto the source's current
    // position plus the offsets.
    void MoveItem(int source_id, int target_id);
    void MoveItemByName(int source_id, const char* target_name);
    void MoveItemByNames(const char* source_name, const char* target_name);
    // Current x and y into xy[0], xy[1].
    void GetXY(int id, int* xy) const;
    void GetXYByName(const char* name, int* xy) const;
    // Sets the current position without freezing it.
    void SetXYByName(const char* name, int x, int y);
    int GetW(int id) const;
    int GetH(int id) const;

    int32_t handle;
    int32_t offset_x;
    int32_t offset_y;
};

struct B2D_SEL {
    static constexpr int kMaxEntries = 10;

    B2D_SEL();
    // Appends the item with the id (further entries past ten are ignored)
    // and freezes the alpha of the items with that id.
    void Add(int layout, int id);
    void SetCsr(int layout, int id);
    // The entry at the index gets the cursor item's current alpha, the
    // others 0. Update repeats it for the same index, every frame.
    void Set(int index);
    void Update();

    int32_t index;
    B2D_ITEM* cursor;
    int32_t count;
    B2D_ITEM* entries[kMaxEntries];
};
