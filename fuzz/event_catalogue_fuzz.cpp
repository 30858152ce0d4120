// Feeds arbitrary bytes to the event tools as the record area of their copy
// of the event script file, whose seven tables point into those bytes (an
// entry falls outside the records where the byte it is spread from is 0xfe).
// The bytes are laid out in pieces of 512, each followed by four bytes 0xFF,
// which end any record (condition, program or sub-event list) that reaches
// them; one event in eight (every eighth id) has its records there, the
// others none. So the records read for an input add up to a few times its
// size: records of every event, each running to the end of the bytes, would
// parse the same bytes again and again, more the longer the input.
// The catalogue is built over it, then the condition texts, program texts,
// verdicts and inherited places of events sampled by the input (among those
// with records) are made.
// Nothing may be read outside the copy, and no walk may run away.
//
// The target compiles the event tools' records, catalogue and texts with the
// game's event tables (the event units as in event_script_fuzz);
// event_script_edges.cpp supplies the modules around the events and
// event_catalogue_edges.cpp the warp engine's questions (no game runs).
// Seeds: fuzz/corpus/event_catalogue_fuzz/. Run with -max_len=65536.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "port/debug/vantor_events_internal.h"

namespace {

// Events with records: every eighth id.
constexpr int kRecordEvery = 8;
// The input's pieces in the record area, each followed by a stop.
constexpr size_t kPiece = 512;
constexpr size_t kStop = 4;
constexpr int kWithRecords = (VantorEvents::kEventCount + kRecordEvery - 1) / kRecordEvery;
// Events whose texts, verdicts and places are made, named by the input's
// first bytes: the texts of long programs cost as much as the build.
constexpr size_t kSamples = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace VantorEvents;
    if (size == 0) return 0;
    const size_t area = (kPakSize - kRecordStart) / (kPiece + kStop) * kPiece;
    const size_t n = size < area ? size : area;
    ResetCatalogue();
    std::vector<uint8_t>& copy = g_pak;
    copy.assign(kPakSize, 0xFF);
    auto place = [](size_t at) { return kRecordStart + at / kPiece * (kPiece + kStop) + at % kPiece; };
    for (size_t at = 0; at < n; at += kPiece) std::memcpy(copy.data() + place(at), data + at, std::min(kPiece, n - at));
    for (int kind = 0; kind < 7; ++kind) {
        std::memcpy(copy.data() + 4 * kind, &kTableOffsets[kind], 4);
        for (int e = 0; e < kEventCount; ++e) {
            const size_t spread = (size_t(kind) * kEventCount + size_t(e)) * 37;
            const bool absent = data[spread % n] == 0xFE || e % kRecordEvery != 0;
            const uint32_t entry = absent ? 0u : uint32_t(place(spread % n));
            std::memcpy(copy.data() + kTableOffsets[kind] + 4 * e, &entry, 4);
        }
    }
    Build();
    g_catalogue_valid = true;
    for (size_t i = 0; i + 1 < size && i < 2 * kSamples; i += 2) {
        const int e = (data[i] | data[i + 1] << 8) % kWithRecords * kRecordEvery;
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
