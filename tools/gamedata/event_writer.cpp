/*
 * Assembles event data files in memory, with every number stored low byte first. Script files hold
 * seven offset tables followed by the streams and lists they point to, while record files are a
 * 32-byte header and equal-sized records. Both rest on Put, which patches bytes already there, and
 * script data is added with Append, whose returned offset goes into a table.
 */
#include "tools/gamedata/event_writer.h"

#include <cstring>

namespace TestData {

namespace {

constexpr int kEventNum = 1781;

// The range at to at + bytes must already exist, as nothing is resized here.
void Put(EventBytes& b, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

size_t Append(EventBytes& file, const EventBytes& bytes) {
    const size_t at = file.size();
    file.insert(file.end(), bytes.begin(), bytes.end());
    return at;
}

}  // namespace

EventBytes EventScriptFile(const std::map<int, EventStreams>& events) {
    EventBytes file(28, 0);
    std::vector<size_t> tables(7);
    // Each table takes 4 * 1781 = 7124 bytes, so the first starts at 28 and the second at 7152.
    for (int kind = 0; kind < 7; ++kind) {
        tables[kind] = file.size();
        Put(file, 4 * kind, tables[kind], 4);
        file.resize(file.size() + 4 * kEventNum, 0);
    }
    // Events without data all point to these two shared terminators, so no table entry is left at
    // zero.
    const size_t empty_stream = Append(file, {0xFF});
    const size_t empty_list = Append(file, {0xFF, 0xFF, 0xFF, 0xFF});
    for (int e = 0; e < kEventNum; ++e) {
        Put(file, tables[5] + 4 * e, empty_list, 4);
        Put(file, tables[6] + 4 * e, empty_list, 4);
        for (int kind = 0; kind < 5; ++kind) Put(file, tables[kind] + 4 * e, empty_stream, 4);
    }
    // Keys must be from 0 to kEventNum - 1, or the offsets would land outside their table.
    for (const auto& [e, s] : events) {
        const EventBytes* streams[5] = {&s.open, &s.init, &s.exec, &s.close, &s.end};
        for (int kind = 0; kind < 5; ++kind) {
            EventBytes bytes = *streams[kind];
            bytes.push_back(0xFF);
            Put(file, tables[kind] + 4 * e, Append(file, bytes), 4);
        }
        const std::vector<uint32_t>* lists[2] = {&s.parents, &s.subs};
        for (int n = 0; n < 2; ++n) {
            // One extra word is filled with 0xFF and never overwritten, which ends the list: two
            // entries make 12 bytes.
            EventBytes bytes(4 * (lists[n]->size() + 1), 0xFF);
            for (size_t i = 0; i < lists[n]->size(); ++i) Put(bytes, 4 * i, (*lists[n])[i], 4);
            Put(file, tables[5 + n] + 4 * e, Append(file, bytes), 4);
        }
    }
    return file;
}

// There must be no more bytes than length; the rest of the record stays zero.
EventBytes EventRecord(std::initializer_list<int> bytes, size_t length) {
    EventBytes r(length, 0);
    size_t i = 0;
    for (int b : bytes) r[i++] = uint8_t(b);
    return r;
}

void EventPut16(EventBytes& record, size_t at, int value) { Put(record, at, uint64_t(value), 2); }
void EventPut32(EventBytes& record, size_t at, int64_t value) { Put(record, at, uint64_t(value), 4); }

EventBytes EventJoin(std::initializer_list<EventBytes> records) {
    EventBytes out;
    for (const EventBytes& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

// Shorter records are padded with zeros and longer ones cut to record_size, so record i starts at
// 32 + i * record_size.
EventBytes EcbFile(int record_size, const std::vector<EventBytes>& records) {
    EventBytes file(32 + records.size() * size_t(record_size), 0);
    Put(file, 8, records.size(), 4);
    Put(file, 12, uint64_t(record_size), 4);
    Put(file, 20, file.size(), 4);
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t b = 0; b < records[i].size() && b < size_t(record_size); ++b)
            file[32 + i * size_t(record_size) + b] = records[i][b];
    return file;
}

EventBytes LadderFile(const std::vector<int16_t>& numbers, int record_size) {
    std::vector<EventBytes> records;
    // Negative numbers keep their two's complement form: -2 becomes FE FF.
    for (int16_t n : numbers) records.push_back({uint8_t(n & 0xFF), uint8_t((n >> 8) & 0xFF)});
    return EcbFile(record_size, records);
}

}  // namespace TestData
