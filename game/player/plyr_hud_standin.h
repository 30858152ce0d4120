// Stand-ins for what the HUD reads of the player and companions, which are
// not built yet: what the character in play may use, its flash count,
// and the dream-world candle. Each keeps the name and
// signature of the real call and does the least its callers need, and its
// state sits in PlyrHudStandin for tests to fill, until the units that own
// them replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/player/plyr_gauge.h"



// The dream-world candle.
class CandleControl {
public:
    int GetGrade();  // 0-4, 4 burnt out
    int IsOut();     // 1 when burnt out
    void Init();
    void LoadRestore();
    void Term();
    void Main();
    void Draw();
    int DataLoad();  // 1 once its graphics are loaded
    uint8_t enabled;  // the candle is present
    uint8_t lit;
    uint8_t mono;     // monochrome mode
    int32_t grade;
};
// Made on first use.
CandleControl* GetCandleControl();

