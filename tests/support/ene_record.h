// Synthetic ghost data records for tests: 168-byte (kinds 0, 1) or 96-byte
// (kind 2) records filled field by field, and a table of them that the ghost
// code reads as its kind's table while the table object lives.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace TestEne {

class Record {
public:
    explicit Record(uint8_t kind);
    template <typename T>
    Record& Set(int offset, T value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint8_t Kind() const { return kind_; }

private:
    uint8_t kind_;
    std::vector<uint8_t> bytes_;
};

// Records 0..n-1 of a kind; ids without a record given are the default
// record of the kind (model 0, no voice, no bank, no route, no links).
class Table {
public:
    Table(uint8_t kind, int count);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    Record& operator[](int id);
    // Installs the rows; called again after records change.
    void Install();

private:
    uint8_t kind_;
    std::vector<Record> records_;
    std::vector<uint8_t> rows_;
};

}  // namespace TestEne
