/*
 * Shows queued rewards one after another and grants them. EvQueueAdd gives an entry its place in
 * the order table, EvQueueStart picks the first one that has a row, and repeated calls of
 * EvQueueMain take it through a message, an item picture, a document and a second message,
 * skipping the parts its row leaves at -1. StepReward then grants what the row names and moves on
 * to the next entry. In the order table -1 means not queued, -2 shown, and 0 or more the place in
 * line; EvQueueSaveGet hands out this table alone, without the current step.
 */
#include "game/ingame/ev_queue.h"

#include <cstring>

#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/message.h"
#include "game/2d/msg_view.h"
#include "game/ingame/item.h"
#include "game/ingame/map_area.h"
#include "game/menu/doc_flag.h"
#include "game/menu/memo.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"

EV_QUEUE_WRK ev_queue_wrk;

static_assert(sizeof(ev_queue_wrk.order) == 200);

namespace {

enum Step : int32_t {
    kStepMsg = 1,
    kStepMsgWait,
    kStepItemWait,
    kStepDoc,
    kStepDocWait,
    kStepMsg2,
    kStepMsg2Wait,
    kStepReward,
};

constexpr int kWinDoc = 1;
constexpr int kWinItem = 2;
constexpr int kWinMsg = 5;
constexpr int kStateOpen = 2;
constexpr int kStateClosed = 4;
constexpr int kMsgOnly = 2;
constexpr int kGroupDefault = 39;
constexpr uint32_t kItemSe = 0x1A9B0004;

bool QueueOk(int queue) { return queue >= 0 && queue < EV_QUEUE_NUM; }
bool EntryOk(int queue, int entry) { return QueueOk(queue) && entry >= 0 && entry < EV_QUEUE_ENTRY_NUM; }

const EV_QUEUE_ENT* RowOf(int queue, int entry) {
    for (const EV_QUEUE_ENT* r = ev_queue_tbl[queue]; r->entry != -1; ++r)
        if (r->entry == entry) return r;
    return nullptr;
}

// The next queued entry with a row becomes current; entries without one are
// marked shown and skipped.
void NextEntry() {
    EV_QUEUE_WRK& w = ev_queue_wrk;
    w.row = nullptr;
    for (;;) {
        w.entry = EvQueueGetNext(w.queue);
        if (w.entry == -1) return;
        w.row = RowOf(w.queue, w.entry);
        if (w.row) break;
        Vantor_LogPrintf("<<warning>> reward queue %d: entry %d has no row, skipped\n", w.queue, w.entry);
        // Without this mark EvQueueGetNext would return the same entry again and the loop would
        // not end.
        w.order[w.queue][w.entry] = -2;
    }
    w.step = kStepMsg;
}

bool Confirm() {
    Vantor_MenuMouseConfirm();
    return CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), -1, 0) != 0;
}

int Group(const EV_QUEUE_ENT* r) { return r->group < 0 ? kGroupDefault : r->group; }

int MsgOpen(int group, int number, int keep) {
    const int slot = LayoutAnimStart(kWinMsg, 0);
    Anim2dMsgSet(group, number);
    Anim2dMsgSetType(kMsgOnly);
    LayoutMsgSetKeepOpen(keep);
    return slot;
}

bool FreeOrClosed(int slot) {
    const int state = LayoutAnimGetState(slot);
    return state == 0 || state == kStateClosed;
}

// A message that no window could show (no slot, no layout) counts as read.
void StepMsgWait(EV_QUEUE_WRK& w) {
    const bool unseen = LayoutAnimIsUnseen(w.msg_window) != 0;
    if (!unseen && !Confirm()) return;
    const int breaks = Anim2dMsgGetPageBreakNum();
    // Each confirm turns one page until the last: with 3 breaks it turns pages 0 and 1, and on
    // page 2 the step goes on. An unseen message skips its pages.
    if (!unseen && breaks > 0 && MsgGetPage() < breaks - 1) {
        MsgPageNext();
        return;
    }
    if (w.row->pic == -1) {
        w.step = kStepDoc;
        return;
    }
    w.window = LayoutAnimStart(kWinItem, 0);
    ItemGetSetFlags(3);
    ItemGetSetPic(w.row->pic);
    SndSePlay(kItemSe, 100, 4096, 0, nullptr, 0);
    w.step = kStepItemWait;
}

void StepDoc(EV_QUEUE_WRK& w) {
    // An entry without a picture skips the item step, so the hold that MsgOpen set has to be
    // lifted here as well before waiting for the window to go.
    LayoutMsgSetKeepOpen(0);
    if (!FreeOrClosed(w.msg_window)) return;
    LayoutAnimClear(w.msg_window);
    w.msg_window = -1;
    if (w.row->doc == -1) {
        w.step = kStepMsg2;
        return;
    }
    w.window = LayoutAnimStart(kWinDoc, 0);
    MsgViewSetMsg(DocGetMsgType(w.row->doc, 0), DocGetMsgNo(w.row->doc));
    MsgViewSetMode(1);
    w.step = kStepDocWait;
}

void StepReward(EV_QUEUE_WRK& w) {
    const EV_QUEUE_ENT& r = *w.row;
    if (r.memo != -1)
        for (int16_t page : r.memo_page)
            if (page != -1) MemoSetPage(r.memo, page, 0);
    if (r.doc_flag != -1) DocFlagSet(r.doc_flag);
    if (r.item != -1) ItemGet(r.item, 1);
    if (r.side != -1) MapAreaSideSet(r.side);
    // Marked only after everything is granted, and before NextEntry, which would otherwise pick
    // this entry again. An order table copied earlier still has the entry queued.
    w.order[w.queue][w.entry] = -2;
    NextEntry();
}

}  // namespace

void EvQueueInit() {
    EV_QUEUE_WRK& w = ev_queue_wrk;
    w.queue = 0;
    w.entry = -1;
    w.window = -1;
    w.msg_window = -1;
    w.row = nullptr;
    w.step = 0;
    std::memset(w.order, -1, sizeof(w.order));
}

void EvQueueReset() { EvQueueInit(); }

void EvQueueEnd() {}

int EvQueueSaveGet(void** out) {
    *out = ev_queue_wrk.order;
    return int(sizeof(ev_queue_wrk.order));
}

// The new place is one above the highest in the queue, or 0 when nothing waits, since -1 and -2 do
// not beat the starting top. With places 0 and 1 taken, a shown entry added again goes from -2 to
// 2; an entry already waiting moves to the end.
void EvQueueAdd(int queue, int entry) {
    if (!EntryOk(queue, entry)) return;
    int top = -1;
    for (int8_t o : ev_queue_wrk.order[queue])
        if (o > top) top = o;
    ev_queue_wrk.order[queue][entry] = int8_t(top + 1);
}

int EvQueueGetOrder(int queue, int entry) { return EntryOk(queue, entry) ? ev_queue_wrk.order[queue][entry] : -1; }

// Takes the lowest place of 0 or more and leaves the table unchanged, so the same entry comes back
// until it is marked shown.
int EvQueueGetNext(int queue) {
    if (!QueueOk(queue)) return -1;
    int best = -1;
    for (int e = 0; e < EV_QUEUE_ENTRY_NUM; ++e) {
        const int o = ev_queue_wrk.order[queue][e];
        if (o >= 0 && (best == -1 || o < ev_queue_wrk.order[queue][best])) best = e;
    }
    return best;
}

// A queue or entry number out of range gives 1, the same as an entry that is not queued.
int EvQueueGetStatus(int queue, int entry) {
    const int o = EvQueueGetOrder(queue, entry);
    return o == -1 ? 1 : o == -2 ? 2 : 3;
}

// A queue number out of range leaves no current entry, so the next EvQueueMain returns -1.
void EvQueueStart(int queue) {
    EV_QUEUE_WRK& w = ev_queue_wrk;
    w.entry = -1;
    w.row = nullptr;
    if (!QueueOk(queue)) return;
    w.queue = queue;
    NextEntry();
}

// Handles one step in each call. The call that grants the last reward still returns 0; the -1 that
// tells the end comes with the call after it.
int EvQueueMain() {
    EV_QUEUE_WRK& w = ev_queue_wrk;
    if (w.entry == -1 || !w.row) return -1;
    switch (w.step) {
    case kStepMsg:
        w.msg_window = MsgOpen(Group(w.row), w.row->msg, 1);
        w.step = kStepMsgWait;
        break;
    case kStepMsgWait:
        StepMsgWait(w);
        break;
    case kStepItemWait:
        LayoutMsgSetKeepOpen(0);
        // The confirm is read only while the window is in the open state, so a press made before
        // that does not ask it to close.
        if (LayoutAnimGetState(w.window) == kStateOpen && Confirm()) ItemGetReqClose(1);
        if (LayoutAnimGetState(w.window) == kStateClosed) w.step = kStepDoc;
        break;
    case kStepDoc:
        StepDoc(w);
        break;
    case kStepDocWait:
        // Nothing here closes the document; the step only waits for its window to reach the closed
        // state.
        if (LayoutAnimGetState(w.window) == kStateClosed) w.step = kStepMsg2;
        break;
    case kStepMsg2:
        if (w.row->msg2 == -1) {
            w.step = kStepReward;
            break;
        }
        w.window = MsgOpen(Group(w.row), w.row->msg2, 0);
        w.step = kStepMsg2Wait;
        break;
    case kStepMsg2Wait:
        if (LayoutAnimGetState(w.window) != kStateClosed) break;
        LayoutAnimClear(w.window);
        w.window = -1;
        w.step = kStepReward;
        break;
    default:
        StepReward(w);
        break;
    }
    return 0;
}
