// The fires' flame quad, texture coordinates and flicker tables. The
// flicker tables are kept as their key rows; the rows between two keys run
// linearly from one to the other.
#include <array>

#include "game/effect/effect_fire.h"

// The origin lies near the quad's lower edge, so a height factor stretches the flame upwards from
// its foot: at 10 it reaches about 19.4 units up and 1.4 down. The corner order has to match
// CandleFlameST, whose small t values belong to the tip.
const float CandlePolyDat[4][4] = {{0.9656430f, -0.1364670f, 0.0f, 1.0f},
                                   {0.9656430f, 1.9368179f, 0.0f, 1.0f},
                                   {-0.9656430f, -0.1364670f, 0.0f, 1.0f},
                                   {-0.9656430f, 1.9368179f, 0.0f, 1.0f}};
const float CandleFlameST[4][2] = {
    {0.9930969f, 0.9930969f}, {0.9930969f, 0.0069030f}, {0.0069030f, 0.9930969f}, {0.0069030f, 0.0069030f}};
const float CandleFreaST[4][2] = {{0.002982f, 0.997018f}, {0.002982f, 0.002982f}, {0.997018f, 0.997018f},
                                  {0.997018f, 0.002982f}};

namespace {

struct FlameKey {
    int row;
    float w, h;
};

// Rows of (width, height) from key rows, the first at row 0 and the last at
// the table's end.
template <int Rows, int Keys>
constexpr std::array<std::array<float, 2>, Rows> FlameTable(const FlameKey (&keys)[Keys]) {
    // Both ends of each stretch are written, so an inner key row is computed twice with the same
    // result. Row 8 of the recovery table lies halfway between keys 6 and 10 and becomes about
    // 0.374 wide and 0.662 high. Key rows must rise strictly: two equal rows would divide by zero,
    // which a constexpr table refuses to compile. Rows past the last key would silently stay 0.
    std::array<std::array<float, 2>, Rows> out{};
    for (int k = 0; k + 1 < Keys; ++k) {
        const FlameKey a = keys[k], b = keys[k + 1];
        for (int row = a.row; row <= b.row; ++row) {
            const float t = static_cast<float>(row - a.row) / static_cast<float>(b.row - a.row);
            out[row] = {a.w + (b.w - a.w) * t, a.h + (b.h - a.h) * t};
        }
    }
    return out;
}

// The first and last rows are nearly equal, so the wrap from row 149 to row 0 does not show.
constexpr FlameKey kSteadyKeys[] = {{0, 0.9999f, 1.0001f},  {15, 1.0f, 1.121f},     {27, 0.9994f, 0.9276f},
                                    {69, 1.0046f, 1.2680f}, {94, 0.8990f, 0.9595f}, {110, 0.8799f, 1.1969f},
                                    {149, 1.0f, 1.0007f}};
// Shrinks to almost nothing by row 4, then grows back. The last row equals the steady table's last
// row, so the change to FIRE_STEADY is not visible.
constexpr FlameKey kRecoverKeys[] = {{0, 0.5426f, 0.6504f},  {1, 0.4808f, 0.5616f},  {2, 0.3419f, 0.3633f},
                                     {3, 0.1957f, 0.1579f},  {4, 0.1122f, 0.0478f},  {5, 0.1427f, 0.2845f},
                                     {6, 0.2518f, 0.6653f},  {10, 0.4971f, 0.6592f}, {19, 0.3649f, 0.3714f},
                                     {39, 0.8110f, 1.2713f}, {50, 0.9242f, 1.0061f}, {74, 1.0f, 1.0007f}};

constexpr auto CandleFlameScaleData = FlameTable<CANDLE_SCALE_ROWS>(kSteadyKeys);
constexpr auto CandleFlameScaleData2 = FlameTable<CANDLE_SCALE2_ROWS>(kRecoverKeys);

// Clamping makes any index valid: 80 in the recovery table reads row 74. The reference points into
// a static table and stays good.
const std::array<float, 2>& FlameRow(int table, int index) {
    const int rows = table == 0 ? CANDLE_SCALE_ROWS : CANDLE_SCALE2_ROWS;
    if (index < 0) index = 0;
    if (index >= rows) index = rows - 1;
    return table == 0 ? CandleFlameScaleData[index] : CandleFlameScaleData2[index];
}

}  // namespace

float CandleFlameScaleWGet(int table, int index) { return FlameRow(table, index)[0]; }
float CandleFlameScaleHGet(int table, int index) { return FlameRow(table, index)[1]; }
