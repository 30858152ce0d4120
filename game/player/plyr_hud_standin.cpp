/*
 * Serves one shared candle record, burnt out from grade 4 up.
 */
#include "game/player/plyr_hud_standin.h"

int CandleControl::GetGrade() { return grade; }
int CandleControl::IsOut() { return grade >= 4; }

CandleControl* GetCandleControl() {
    static CandleControl candle{};
    return &candle;
}
