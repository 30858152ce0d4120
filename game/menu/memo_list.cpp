// The memo lists of the file menu and the requests that open it.
#include "game/common/lock_tbl.h"
#include "game/ingame/ingame.h"
#include "game/menu/memo.h"
#include "game/menu/menu_gate.h"
#include "game/outgame/finder.h"
#include "game/photo/finder_view.h"
#include "game/system/heap.h"

MEMO_MENU_REQ memo_menu_req = {-1, MEMO_MENU_LIST, 0};

namespace {

constexpr int kMemoMenuLock = 18;
constexpr int16_t kFileMenuPhase = 62;
constexpr int16_t kMemoPagePhase = 86;

bool Listed(int memo, int category, int all) {
    return memo_dat[memo].category == category && (all || memo_wrk[memo].status != 0);
}

}  // namespace

MEMO_LIST::MEMO_LIST(int cat, int all_memos) : category(int16_t(cat)), all(all_memos), count(0), memos(nullptr) {
    Fill(1);
}

MEMO_LIST::~MEMO_LIST() { Free(); }

void MEMO_LIST::Free() {
    if (memos) heapCtrlFree(GetSystemHeapWrkP(), memos);
    memos = nullptr;
    count = 0;
}

int MEMO_LIST::Fill(int store) {
    int n = 0;
    for (int memo = 0; memo < MEMO_NUM; ++memo)
        if (Listed(memo, category, all)) ++n;
    if (!store) return n;
    Free();
    if (n == 0) return 0;
    memos = static_cast<int16_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), n * int(sizeof(int16_t))));
    if (memos == nullptr) return 0;
    for (int memo = 0; memo < MEMO_NUM; ++memo)
        if (Listed(memo, category, all)) memos[count++] = int16_t(memo);
    return count;
}

int MEMO_LIST::HasNew() const {
    for (int i = 0; i < count; ++i)
        if (MemoGetStatus(memos[i]) == 1) return 1;
    return 0;
}

int MEMO_LIST::HasOpen() const {
    for (int i = 0; i < count; ++i)
        if (MemoGetStatus(memos[i]) != 0) return 1;
    return 0;
}

int MEMO_LIST::IndexOf(int memo) const {
    for (int i = 0; i < count; ++i)
        if (memos[i] == memo) return i;
    return -1;
}

void MemoMenuReqInit() { memo_menu_req = {-1, MEMO_MENU_LIST, 0}; }
int MemoMenuReqGetMemo() { return memo_menu_req.memo; }
int MemoMenuReqGetMode() { return memo_menu_req.mode; }
int MemoMenuReqGetLink() { return memo_menu_req.link; }
int MemoMenuReqIsSet() { return memo_menu_req.memo != -1; }
int MemoMenuReqIsRowSelect() { return MemoMenuReqIsSet() && memo_menu_req.mode == MEMO_MENU_ROW; }

int MemoMenuIsEnable(int force) {
    if (!force && (IsLockTblOn(kMemoMenuLock) || !IsMenuEnable())) return 0;
    if (memo_flg[0] == 0 || !PlyrIsFinderModeOff()) return 0;
    return GetFinderStateWrk()->GetClearTotal() > 0 || MemoGetOpenPageNum() > 0 ? 1 : 0;
}

int MemoMenuReq(int memo, int row_select, int link, int force) {
    if (!MemoMenuIsEnable(force)) return 0;
    if (MemoGetStatus(memo) != 0) memo_menu_req = {int16_t(memo), row_select ? MEMO_MENU_ROW : MEMO_MENU_LIST, link};
    else memo_menu_req = {-1, MEMO_MENU_LIST, link};
    GPhaseCtrlRequest(kFileMenuPhase, link);
    return 1;
}

int MemoDetailReq(int memo, int link) {
    if (!MemoMenuIsEnable(0) || MemoGetStatus(memo) == 0) return 0;
    memo_menu_req = {int16_t(memo), MEMO_MENU_DETAIL, link};
    GPhaseCtrlRequest(kMemoPagePhase, link);
    return 1;
}
