// A phase's five handlers in the game's phase tables, taken out and put
// back as one record, for tests that let a phase run something else (or
// nothing) while they look at another.
#pragma once

#include "game/system/gphase.h"

namespace TestPhases {

struct Handlers {
    GPHASE_INI_FUNC ini = nullptr;
    GPHASE_PRE_FUNC pre = nullptr;
    GPHASE_ONE_FUNC one = nullptr;
    GPHASE_AFTER_FUNC after = nullptr;
    GPHASE_END_FUNC end = nullptr;
};

// Installs `with` as `phase`'s handlers and returns those it replaced.
inline Handlers Swap(int phase, const Handlers& with) {
    const Handlers old{ini_func[phase], pre_func[phase], one_func[phase], after_func[phase], end_func[phase]};
    ini_func[phase] = with.ini;
    pre_func[phase] = with.pre;
    one_func[phase] = with.one;
    after_func[phase] = with.after;
    end_func[phase] = with.end;
    return old;
}

}  // namespace TestPhases
