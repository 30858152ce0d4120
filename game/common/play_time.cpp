/*
 * Advances and compares play times, and turns frame counts and the console's BCD clock into plain
 * integers. Fields are ordered from most to least significant, so both comparisons stop at the
 * first field that differs. CdClockReadInt reads the clock and hands it to CdClockBcdToInt, whose
 * six integers are in the order CdClockIntMax expects.
 */
#include "game/common/play_time.h"

#include "game/system/sys_wrk.h"

namespace {

bool IsPlayTimeMax(const PLAY_TIME* t) { return t->hour == 99 && t->minute == 59 && t->second == 59; }

int Bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

}  // namespace

void PlayTimeAdd(PLAY_TIME* t, int frames) {
    if (IsPlayTimeMax(t)) return;
    // Carries run upwards from the frames: frame 20 plus 45 is 65, which adds 2 seconds and leaves
    // frame 5.
    const int f = t->frame + frames;
    t->second += f / 30;
    t->frame = f % 30;
    t->minute += t->second / 60;
    t->second %= 60;
    t->hour += t->minute / 60;
    t->minute %= 60;
    // The frame field keeps its remainder here; IsPlayTimeMax ignores it, so the next call returns
    // early.
    if (t->hour > 99) {
        t->hour = 99;
        t->minute = 59;
        t->second = 59;
    }
}

const PLAY_TIME* PlayTimeMax(const PLAY_TIME* a, const PLAY_TIME* b) {
    const int32_t fa[4] = {a->hour, a->minute, a->second, a->frame};
    const int32_t fb[4] = {b->hour, b->minute, b->second, b->frame};
    for (int i = 0; i < 4; ++i) {
        if (fa[i] > fb[i]) return a;
        if (fa[i] < fb[i]) return b;
    }
    return nullptr;
}

void PlayTimeToHms(int out[3], uint32_t frames) {
    // This rate follows the video mode, while PlayTimeAdd counts 30 frames a second in either
    // mode.
    const uint32_t rate = GetPALMode() ? 25u : 30u;
    out[0] = static_cast<int>(frames / (rate * 3600u));
    out[1] = static_cast<int>(frames / (rate * 60u) % 60u);
    out[2] = static_cast<int>(frames / rate % 60u);
}

void CdClockBcdToInt(int out[6], const sceCdCLOCK* c) {
    out[0] = Bcd(c->year);
    out[1] = Bcd(c->month);
    out[2] = Bcd(c->day);
    out[3] = Bcd(c->hour);
    out[4] = Bcd(c->minute);
    out[5] = Bcd(c->second);
}

void CdClockReadInt(int out[6]) {
    sceCdCLOCK c{};
    sceCdReadClock(&c);
    CdClockBcdToInt(out, &c);
}

const int* CdClockIntMax(const int a[6], const int b[6]) {
    for (int i = 0; i < 6; ++i) {
        if (a[i] > b[i]) return a;
        if (a[i] < b[i]) return b;
    }
    return nullptr;
}
