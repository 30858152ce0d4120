/*
 * Keeps copies of fixed-size elements in cells linked from head to tail. Each cell is a 16-byte
 * header with the element's bytes straight after it, in one allocation. Adding appends at the
 * tail; removing unlinks the cell, lowers count and frees it, so pointers to that element's bytes
 * die with it. An empty list has both head and tail null.
 */
#include "game/common/single_link_list.h"

#include <cstring>

#include "game/effect/effect.h"

SINGLE_LINK_LIST* SingleLinkListAlloc(uint32_t len) {
    if (len == 0) return nullptr;
    auto* list = static_cast<SINGLE_LINK_LIST*>(EFFECT_MALLOC(sizeof(SINGLE_LINK_LIST)));
    // Init ignores null, so a failed allocation simply comes back as null.
    SingleLinkListInit(list, len);
    return list;
}

void SingleLinkListInit(SINGLE_LINK_LIST* list, uint32_t len) {
    if (list == nullptr) return;
    list->len = len;
    list->count = 0;
    list->head = nullptr;
    list->tail = nullptr;
}

SLL_CELL* SingleLinkListAddEnd(SINGLE_LINK_LIST* list, const void* src) {
    if (list == nullptr) return nullptr;
    // Summed in 64 bits because len can be near the 32-bit limit; the allocator is given an int,
    // hence the bound below.
    const uint64_t bytes = sizeof(SLL_CELL) + static_cast<uint64_t>(list->len);
    if (bytes > 0x7FFFFFFF) return nullptr;
    auto* cell = static_cast<SLL_CELL*>(EFFECT_MALLOC(static_cast<int>(bytes)));
    if (cell == nullptr) return nullptr;
    cell->next = nullptr;
    std::memcpy(SingleLinkListCellBodyPtr(cell), src, list->len);
    if (list->tail != nullptr) list->tail->next = cell;
    else list->head = cell;
    list->tail = cell;
    ++list->count;
    return cell;
}

int SingleLinkListRemoveBegin(SINGLE_LINK_LIST* list) {
    if (list == nullptr || list->head == nullptr) return 0;
    SLL_CELL* cell = list->head;
    list->head = cell->next;
    if (list->head == nullptr) list->tail = nullptr;
    --list->count;
    EFFECT_FREE(cell);
    return 1;
}

int SingleLinkListRemove(SINGLE_LINK_LIST* list, SLL_CELL* cell) {
    if (list == nullptr || list->head == nullptr) return 0;
    SLL_CELL* prev = nullptr;
    // Cells are matched by address and nothing is read through the argument, so a pointer that is
    // not in this list returns 0 with nothing changed.
    for (SLL_CELL* c = list->head; c != nullptr; prev = c, c = c->next) {
        if (c != cell) continue;
        if (prev != nullptr) prev->next = c->next;
        else list->head = c->next;
        if (list->tail == c) list->tail = prev;
        --list->count;
        EFFECT_FREE(c);
        return 1;
    }
    return 0;
}

void SingleLinkListAllCellFree(SINGLE_LINK_LIST* list) {
    if (list == nullptr) return;
    while (SingleLinkListRemoveBegin(list)) {
    }
    // len survives, so the emptied list can take new elements of the same size.
    SingleLinkListInit(list, list->len);
}

void SingleLinkListFree(SINGLE_LINK_LIST* list) {
    if (list == nullptr) return;
    SingleLinkListAllCellFree(list);
    EFFECT_FREE(list);
}

void* SingleLinkListCellBodyPtr(SLL_CELL* cell) { return reinterpret_cast<uint8_t*>(cell) + sizeof(SLL_CELL); }
