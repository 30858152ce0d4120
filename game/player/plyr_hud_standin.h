// Stand-in for what the HUD reads of the dream-world candle, which is not
// built yet. It keeps the name and signature of the real class and does the
// least its callers need, with its state in the record itself for tests to
// fill, until the unit that owns it replaces this file (both together fail
// the link).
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

