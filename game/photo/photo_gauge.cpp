#include "game/photo/photo_gauge.h"

#include <algorithm>

#include "game/system/sys_wrk.h"

void EneGaugeInit(ENE_GAUGE* gauge) {
    *gauge = ENE_GAUGE{};
    gauge->max = 100.0f;
    gauge->scale = 1.0f;
    gauge->hold_time = GetPALMode() ? 175 : 210;
}

void EneGaugeWork(ENE_GAUGE* gauge) {
    if (gauge->hold > 0) {
        --gauge->hold;
        return;
    }
    gauge->value = std::max(gauge->value - gauge->drop, 0.0f);
}

float EneGaugeGetRate(const ENE_GAUGE* gauge) {
    return gauge->max != 0.0f ? gauge->value / gauge->max * 100.0f : 0.0f;
}
