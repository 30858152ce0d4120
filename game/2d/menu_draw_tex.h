// Menu pictures: a TIM2 picture loaded by file number that draws itself as
// a sprite (Menu_DrawTex, or Menu_DrawTexMulti through the file cache), and
// the two-slot cross-fades built on it: MENU_PIC between pictures, by
// blending or by an alpha-threshold dissolve with a glowing edge, and
// TITLE_MENU_OBJ between item ids. Pictures with their TEX0 fixed share one
// upload area (blocks 0x2CC4 and 0x2BC0): each draw uploads its picture
// right before drawing it. Driven by layout draw hooks once per frame.
// Game thread only.
#pragma once

#include <cstdint>

class Menu_DrawTex {
public:
    Menu_DrawTex();
    virtual ~Menu_DrawTex();
    Menu_DrawTex(const Menu_DrawTex&) = delete;
    Menu_DrawTex& operator=(const Menu_DrawTex&) = delete;

    // Sets the file; -2 means no picture. Otherwise a buffer of the file's
    // size on the system heap and a load into it, when the file table gives
    // a size above 0 (no room for the buffer is logged).
    virtual void Load(int file);
    // Cancels a pending load, frees the buffer; file and load_id -1.
    virtual void Release();
    // 0 for file -1, 1 for -2, else whether the load has ended; 1 also when
    // nothing was asked for (absent file, no room, refused request): nothing
    // comes, so nothing is waited for, and nothing is drawn.
    virtual int IsReady();

    int IsSet() const { return file != -1; }
    int IsFile(int n) const { return file == n; }
    // Forgets buffer and file without freeing.
    void Clear();
    // Draws the picture's rectangle at (x, y) with GS depth z (rotated by
    // rot degrees about (x, y) when not 0), once it is ready.
    void Draw(int x, int y, int z, int pri, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int rot);
    // Rewrites the first picture's TEX0 to live in the shared upload area.
    void FixTex0();
    // Writes TEX0 0x200578066932ACC4 into the picture and uploads it.
    void SetVram();

    void* buf;       // the loaded file; null when none
    int32_t file;    // -1 unset, -2 no picture
    int32_t load_id;  // -1 none
    int32_t u, v, w, h;
    uint64_t alpha_reg;
    uint64_t test;
    int32_t fix_tex0;

protected:
    // Release's freeing and cancelling, without resetting the fields.
    void FreeBuffer();
};

// The same picture kept in the file cache.
class Menu_DrawTexMulti : public Menu_DrawTex {
public:
    Menu_DrawTexMulti() = default;
    ~Menu_DrawTexMulti() override;
    void Load(int file) override;
    void Release() override;
    int IsReady() override;
};

struct MENU_PIC {
    explicit MENU_PIC(int multi);
    ~MENU_PIC();
    MENU_PIC(const MENU_PIC&) = delete;
    MENU_PIC& operator=(const MENU_PIC&) = delete;

    // One frame: delayed release, the request, and (with auto_run) the
    // fade. 1 while a fade runs.
    int Step();
    void Draw();      // the shown slot
    void DrawNext();  // the incoming slot
    // The shown picture's alpha; alpha_to when no fade runs.
    uint8_t GetFade() const;
    int IsNextReady();
    // Ends a running fade at once (the incoming picture shown); 0 when none
    // ran.
    int CutFade();

    Menu_DrawTex* slot[2];
    uint8_t cur;  // the shown slot
    uint8_t alpha_from;
    uint8_t alpha_to;
    float scale;  // multiplies every drawn alpha
    uint64_t alpha_reg;
    int32_t fixed_alpha;  // not 0: blend by the drawn alpha as a fixed factor
    int32_t mode;         // 0 blend, 1 dissolve
    int32_t x, y, z, pri;
    uint8_t r, g, b;
    int32_t u, v, w, h;
    int32_t rot;            // degrees about (x, y)
    int32_t request;        // file to show next, -1 none
    int32_t counter;        // frames left of the fade, -1 none
    int32_t frames;         // length of a fade
    int32_t auto_run;       // not 0: Step runs fades
    int32_t release_delay;  // frames until the incoming slot is released

private:
    void DrawSlot(bool incoming);
};

struct TITLE_MENU_OBJ {
    TITLE_MENU_OBJ();

    void Reset();
    // Shows an item: reverses a fade back to the shown one, or fades to a
    // new one (cutting a running fade first).
    void SetItem(int id);
    int Step();
    uint8_t GetFade() const;
    int CutFade();
    void ClearSlot(int i);
    void SetSlot(int i, int id);
    int IsSlot(int i, int id) const;

    int32_t item[2];  // -1 empty
    uint8_t cur;
    uint8_t alpha_from;
    uint8_t alpha_to;
    float scale;
    int32_t counter;
    int32_t frames;
    int32_t auto_run;
};
