#include "game/player/plyr_hud_standin.h"

namespace PlyrHudStandin {

State& Get() {
    static State state;
    return state;
}

}  // namespace PlyrHudStandin

int PlyrFlashAble() { return PlyrHudStandin::Get().flash_able; }
int PlyrCamAble() { return PlyrHudStandin::Get().cam_able; }
int PlyrGetFlashNum() { return PlyrHudStandin::Get().flash_num; }

int CandleControl::GetGrade() { return grade; }
int CandleControl::IsOut() { return grade >= 4; }

CandleControl* GetCandleControl() {
    static CandleControl candle{};
    return &candle;
}
