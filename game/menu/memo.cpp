// Memo state, flags and stage reading.
#include "game/menu/memo.h"

#include <cstring>

#include "game/2d/message.h"

MEMO_WRK memo_wrk[MEMO_NUM];
int32_t memo_flg[2];

static_assert(sizeof memo_wrk == 66);

namespace {

constexpr int kStageMax = 127;

void Reset() {
    std::memset(memo_wrk, 0, sizeof memo_wrk);
    memo_flg[0] = memo_flg[1] = 0;
}

}  // namespace

bool MemoIsValid(int memo) { return memo >= 0 && memo < MEMO_NUM; }

void MemoWrkInit() { Reset(); }
void MemoWrkClear() { Reset(); }
void MemoWrkEnd() {}
void MemoWrkInitSub() {}
void MemoWrkEndSub() {}
void MemoDummy() {}

int MemoSetStatus(int memo, int status) {
    if (!MemoIsValid(memo) || status < 0 || status > 2) return 0;
    memo_wrk[memo].status = int8_t(status);
    return 1;
}

int MemoGetStatus(int memo) { return MemoIsValid(memo) ? memo_wrk[memo].status : 0; }

int MemoGetStage(int memo) {
    if (!MemoIsValid(memo)) return 0;
    const int stage = memo_wrk[memo].stage;
    return stage >= 0 && stage < memo_dat[memo].page_num ? stage : 0;
}

int MemoOpen(int memo) {
    if (!MemoIsValid(memo) || memo_wrk[memo].status != 0) return 0;
    if (memo_wrk[memo].stage > 0 || memo_dat[memo].page_num == 0) return 1;
    memo_wrk[memo] = {1, 0};
    MemoNoticeReq(memo);
    return 1;
}

int MemoSetPage(int memo, int stage, int notify) {
    if (!MemoIsValid(memo)) return 0;
    const int current = memo_wrk[memo].stage < 0 ? 0 : memo_wrk[memo].stage;
    if (stage < current || stage >= memo_dat[memo].page_num) return 0;
    memo_wrk[memo] = {1, int8_t(stage)};
    if (notify) MemoNoticeReq(memo);
    return 1;
}

int MemoNextPage(int memo) {
    if (!MemoIsValid(memo) || memo_wrk[memo].stage == kStageMax) return 0;
    return MemoSetPage(memo, memo_wrk[memo].stage + 1, 1);
}

int MemoSetRead(int memo) {
    if (!MemoIsValid(memo) || memo_wrk[memo].status == 0) return 0;
    memo_wrk[memo].status = 2;
    return 1;
}

int MemoSetNotFound(int memo) {
    if (!MemoIsValid(memo) || memo_wrk[memo].status == 0) return 0;
    memo_wrk[memo].status = 0;
    return 1;
}

int MemoGetOpenPageNum() {
    int n = 0;
    for (int memo = 0; memo < MEMO_NUM; ++memo)
        if (memo_wrk[memo].status != 0) n += MemoGetStage(memo) + 1;
    return n;
}

int MemoGetAllPageNum() { return MEMO_PAGE_NUM; }

const MEMO_PAGE* MemoGetPage(int memo, int stage) {
    if (!MemoIsValid(memo) || stage < 0 || stage >= memo_dat[memo].page_num) return nullptr;
    return &memo_page[memo_dat[memo].page + stage];
}

int MemoGetTitleMsg(int memo) {
    const MEMO_PAGE* page = MemoGetPage(memo, MemoGetStage(memo));
    if (page == nullptr || page->title < 0 || page->title >= MEMO_TITLE_NUM) return -1;
    return memo_title_msg[page->title];
}

int MemoGetPageBreakNum(int memo, int stage) {
    const MEMO_PAGE* page = MemoGetPage(memo, stage);
    return page ? MsgGetPageBreakNum(MEMO_TEXT_GROUP, page->text) : 0;
}

int MemoWrkSaveGet(void** out) {
    *out = memo_wrk;
    return sizeof memo_wrk;
}

int MemoFlgSaveGet(void** out) {
    *out = memo_flg;
    return sizeof memo_flg;
}
