// Writers of the event script file and the ladder file: the event file's
// seven offset tables over 1781 events with each event's open conditions,
// init, execute and close scripts, end script, parent and sub-event list;
// and the ladder file's record container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

namespace TestData {

using EventBytes = std::vector<uint8_t>;

// One event's streams without their end byte (the writer adds 0xff) and its
// lists without their end marker (the writer adds 0xffffffff).
struct EventStreams {
    EventBytes open = {}, init = {}, exec = {}, close = {}, end = {};
    std::vector<uint32_t> parents = {}, subs = {};
};

// The event script file: events not given have empty streams and lists,
// which all share one end byte and one end marker.
EventBytes EventScriptFile(const std::map<int, EventStreams>& events);

// A record of `length` bytes: the given bytes, then zeros.
EventBytes EventRecord(std::initializer_list<int> bytes, size_t length);
// Little-endian values written into a record.
void EventPut16(EventBytes& record, size_t at, int value);
void EventPut32(EventBytes& record, size_t at, int64_t value);
// The records one after another.
EventBytes EventJoin(std::initializer_list<EventBytes> records);

// An ECB record container: the 32-byte head, then each record cut or padded
// with zeros to `record_size` bytes.
EventBytes EcbFile(int record_size, const std::vector<EventBytes>& records);

// The ladder file: an ECB container of records of `record_size` bytes whose
// first 16-bit field is the ladder number (the rest zero).
EventBytes LadderFile(const std::vector<int16_t>& numbers, int record_size = 144);

}  // namespace TestData
