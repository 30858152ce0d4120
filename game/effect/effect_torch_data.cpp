// The torch tables, one row per torch type 0-8.
//   TorchType: 0 particle life; 1, 2 new particles a frame max, min; 3 spread
//   x100; 4-9 x, y, z speed x1000 + 1000 (max, min each); 10 scale x100;
//   11, 12 start and end size x100; 13, 14 start and end alpha; 15-17
//   colour; 18-22 blend selectors A, B, C, D and fixed alpha; 23 root glow
//   size x1000; 24-26 its colour; 27 its alpha; 28 the share of the life
//   (percent) through which a particle follows its torch.
//   TorchBurstType: 0, 1 peak and second spread x100; 2, 3 peak and second
//   size x100; 4-6 key frames; 7, 8 interval max, min (0, 0: never).
//   TorchSparkType: 0, 1 life max, min; 2, 3 count max, min; 4-9 x, y, z
//   speed x100 + 1000 (max, min each); 10, 11 y acceleration x1000 + 1000;
//   12 damping x1000; 13, 14 start and end size x100; 15, 16 start and end
//   alpha; 17-19 colour.
#include <initializer_list>
#include <utility>

#include "game/effect/effect_torch.h"

namespace {

constexpr TORCH2_PARAMETER kTorchRow0 = {{50, 6,   1,  140, 1031, 974, 889, 868, 1011, 981, 124, 107, 0, 25, 0,
                                          181, 89, 67, 0,   2,    0,   1,   0,   140,  50,  50,  50,  89, 80}};

constexpr TORCH2_PARAMETER Row(std::initializer_list<std::pair<int, int>> changes) {
    TORCH2_PARAMETER row = kTorchRow0;
    for (const auto& [field, value] : changes) row.v[field] = value;
    return row;
}

}  // namespace

const TORCH2_PARAMETER TorchType[TORCH_TYPES] = {
    kTorchRow0,
    Row({{11, 358}, {13, 31}, {15, 55}, {16, 29}, {17, 21}}),
    Row({{3, 171}, {10, 84}, {11, 358}}),
    Row({{0, 1000}, {1, 3}, {2, 0}, {3, 96}, {6, 989}, {7, 701}, {10, 97}, {11, 121}, {12, 1000}, {13, 38},
         {15, 21}, {16, 21}, {17, 21}, {19, 1}}),
    Row({{10, 100}, {11, 358}, {13, 30}, {15, 55}, {16, 29}, {17, 21}}),
    Row({{10, 202}, {11, 358}, {15, 57}, {16, 63}, {17, 66}}),
    Row({{10, 284}, {11, 358}}),
    Row({{0, 51}, {1, 7}, {3, 219}, {10, 280}, {11, 496}, {12, 18}, {13, 18}, {15, 68}, {16, 72}, {17, 139},
         {23, 303}, {24, 75}, {25, 77}, {26, 191}, {27, 68}}),
    Row({{10, 284}, {11, 358}}),
};

const TORCH2_BURST_PARAMETER TorchBurstType[TORCH_TYPES] = {
    {{419, 149, 183, 130, 3, 33, 50, 300, 150}}, {{419, 149, 666, 246, 3, 33, 50, 0, 0}},
    {{419, 149, 666, 246, 3, 33, 50, 0, 0}},     {{419, 149, 666, 246, 3, 33, 50, 0, 0}},
    {{419, 149, 666, 246, 3, 33, 50, 300, 150}}, {{419, 149, 666, 246, 3, 33, 50, 141, 74}},
    {{419, 149, 666, 246, 3, 33, 50, 300, 150}}, {{419, 149, 666, 246, 3, 33, 50, 300, 150}},
    {{419, 149, 666, 246, 3, 33, 50, 300, 150}},
};

namespace {
constexpr TORCH2_SPARK_PARAMETER kSparkRed = {
    {87, 3, 18, 13, 1051, 951, 1056, 897, 1053, 950, 1000, 981, 848, 23, 0, 127, 0, 185, 76, 66}};
constexpr TORCH2_SPARK_PARAMETER kSparkDim = {
    {87, 3, 18, 13, 1051, 951, 1004, 897, 1053, 950, 1000, 981, 848, 48, 0, 100, 0, 75, 35, 21}};
constexpr TORCH2_SPARK_PARAMETER kSparkBlue = {
    {87, 3, 18, 13, 1051, 951, 1056, 897, 1053, 950, 1000, 981, 848, 23, 0, 127, 0, 51, 55, 78}};
}  // namespace

const TORCH2_SPARK_PARAMETER TorchSparkType[TORCH_TYPES] = {kSparkRed, kSparkDim, kSparkDim,  kSparkDim, kSparkDim,
                                                            kSparkBlue, kSparkRed, kSparkRed, kSparkRed};

const TORCH2_PARAMETER* EffOthTorch2ParameterPtrGet(int type) {
    return &TorchType[type >= 0 && type < TORCH_TYPES ? type : 0];
}
const TORCH2_BURST_PARAMETER* EffOthTorch2BurstParameterPtrGet(int type) {
    return &TorchBurstType[type >= 0 && type < TORCH_TYPES ? type : 0];
}
const TORCH2_SPARK_PARAMETER* EffOthTorch2SparkParameterPtrGet(int type) {
    return &TorchSparkType[type >= 0 && type < TORCH_TYPES ? type : 0];
}
