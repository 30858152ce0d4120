// Memos: the readable texts the story hands over, 33 memos in four
// categories with 97 stages in all; their state and flags (two blocks of the
// game's save), the memo tables, the new-memo notices, the memo lists of the
// file menu and the requests that open it. Memo numbers come from event data
// and saves: every function here refuses a memo outside 0..32, and a saved
// stage outside the memo's stages reads as stage 0. Game thread only.
#pragma once

#include <cstdint>

#include "game/common/single_link_list.h"

constexpr int MEMO_NUM = 33;
constexpr int MEMO_PAGE_NUM = 97;
constexpr int MEMO_TITLE_NUM = 56;
constexpr int MEMO_CATEGORY_NUM = 4;
constexpr int MEMO_TEXT_GROUP = 87;
constexpr int MEMO_TITLE_GROUP = 88;

struct MEMO_WRK {
    int8_t status;  // 0 not found, 1 new, 2 read
    int8_t stage;   // the highest stage opened
};
extern MEMO_WRK memo_wrk[MEMO_NUM];
// [0] memos enabled, [1] the file menu's first visit done.
extern int32_t memo_flg[2];

// {memo, category, first stage row, number of stages}
struct MEMO_DAT {
    int16_t memo;
    int16_t category;
    int16_t page;
    int16_t page_num;
};
extern const MEMO_DAT memo_dat[MEMO_NUM];
// {title, text message of group 87, picture (shown in 1872..1971)}
struct MEMO_PAGE {
    int16_t title;
    int16_t text;
    int16_t pic;
};
extern const MEMO_PAGE memo_page[MEMO_PAGE_NUM];
// Title number to its message of group 88.
extern const int16_t memo_title_msg[MEMO_TITLE_NUM];

bool MemoIsValid(int memo);

void MemoWrkInit();   // every status and stage 0, both flags 0
void MemoWrkClear();  // the same, for a new game
void MemoWrkEnd();
void MemoWrkInitSub();
void MemoWrkEndSub();
void MemoDummy();

int MemoSetStatus(int memo, int status);
int MemoGetStatus(int memo);  // 0 outside 0..32
// The memo's stage as read: 0 when the stored one lies outside its stages.
int MemoGetStage(int memo);
int MemoOpen(int memo);
int MemoSetPage(int memo, int stage, int notify);
int MemoNextPage(int memo);
int MemoSetRead(int memo);
int MemoSetNotFound(int memo);
int MemoGetOpenPageNum();
int MemoGetAllPageNum();
// The stage row of memo, stage, or null outside the memo's stages.
const MEMO_PAGE* MemoGetPage(int memo, int stage);
// The title message (group 88) of the memo's current stage; -1 for a bad memo.
int MemoGetTitleMsg(int memo);
int MemoGetPageBreakNum(int memo, int stage);

int MemoWrkSaveGet(void** out);  // 66 bytes
int MemoFlgSaveGet(void** out);  // 8 bytes

// --- Notices -------------------------------------------------------------------

struct MEMO_NOTICE_CELL {
    int16_t memo;
    int16_t frames;  // frames left
    int32_t sound;   // the sound is still to play
};
static_assert(sizeof(MEMO_NOTICE_CELL) == 8);

class MEMO_NOTICE {
public:
    MEMO_NOTICE();
    ~MEMO_NOTICE();
    MEMO_NOTICE(const MEMO_NOTICE&) = delete;
    MEMO_NOTICE& operator=(const MEMO_NOTICE&) = delete;

    MEMO_NOTICE_CELL* GetHead();
    void AllFree();
    // Appends a notice of 70 frames (65 in PAL mode); the memo flags are not
    // read. 1 when added.
    int Add(int memo);
    int Remove(int memo);  // the first cell of the memo; 1 when found
    void RemoveHead();
    void Step();
    void DispHead(int with_title);
    void DispCell(const MEMO_NOTICE_CELL* cell, int with_title);
    int GetHeadMemo();  // the front memo while it has frames left, else -1

private:
    SINGLE_LINK_LIST* list;
};

// The notice's alpha with `frames` left: fading in over its first 10 frames,
// out over its last 30.
int MemoNoticeAlpha(int frames);

void MemoNoticeCreate();
void MemoNoticeDelete();
MEMO_NOTICE* MemoNoticeGet();  // the global queue, null outside play
int MemoNoticeReq(int memo);
void MemoNoticeClear();
void MemoNoticeMain();
void MemoNoticeDraw();
int MemoNoticeGetMemo();
int MemoNoticeGetLast();
void MemoNoticeSetLast(int memo);
int MemoNoticeMenuCheck();
int MemoNoticeMenuOpen(MEMO_NOTICE* queue, int link, int button);

// --- Lists and file-menu requests ----------------------------------------------

struct MEMO_LIST {
    int16_t category;
    int32_t all;
    int16_t count;
    int16_t* memos;  // system heap, null when the count is 0

    MEMO_LIST(int category, int all);
    ~MEMO_LIST();
    MEMO_LIST(const MEMO_LIST&) = delete;
    MEMO_LIST& operator=(const MEMO_LIST&) = delete;

    void Free();
    int HasNew() const;
    int HasOpen() const;
    int IndexOf(int memo) const;
    int Fill(int store);
};

enum : int32_t { MEMO_MENU_LIST = 0, MEMO_MENU_ROW = 2, MEMO_MENU_DETAIL = 3 };

struct MEMO_MENU_REQ {
    int16_t memo;  // -1 none
    int32_t mode;
    int32_t link;
};
extern MEMO_MENU_REQ memo_menu_req;

void MemoMenuReqInit();
int MemoMenuReqGetMemo();
int MemoMenuReqGetMode();
int MemoMenuReqGetLink();
int MemoMenuReqIsSet();
int MemoMenuReqIsRowSelect();
// Whether the file menu may open now.
int MemoMenuIsEnable(int force);
int MemoMenuReq(int memo, int row_select, int link, int force);
int MemoDetailReq(int memo, int link);
