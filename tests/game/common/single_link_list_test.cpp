/*
 * Exercises a singly linked list whose cells carry a body of fixed length, following head, tail
 * and count through additions and removals down to empty and back. Null lists, foreign cells and a
 * zero body length are refused by return value.
 */
#include "game/common/single_link_list.h"

#include <gtest/gtest.h>

#include "support/system_heap.h"

#include <cstring>

namespace {

int Body(SLL_CELL* c) {
    int v;
    std::memcpy(&v, SingleLinkListCellBodyPtr(c), sizeof(v));
    return v;
}

TEST(SingleLinkList, AddRemoveAndTail) {
    TestSystemHeapEnsure();  // cells live on the system heap
    EXPECT_EQ(SingleLinkListAlloc(0), nullptr);
    SINGLE_LINK_LIST* list = SingleLinkListAlloc(sizeof(int));
    ASSERT_NE(list, nullptr);
    SLL_CELL* cells[3];
    // Each body is a copy: the cells keep 0, 1 and 2 although all were added from the same loop
    // variable.
    for (int i = 0; i < 3; ++i) cells[i] = SingleLinkListAddEnd(list, &i);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(Body(list->head), 0);
    EXPECT_EQ(Body(list->tail), 2);
    // The body starts 16 bytes into the cell, after its link.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(SingleLinkListCellBodyPtr(cells[1])) - reinterpret_cast<uint8_t*>(cells[1]), 16);

    // Removing the tail makes its predecessor the tail.
    EXPECT_EQ(SingleLinkListRemove(list, cells[2]), 1);
    EXPECT_EQ(list->tail, cells[1]);
    EXPECT_EQ(cells[1]->next, nullptr);
    SLL_CELL stranger{};
    EXPECT_EQ(SingleLinkListRemove(list, &stranger), 0);
    EXPECT_EQ(SingleLinkListRemoveBegin(list), 1);
    EXPECT_EQ(list->head, cells[1]);
    EXPECT_EQ(SingleLinkListRemove(list, cells[1]), 1);
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->tail, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(SingleLinkListRemoveBegin(list), 0);
    EXPECT_EQ(SingleLinkListRemove(nullptr, cells[0]), 0);
    EXPECT_EQ(SingleLinkListAddEnd(nullptr, &list), nullptr);

    const int v = 5;
    SingleLinkListAddEnd(list, &v);
    SingleLinkListAddEnd(list, &v);
    SingleLinkListAllCellFree(list);
    EXPECT_EQ(list->head, nullptr);
    // Freeing the cells keeps the list and its body length, so it can be filled again;
    // SingleLinkListFree then ends the list itself.
    EXPECT_EQ(list->len, sizeof(int));
    SingleLinkListAddEnd(list, &v);
    SingleLinkListFree(list);
}

}  // namespace
