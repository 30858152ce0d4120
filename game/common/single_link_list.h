// A singly linked list of fixed-size elements; headers and cells come from
// effect memory.
#pragma once

#include <cstdint>

struct SLL_CELL {
    SLL_CELL* next;
    uint8_t pad[16 - sizeof(SLL_CELL*)];
    // the element's bytes follow
};
static_assert(sizeof(SLL_CELL) == 16);

struct SINGLE_LINK_LIST {
    uint32_t len;  // element size in bytes
    int32_t count;
    SLL_CELL* head;
    SLL_CELL* tail;
};

SINGLE_LINK_LIST* SingleLinkListAlloc(uint32_t len);
void SingleLinkListInit(SINGLE_LINK_LIST* list, uint32_t len);
SLL_CELL* SingleLinkListAddEnd(SINGLE_LINK_LIST* list, const void* src);
int SingleLinkListRemoveBegin(SINGLE_LINK_LIST* list);
int SingleLinkListRemove(SINGLE_LINK_LIST* list, SLL_CELL* cell);
void SingleLinkListAllCellFree(SINGLE_LINK_LIST* list);
void SingleLinkListFree(SINGLE_LINK_LIST* list);
void* SingleLinkListCellBodyPtr(SLL_CELL* cell);
