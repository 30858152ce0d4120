// Layout objects of the menu screens: BP_OBJ wraps one layout file (load,
// opening and closing labels, a three-piece scroll bar and grid cursors built
// from the layout's own items); ScrollBar turns rows, rows per page and the
// first visible row into a knob position and length; B2d_ScrollBar3 draws the
// knob from a top, a stretched middle and a bottom item, B2d_ScrollBar1 from
// one stretched item. Knob items have their position, scale and colour
// frozen, so the layout's animation never moves them. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dGridSpr.h"

class ScrollBar {
public:
    ScrollBar() = default;
    virtual float GetPosRate();   // first visible row / rows, 0.0-1.0 (0.0 without rows)
    virtual float GetPageRate();  // rows per page / rows, 0.0-1.0 (1.0 without rows)
    virtual ~ScrollBar() = default;
    // Negative values become 0.
    virtual void SetRange(int rows, int page_rows);
    virtual void SetPos(int cursor_row, int first_row);
    virtual void SetLength(int pixels);
    virtual int CanScrollUp();
    virtual int CanScrollDown();
    virtual int IsScrollable();
    virtual int GetKnobPos();  // length x position rate
    virtual int GetKnobLen();  // length x page rate

    int16_t rows = 0;
    int16_t page_rows = 0;
    int16_t cursor_row = 0;
    int16_t first_row = 0;
    int32_t length = 0;
};

// Draws a knob of `length` pixels at (x, y) from items[0] top, items[1]
// middle and items[2] bottom (any may be none): the middle is stretched
// between the ends; without a middle the two ends are stretched instead.
// Colour (128, 128, 128) when lit, else (80, 80, 80). Nothing for a length of
// 0 or less.
void B2dScrollBarDrawKnob3(int x, int y, int length, B2D_ITEM* const items[3], int lit);

class B2d_ScrollBar3 : public ScrollBar {
public:
    // The length and origin come from the frame item (height, position), 0
    // without one.
    B2d_ScrollBar3(int layout_file, int frame_id, int top_id, int middle_id, int bottom_id);
    B2d_ScrollBar3(int layout_file, const char* frame, const char* top, const char* middle, const char* bottom);
    ~B2d_ScrollBar3() override = default;
    // Makes the origin relative to that item's position.
    void SetOrigin(int layout_file, int item_id);
    void Draw(int cursor_row, int first_row);

    B2D_ITEM* knob[3] = {nullptr, nullptr, nullptr};
    int32_t origin_x = 0, origin_y = 0;
};

class B2d_ScrollBar1 : public ScrollBar {
public:
    B2d_ScrollBar1(int layout_file, int frame_id, int knob_id);
    B2d_ScrollBar1(int layout_file, const char* frame, const char* knob_name);
    ~B2d_ScrollBar1() override = default;
    void SetOrigin(int layout_file, int item_id);
    void Draw(int cursor_row, int first_row);

    B2D_ITEM* knob = nullptr;
    int32_t origin_x = 0, origin_y = 0;
};

struct BP_OBJ_SCROLL_DEF {
    int32_t frame_id, top_id, middle_id, bottom_id;
    int32_t origin_id;
};
struct BP_OBJ_SCROLL_POS {
    int16_t first_row, cursor_row, rows, page_rows;
};
struct BP_OBJ_SCROLL_ARROWS {
    int32_t up_id, down_id, up_extra_id, down_extra_id;
};

struct BP_OBJ_CSR {
    BP_OBJ_CSR* next;
    int32_t id;
    B2D_GRID_SPR* grid;
};

enum {
    BP_OBJ_NONE = 0,
    BP_OBJ_LOADING = 1,
    BP_OBJ_READY = 2,
    BP_OBJ_OPENING = 3,
    BP_OBJ_OPEN = 4,
    BP_OBJ_CLOSING = 5,
};

class BP_OBJ {
public:
    explicit BP_OBJ(int file);
    ~BP_OBJ();
    BP_OBJ(const BP_OBJ&) = delete;
    BP_OBJ& operator=(const BP_OBJ&) = delete;

    int Load();                 // 1 once the layout is set up, or refused (none)
    int In(const char* label);  // 1 when it started opening
    int IsInEnd();              // 1 once open
    int Out(const char* label);  // 1 once closed (ready to open again)
    int Release();               // the layout's release; the state stays
    int PlayOnce(const char* label);  // plays once; 1 while the longest animation is not playing
    void PlayOnceReset();
    int GetHandle() const;

    B2D_ITEM* AddScrollBar(const BP_OBJ_SCROLL_DEF* def);  // the origin item
    void DelScrollBar();
    void DrawScrollBar(const BP_OBJ_SCROLL_POS* pos, const BP_OBJ_SCROLL_ARROWS* arrows);

    void AddCsr(int id, int column_step, int row_step, int y_offset);
    void SetCsrPos(int id, int column, int row);
    void SetCsrDisp(int id, int show);
    void FreeCsr();
    // The grid sprite of the cursor with that id, or none.
    B2D_GRID_SPR* GetCsr(int id) const;

    int32_t file;
    int32_t state = BP_OBJ_NONE;
    int32_t play_once = 0;
    B2d_ScrollBar3* scroll = nullptr;
    BP_OBJ_CSR* csr = nullptr;

private:
    int LongestStopped() const;
};
