// A message window a screen opens, feeds with a message and polls once per
// frame for the answer: a plain message, a selection or a confirmation whose
// first answer a callback may refuse. Built on a layout-animation window.
// A window that could not open (no free slot) answers as closed: it is
// ready at once (nothing to wait for), never open, and a selection or
// confirmation asked through it is answered with the cancel answer (3), as
// is one whose window has no layout. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"

class CWindowMsg {
public:
    CWindowMsg() = default;
    virtual ~CWindowMsg();

    void Open();
    // Its layout is loaded, or it could not open (nothing to wait for).
    bool IsReady() const;
    // It holds its window (false once closed, and when it could not open).
    bool IsOpen() const;
    // Nothing shows its messages: it could not open, or its window has no
    // layout. A message's pages are then never printed.
    bool IsUnseen() const;
    void Close();
    void SetAutoClose(int on);
    void StartMsg(int group, int number, int wait);
    void StartSel(int group, int number, int wait, int kind);
    void StartConfirm(int group, int number, int wait, int kind);
    void SetFlags(int a, int b, int c);
    void SetItem(int layout, int id);
    void SetAlphaItemById(int layout, int id);
    void SetAlphaItemByName(int layout, const char* name);
    void SetAlphaItem(B2D_ITEM* source);
    void SetAlpha(int value);
    int GetAlpha() const;
    // Once a frame: the answer so far (0 none, 1 first choice, 2 second,
    // 3 cursor position 3, 4 confirmation refused by the callback).
    int Main();

    int32_t slot = -1;
    int32_t callback_result = 0;
    int32_t mode = 0;  // 0 idle, 1 answered or plain, 2 selection, 3 confirmation
    int32_t result = 0;
    int (*callback)(CWindowMsg*) = nullptr;
    int32_t auto_close = 0;
    int32_t refused = 0;  // Open found no free window slot

private:
    void Start(int group, int number, int wait, int selection);
    void Unshown(int answer);
    void Drop();
};
