// Feeds arbitrary bytes to the event tools as the record area of their copy
// of the event script file, whose seven tables point into those bytes (an
// entry falls outside the records where the byte it is spread from is 0xfe,
// and programs are given to one event in eight).
// The catalogue is built over it, then the condition texts, program texts,
// verdicts and inherited places of events sampled by the input are made.
// Nothing may be read outside the copy, and no walk may run away.
//
// The target compiles the event tools' records, catalogue and texts with the
// game's event tables (the event units as in event_script_fuzz);
// event_script_edges.cpp supplies the modules around the events and
// event_catalogue_edges.cpp the warp engine's questions (no game runs).
// Seeds: fuzz/corpus/event_catalogue_fuzz/. Run with -max_len=65536.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "port/debug/vantor_events_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace VantorEvents;
    if (size == 0) return 0;
    const size_t area = kPakSize - kRecordStart;
    const size_t n = size < area ? size : area;
    ResetCatalogue();
    std::vector<uint8_t>& copy = g_pak;
    copy.assign(kPakSize, 0xFF);
    std::memcpy(copy.data() + kRecordStart, data, n);
    for (int kind = 0; kind < 7; ++kind) {
        std::memcpy(copy.data() + 4 * kind, &kTableOffsets[kind], 4);
        for (int e = 0; e < kEventCount; ++e) {
            const size_t spread = (size_t(kind) * kEventCount + size_t(e)) * 37;
            // Programs for one event in eight: long programs everywhere
            // would spend the time on copies of the same commands.
            const bool program = kind == 1 || kind == 2 || kind == 4;
            const bool absent = data[spread % n] == 0xFE || (program && (e + kind) % 8 != 0);
            const uint32_t entry = absent ? 0u : uint32_t(kRecordStart + spread % n);
            std::memcpy(copy.data() + kTableOffsets[kind] + 4 * e, &entry, 4);
        }
    }
    Build();
    g_catalogue_valid = true;
    for (size_t i = 0; i + 1 < size && i < 64; i += 2) {
        const int e = (data[i] | data[i + 1] << 8) % kEventCount;
        DescribeConditions(e, 0);
        DescribeConditions(e, 3);
        DescribePrograms(e, false);
        DescribePrograms(e, true);
        JudgeConditions(e, 0);
        InheritedPlace(e);
        PathBelowChapter(e);
    }
    ResetCatalogue();
    return 0;
}
