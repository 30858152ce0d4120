// Makes a phase look like the running one (the phase controller's leaf)
// while the scope lives, and puts back the leaf there was after it.
#pragma once

#include <cstdint>

#include "game/system/gphase.h"

namespace TestPhase {

class Running {
public:
    explicit Running(int phase) : saved_(GetGPhaseCtrl()->leaf) {
        node_.phase = int16_t(phase);
        GetGPhaseCtrl()->leaf = &node_;
    }
    ~Running() { GetGPhaseCtrl()->leaf = saved_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    GPHASE_NODE& Node() { return node_; }

private:
    GPHASE_NODE node_;
    GPHASE_NODE* saved_;
};

}  // namespace TestPhase
