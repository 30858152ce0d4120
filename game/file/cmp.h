// The game's compression container (a header, a block table and blocks that
// are either stored or packed with LZSS) and the LZSS coder itself.
//
// Containers and packed streams come from game files and saves, so every
// decoder here takes the size of what it reads and of what it may write, and
// refuses (with a negative CMP_ERR_ value) anything that would read or write
// outside them. Valid data decodes exactly as the console did.
#pragma once

#include <cstdint>

// Container header, little-endian, offsets from the container's first byte.
struct CMP_HEADER {
    int32_t decoded_size;  // of the whole file
    uint32_t reserved;
    int32_t block_size;    // decoded bytes per block
    int32_t block_count;
    int32_t data_offset;   // first packed block
    int32_t table_offset;  // block table: {u16 method, u16 packed size} per block
    uint32_t initialised;
};
static_assert(sizeof(CMP_HEADER) == 28);

enum {
    CMP_METHOD_LZSS = 1,  // every other method is stored as is

    CMP_ERR_ARGUMENT = -1,  // no container, source or destination
    CMP_ERR_HEADER = -2,    // header shorter than stored, or sizes and counts out of range
    CMP_ERR_TABLE = -3,     // block table outside the stored bytes
    CMP_ERR_RANGE = -4,     // a packed block outside the stored bytes
    CMP_ERR_CAPACITY = -5,  // the decoded data would not fit the destination
    CMP_ERR_STREAM = -6,    // an LZSS stream decodes past its block
};

// Sets the initialised flag when it is 0 (the container must hold 28 bytes).
void CMP_Init(void* container);

// Checks the header, the block table and every packed range against the
// stored size, and the decoded size against the destination's capacity.
// Returns the decoded size or a CMP_ERR_ value; reads nothing outside.
int CMP_Check(const void* container, uint32_t stored_size, uint32_t capacity);

// Sets the initialised flag (when the header is whole), then decodes every
// block into destination + i x block size, in block order, after CMP_Check.
// A block never writes past its block size nor past the capacity. Returns
// the header's decoded size, or a CMP_ERR_ value (then the destination may
// hold part of the data, but nothing outside it was written).
int CMP_Decode(void* container, uint32_t stored_size, void* destination, uint32_t capacity);

// Decodes block i from source (its packed bytes, source_size of them) into
// destination. Returns the bytes written or a CMP_ERR_ value.
int CMP_DecodeOne(void* container, uint32_t stored_size, int i, const void* source, uint32_t source_size,
                  void* destination, uint32_t capacity);

// Decodes one LZSS stream of packed_size bytes (4096-byte window of zeros,
// write position 4078). Returns the bytes written, or CMP_ERR_STREAM when the
// stream would write more than capacity bytes.
int SlideDecode(const void* source, void* destination, int packed_size, uint32_t capacity);

// Packs length bytes; returns the packed size (0 for length 0). destination
// must hold length + length / 8 + 1 bytes. Keeps its trees in static memory:
// one caller at a time.
int SlideEncode(const void* source, void* destination, int length);

// The decode-thread facility of compressed loads. Compressed files arrive
// decoded from the file-load service, so the thread is created but never
// started; the interface and its semaphores stay for the load queue.
struct CMP_EEIOP_JOB {
    int32_t type;  // 2: decode while loading
    void* work;
    void* destination;
    int32_t sector;
    int32_t size;  // stored size
};

int cmp_eeiopGetWrkSize(void);
void* cmp_eeiopInit(void* area);
CMP_EEIOP_JOB cmp_eeiopCreateDecodeThread(int stored_size, void* destination, int sector, int priority);
void cmp_eeiopWaitSema(void);
void cmp_eeiopCancel(void);
void cmp_eeiopChangePriority(int priority);
