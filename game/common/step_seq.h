// Runs one of up to 16 step functions per frame. A step returns 0 to stay,
// 1 to go on (to a pending jump or the next step), 2 to finish, 3 to end for
// good, 4 to report a true result while staying.
#pragma once

#include <cstdint>

struct STEP_SEQ;
typedef int (*step_fn)(STEP_SEQ* seq);

struct STEP_SEQ {
    static constexpr int kMaxSteps = 16;

    step_fn steps[kMaxSteps] = {};
    void* owner = nullptr;
    int32_t count = 0;
    int32_t index = 0;
    int32_t jump = -1;
    int32_t done = 0;

    // Appends a null-terminated list; at most 16 steps in all.
    void Add(const step_fn* list);
    void Jump(step_fn f);
    int Run();
    step_fn GetFunc() const;
    void Clear();
};
