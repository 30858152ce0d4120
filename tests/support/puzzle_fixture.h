// The puzzles under the screen harness: phase 9 stands without its play
// handlers so that a puzzle can be entered from it, and the messages a
// puzzle asks of phase 12 are answered by the test: phase 12 runs without
// its window and requests the phase the answer leads to.
#pragma once

#include "game/ingame/phase12.h"
#include "game/menu/puzzle.h"
#include "game/system/gphase.h"
#include "support/screen_harness.h"

#include <gtest/gtest.h>

namespace TestPuzzles {

class Puzzle : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        saved_ini_ = ini_func[9];
        saved_pre_ = pre_func[9];
        saved_one_ = one_func[9];
        saved_after_ = after_func[9];
        saved_end_ = end_func[9];
        ini_func[9] = nullptr;
        pre_func[9] = nullptr;
        one_func[9] = nullptr;
        after_func[9] = nullptr;
        end_func[9] = nullptr;
        saved_ini12_ = ini_func[12];
        saved_one12_ = one_func[12];
        saved_end12_ = end_func[12];
        ini_func[12] = nullptr;
        one_func[12] = AnswerOne;
        end_func[12] = AnswerEnd;
        answer_ = -1;
        PuzzleClearInfoReset();
    }
    void TearDown() override {
        Harness::TearDown();
        ini_func[9] = saved_ini_;
        pre_func[9] = saved_pre_;
        one_func[9] = saved_one_;
        after_func[9] = saved_after_;
        end_func[9] = saved_end_;
        ini_func[12] = saved_ini12_;
        one_func[12] = saved_one12_;
        end_func[12] = saved_end12_;
    }
    // Phase 49 requested from phase 9 for the puzzle; the frames until the
    // puzzle's own phase (or 71) is requested.
    static int Start(int type, int idx) {
        if (!Enter(9)) return -1;
        PuzzleSet(type, idx);
        GetGPhaseCtrl()->SetNext(49, 0);
        GetGPhaseCtrl()->Change();
        return 0;
    }
    // The message phase 12 was asked for: {group, number}.
    static bool Asked(int group, int number) {
        const PHASE12_PARAM* p = Phase12GetParam();
        return Leaf() == 12 || GetGPhaseCtrl()->target == 12
                   ? p->group == group && p->number == number
                   : false;
    }
    // Answers the message phase with the phase of the answer (the callback
    // hears `result`) and steps until that phase, or `until`, runs.
    static bool Answer(int phase, int result = 1, int until = -1) {
        if (Leaf() != 12 && StepUntil(12) < 0) return false;
        answer_ = phase;
        result_ = result;
        return StepUntil(until < 0 ? phase : until, 200) >= 0;
    }

private:
    // Phase 12 without its window: it waits for the test's answer.
    static inline int answer_ = -1;
    static inline int result_ = 1;
    static int AnswerOne() {
        if (answer_ < 0) return 0;
        GetGPhaseCtrl()->SetNext(int16_t(answer_), 0);
        answer_ = -1;
        return 1;
    }
    static int AnswerEnd() {
        const PHASE12_PARAM* p = Phase12GetParam();
        if (p->callback != nullptr) p->callback(result_);
        return 1;
    }
    GPHASE_INI_FUNC saved_ini12_ = nullptr;
    GPHASE_ONE_FUNC saved_one12_ = nullptr;
    GPHASE_END_FUNC saved_end12_ = nullptr;
    GPHASE_INI_FUNC saved_ini_ = nullptr;
    GPHASE_PRE_FUNC saved_pre_ = nullptr;
    GPHASE_ONE_FUNC saved_one_ = nullptr;
    GPHASE_AFTER_FUNC saved_after_ = nullptr;
    GPHASE_END_FUNC saved_end_ = nullptr;
};

}  // namespace TestPuzzles
