// The ladder list: one file of 144-byte records, the first field of each the
// ladder number, loaded with the event data into a fixed place of console
// memory (at most 4096 bytes: a texture pack follows) and looked up by
// number. Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t LADDER_DATA_ADDRESS = 0xFCD000;
constexpr uint32_t LADDER_DATA_MAX = 0xFCE000 - LADDER_DATA_ADDRESS;
constexpr int LADDER_FILE = 2777;
constexpr int LADDER_REC_SIZE = 144;

class LadderList {
public:
    LadderList();
    // Requests the file into its place; a file too large for it is refused
    // with a log line.
    void Load();
    int IsLoadEnd();
    void Release();
    // Takes a file already in memory (the load does this for its own).
    void Set(const uint8_t* data, uint32_t size);
    // The last record of the ladder number; none without data, when the
    // records are not 144 bytes or do not all lie in the file, or when none
    // matches.
    const uint8_t* GetData(short number);

private:
    const uint8_t* data_;
    int32_t handle_;
    uint32_t size_;
};

LadderList* GetLadderList();
