// The program's regional tables. Only the rows known so far are here; a
// lookup that finds no row refuses, so a save that needs a missing row is
// refused rather than converted wrongly. Generated tables in the same row
// formats replace these arrays whole.
#include "vantor/vantor_save_tables.h"

namespace VantorSave {

namespace {

// European event, program table, 0, European cursor, regional cursor,
// European wait, regional wait.
const CursorMap kUsCursors[] = {
    {0, 1, 0, 0, 0, 0, 0},
    {37, 2, 0, 108, 108, 37, 45},
    {96, 2, 0, 308, 316, 90, 90},
};
const CursorMap kJpCursors[] = {
    {3, 2, 0, 168, 172, 0, 0},
};

// European event, kind, condition, cursor.
#define VANTOR_SHARED_CONDITIONS \
    {0, 3, 37, 0}, {1, 3, 37, 0}, {2, 0, 23, 0}, {3, 0, 64, 0}, {4, 0, 23, 0}, {4, 0, 23, 28}
#define VANTOR_EUROPEAN_GROUPS                                                                                      \
    {87, 0, 37, 0}, {87, 3, 37, 0}, {352, 3, 5, 0}, {352, 3, 13, 8}, {398, 3, 5, 0}, {398, 3, 13, 8}, {404, 3, 5, 0}, \
        {404, 3, 13, 8}, {1245, 0, 26, 0}, {1624, 3, 15, 0}, {1624, 3, 5, 8}
const ConditionRow kEuConditions[] = {VANTOR_SHARED_CONDITIONS, VANTOR_EUROPEAN_GROUPS};
const ConditionRow kUsConditions[] = {VANTOR_SHARED_CONDITIONS, VANTOR_EUROPEAN_GROUPS};
const ConditionRow kJpConditions[] = {
    VANTOR_SHARED_CONDITIONS, {352, 3, 5, 0}, {398, 3, 13, 0}, {404, 3, 5, 0}, {1245, 0, 23, 0}, {1624, 3, 15, 0},
};
#undef VANTOR_SHARED_CONDITIONS
#undef VANTOR_EUROPEAN_GROUPS

const NpcSpan kNpcSpans[] = {
    {8, 8, 3},       {11, 11, 2},     {13, 13, 3},     {16, 16, 3},     {19, 19, 3},     {22, 22, 3},
    {25, 25, 3},     {28, 28, 3},     {31, 31, 3},     {34, 34, 3},     {37, 37, 3},     {40, 40, 3},
    {43, 43, 3},     {46, 46, 3},     {49, 49, 3},     {52, 52, 3},     {55, 55, 3},     {58, 58, 1},
    {59, 59, 3},     {62, 62, 3},     {65, 65, 1},     {66, 66, 1},     {67, 67, 3},     {70, 70, 3},
    {73, 73, 3},     {76, 76, 3},     {79, 79, 3},     {82, 82, 3},     {85, 85, 3},     {88, 88, 3},
    {91, 91, 1},     {98, 92, 3},     {101, 95, 1},    {102, 96, 3},    {105, 99, 3},    {108, 102, 3},
    {111, 105, 3},   {114, 108, 3},   {117, 111, 3},   {120, 114, 3},   {123, 117, 3},   {126, 120, 3},
    {129, 123, 3},   {132, 126, 3},   {135, 129, 3},   {138, 132, 3},   {141, 135, 3},   {144, 138, 3},
    {147, 141, 3},   {150, 144, 2},   {152, 146, 3},   {155, 149, 3},   {158, 152, 3},   {161, 155, 3},
    {164, 158, 3},   {167, 161, 3},   {170, 164, 3},   {173, 167, 3},
};
static_assert(sizeof kNpcSpans / sizeof kNpcSpans[0] == 58);

// European, US, Japanese file number.
const FileRow kFiles[] = {
    {{0, 0, 0}},    {{1, 1, 1}},    {{2, 2, 2}},    {{3, 3, 3}},    {{4, 4, 4}},    {{5, 5, 5}},
    {{6, 6, 6}},    {{7, 7, 7}},    {{8, 8, 8}},    {{9, 9, 9}},    {{10, 10, 10}}, {{11, 11, 11}},
    {{12, 12, 12}}, {{13, 13, 13}}, {{14, 14, 14}}, {{15, 15, 15}}, {{16, 16, 16}}, {{17, 17, 17}},
    {{18, 18, 18}}, {{19, 19, 19}}, {{20, 20, 20}}, {{21, 21, 21}}, {{22, 22, 22}}, {{23, 23, 23}},
    {{24, 24, 24}}, {{25, 25, 25}}, {{26, 26, 26}}, {{27, 27, 27}}, {{28, 28, 28}}, {{29, 29, 29}},
    {{30, 30, 30}}, {{37, 31, 31}}, {{38, 32, 32}}, {{7723, 7540, 7323}},
};

const int kTimedMissions[] = {3, 5, 10, 15, 20, 26, 27, 37, 40, 41, 45};

const RegionTables kBuiltInTables = {
    {{}, kUsCursors, kJpCursors},
    {kEuConditions, kUsConditions, kJpConditions},
    kNpcSpans,
    kFiles,
    kTimedMissions,
    {0x0032F4A0, 0x0032CF20, 0x00326AB0},
};

}  // namespace

const RegionTables& BuiltInTables() { return kBuiltInTables; }

}  // namespace VantorSave
