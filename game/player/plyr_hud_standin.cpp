#include "game/player/plyr_hud_standin.h"

#define WEAK __attribute__((weak))

namespace PlyrHudStandin {

WEAK State& Get() {
    static State state;
    return state;
}

}  // namespace PlyrHudStandin

WEAK float PlyrGaugeGetRate(PLYR_GAUGE* gauge) { return gauge ? gauge->rate : 0.0f; }
WEAK int PlyrFlashAble() { return PlyrHudStandin::Get().flash_able; }
WEAK int PlyrCamAble() { return PlyrHudStandin::Get().cam_able; }
WEAK int PlyrGetFlashNum() { return PlyrHudStandin::Get().flash_num; }

WEAK int CandleControl::GetGrade() { return grade; }

WEAK CandleControl* GetCandleControl() {
    static CandleControl candle{};
    return &candle;
}
