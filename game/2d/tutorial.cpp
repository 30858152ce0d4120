/*
 * Maps a message's picture key and page to a picture number and drives the player that shows it.
 * CTutorial::Update follows the key each frame, Set and SetPage choose the page, and Show passes
 * the number on through `pic->request`. Reset returns to the idle state, where key and page are
 * -1.
 */
#include "game/2d/tutorial.h"

#include "game/2d/layout_hook.h"
#include "game/2d/menu_draw_tex.h"
#include "game/system/sys_wrk.h"

const MSG_PIC_TBL msg_pic_tbl[] = {
    {81, 5240, 2}, {82, 5242, 3}, {83, 5245, 2}, {84, 5247, 2}, {85, 5249, 2}, {-1, 0, 0},
};

namespace {

// Equals the sum of the counts in msg_pic_tbl (2 + 3 + 2 + 2 + 2), so a picture added there
// changes it too.
constexpr int kLanguageStride = 11;

const MSG_PIC_TBL* FindSet(int key) {
    if (key < 0) return nullptr;
    for (const MSG_PIC_TBL* row = msg_pic_tbl; row->key != -1; ++row)
        if (row->key == key) return row;
    return nullptr;
}

}  // namespace

int MsgPicHasKey(int key) { return FindSet(key) ? 1 : 0; }

int MsgPicGetPicNo(int key, int page) {
    const MSG_PIC_TBL* row = FindSet(key);
    if (!row) return -1;
    if (page < 0 || page >= row->count) page = 0;
    // Key 82, page 1, language 2 gives 5242 + 1 + 22 = 5265.
    return row->first + page + GetSysWrk()->GetLanguage() * kLanguageStride;
}

CTutorial::CTutorial() : active(0), key(-1), page(-1), pic(new MENU_PIC(0)) {}

CTutorial::~CTutorial() {
    // Reset works through `pic`, so it must come before the delete.
    Reset();
    delete pic;
}

int CTutorial::IsActive() const { return active && key != -1 && page != -1 ? 1 : 0; }

void CTutorial::Open() {
    pic->w = 510;
    pic->h = 307;
    pic->auto_run = 1;
    pic->fixed_alpha = 1;
    pic->slot[0]->fix_tex0 = 1;
    pic->slot[1]->fix_tex0 = 1;
}

void CTutorial::Set(int new_key) {
    key = new_key;
    page = 0;
    if (!active) {
        Open();
        active = 1;
    }
    Show();
}

void CTutorial::SetPage(int new_page) {
    if (!IsActive()) return;
    const MSG_PIC_TBL* row = FindSet(key);
    if (new_page < 0 || !row || new_page >= row->count) new_page = 0;
    page = new_page;
    Show();
}

int CTutorial::Update(int new_key) {
    if (MsgPicHasKey(new_key)) {
        // An unchanged key is left alone; setting it again would return to page 0 every frame.
        if (new_key != key) Set(new_key);
    } else if (active || key != -1) {
        Reset();
    }
    return IsActive() ? pic->Step() : active;
}

void CTutorial::Draw(int x, int y, float alpha) {
    if (IsActive()) MenuPicDrawAt(pic, x, y, alpha);
}

void CTutorial::Reset() {
    page = -1;
    active = 0;
    key = -1;
    pic->slot[0]->Release();
    pic->slot[1]->Release();
    pic->counter = -1;
    pic->request = -1;
    // `cur` picks the slot, and both slots have been released by now.
    pic->slot[pic->cur]->Load(-2);
}

void CTutorial::End() { Reset(); }

void CTutorial::Show() { pic->request = MsgPicGetPicNo(key, page); }
