// The research reward queues: four queues of findings with fixed entry
// tables. Entries are queued in the order earned and shown later in that
// order: a message, optionally an item picture, a document and a second
// message, then the rewards (memo pages, a document, an item, a world side).
// Only the orders are saved. Queue numbers outside 0..3 and entries outside
// 0..49 are ignored; an entry without a table row is skipped and marked
// shown, with a log line. Game thread only.
#pragma once

#include <cstdint>

constexpr int EV_QUEUE_NUM = 4;
constexpr int EV_QUEUE_ENTRY_NUM = 50;

// One row of an entry table; -1 for none.
struct EV_QUEUE_ENT {
    int16_t entry;  // -1 ends the table
    int16_t group;
    int16_t msg;
    int16_t pic;
    int16_t doc;
    int16_t msg2;
    int16_t memo;
    int16_t memo_page[3];
    int16_t doc_flag;
    int16_t item;
    int16_t side;
};
static_assert(sizeof(EV_QUEUE_ENT) == 26);
extern const EV_QUEUE_ENT* const ev_queue_tbl[EV_QUEUE_NUM];

struct EV_QUEUE_WRK {
    int32_t queue;
    int32_t entry;  // -1 none left
    int32_t window;
    int32_t msg_window;
    const EV_QUEUE_ENT* row;
    int32_t step;
    int8_t order[EV_QUEUE_NUM][EV_QUEUE_ENTRY_NUM];  // -1 not queued, -2 shown
};
extern EV_QUEUE_WRK ev_queue_wrk;

void EvQueueInit();
void EvQueueReset();
void EvQueueEnd();
int EvQueueSaveGet(void** out);  // 200 bytes
void EvQueueAdd(int queue, int entry);
int EvQueueGetOrder(int queue, int entry);
int EvQueueGetNext(int queue);
// 1 not queued, 2 shown, 3 queued.
int EvQueueGetStatus(int queue, int entry);
void EvQueueStart(int queue);
// -1 when the queue is finished, else 0 after one step.
int EvQueueMain();
