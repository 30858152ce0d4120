/*
 * Counts free slots by creating objects until the kernel refuses, then deleting every one of them.
 */
#include "support/kernel_slots.h"

#include "ps2/eekernel.h"

#include <vector>

namespace TestKernel {

namespace {

void Idle(void*) {}

}  // namespace

int FreeSemaphores() {
    std::vector<int> ids;
    EeSemaParam param{};
    param.maxCount = 1;
    // Ids are held until creation fails; deleting inside the loop would free the slot again and
    // the loop would not end.
    for (int id; (id = Vantor_CreateSema(&param)) >= 0;) ids.push_back(id);
    for (int id : ids) Vantor_DeleteSema(id);
    return int(ids.size());
}

int FreeThreads() {
    std::vector<int> ids;
    EeThreadParam param{};
    param.func = Idle;
    param.initPriority = 1;
    for (int id; (id = Vantor_CreateThread(&param)) >= 0;) ids.push_back(id);
    for (int id : ids) Vantor_DeleteThread(id);
    return int(ids.size());
}

}  // namespace TestKernel
