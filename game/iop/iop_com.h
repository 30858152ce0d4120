// What the game side (EE) and the sound side (IOP) say to each other: the
// command ids of the per-frame command list, the payload of every command,
// the reply record the sound side fills after each list, and the payloads of
// the file-load and file-stream services. All values are little-endian and
// packed exactly as listed; the static_asserts hold the sizes.
#pragma once

#include <cstdint>

// Command ids of the per-frame list. Ids 2 and 19 have no handler.
enum IOP_COMMAND_ENUM : uint32_t {
    IC_END = 0,
    IC_START = 1,
    IC_CD_SEARCH = 3,
    IC_CD_MODE = 4,
    IC_SND_INIT = 5,
    IC_SND_EFFECT = 6,
    IC_VOICE_STOP = 7,
    IC_VOICE_LOOP = 8,
    IC_STREAM_CREATE = 9,
    IC_STREAM_RELEASE = 10,
    IC_STREAM_START = 11,
    IC_STREAM_PLAY = 12,
    IC_STREAM_STOP = 13,
    IC_STREAM_ABORT = 14,
    IC_STREAM_PAUSE = 15,
    IC_STREAM_RESTART = 16,
    IC_STREAM_VOL = 17,
    IC_STREAM_PITCH = 18,
    IC_BUF_PLAY = 20,
    IC_BUF_STOP = 21,
    IC_BUF_PAUSE = 22,
    IC_BUF_RESTART = 23,
    IC_BUF_VOL = 24,
    IC_BUF_PITCH = 25,
    IC_PCM_CREATE = 26,
    IC_PCM_INIT = 27,
    IC_PCM_START = 28,
    IC_PCM_PLAY = 29,
    IC_PCM_STOP = 30,
    IC_PCM_PAUSE = 31,
    IC_PCM_RESTART = 32,
    IC_PCM_VOL = 33,
    IC_COMMAND_COUNT = 34,
};

// Remote services of the sound side.
enum : int {
    IOP_RPC_COMMAND = 1,
    IOP_RPC_QUERY = 2,
    IOP_RPC_LOAD = 3,
    IOP_RPC_STREAM = 4,
};

// Queries of the query service.
enum : uint32_t {
    IQ_FILE_SIZE = 0,
    IQ_LOAD_CANCEL = 1,
    IQ_TRANS_CORE_GET = 2,
    IQ_TRANS_CORE_RELEASE = 3,
};

enum : int {
    IOP_COMMAND_LIST_BYTES = 512,
    IOP_COMMAND_PAYLOAD_MAX = 60,
    IOP_CORE_VOICES = 24,
    IOP_VOICES = 48,
    IOP_STREAMS = 2,
    IOP_PCM_STREAMS = 2,
};

#pragma pack(push, 1)

// 5: sound init.
struct IOP_SND_INIT {
    int16_t dig_attr;  // 0x800 for a DVD, else 0
    int16_t pad0;
    uint16_t mvol;
    uint16_t pad1;
    int32_t stop_block;  // sound-memory address of the 64-byte stop block
};

// The effect attributes as they travel (core, mode, depths, delay, feedback).
struct IOP_EFFECT_ATTR {
    uint32_t core;
    uint32_t mode;  // 0 off, 1-9 reverb types
    int16_t depth_l;
    int16_t depth_r;
    int32_t delay;
    int32_t feedback;
};

// 6: effect.
struct IOP_SND_EFFECT {
    int32_t core;
    uint32_t end_addr;  // last byte of the work area
    IOP_EFFECT_ATTR attr;
};

// 7: voice stop at the end of its pass.
struct IOP_VOICE_STOP {
    uint16_t voice;
    uint16_t core;
};

// 8: voice loop address.
struct IOP_VOICE_LOOP {
    int16_t core;
    int16_t voice;
    uint32_t addr;
};

// 11: disc stream start. Buffer and loop-area addresses are in sound memory.
struct IOP_STREAM_START {
    uint32_t sector;  // body start sector in the data image
    uint32_t size;    // body bytes
    uint32_t buf[2][2];  // [channel][A, B]
    int16_t channels;
    uint8_t reserved;
    uint8_t stream;
    uint32_t packet;  // bytes of one channel in one half buffer
    uint32_t loop_start;  // blocks per channel
    uint32_t loop_end;
    uint32_t loop_start_fraction;
    uint32_t loop_end_fraction;
    uint32_t loop_area[2];
    uint32_t start_offset;  // sectors
};

// 12: disc stream play.
struct IOP_STREAM_PLAY {
    uint32_t vol[2];  // volume pair per channel
    uint8_t flags[2][2];  // [channel][flags, pad]: bit 0 reverb, bit 5 loop, bit 6 core
    int16_t adsr1[2];
    uint16_t adsr2[2];
    uint8_t voice[2];
    int16_t pitch;
    int16_t irq_core;
    int16_t stream;
};

// 17: stream volume.
struct IOP_STREAM_VOL {
    uint32_t vol[2];
    int32_t stream;
};

// 18: stream pitch.
struct IOP_STREAM_PITCH {
    int16_t stream;
    int16_t pitch;
};

// 20: voice play; the first 20 bytes of a voice-player record.
struct IOP_BUF_PLAY {
    uint32_t vol;  // left in the low half, right in the high half
    uint32_t addr;
    int16_t pitch;
    int16_t adsr1;
    uint16_t adsr2;
    uint8_t flags;  // bit 0 reverb, bits 1-3 group, bit 4 3D, bit 5 loop, bit 6 core
    uint8_t pad;
    uint32_t voice;
};

// 21-23: voice stop, pause, restart.
struct IOP_BUF_VOICE {
    uint8_t voice;
    uint8_t core;
    uint16_t pad;
};

// 24: voice volume.
struct IOP_BUF_VOL {
    uint32_t vol;
    uint8_t voice;
    uint8_t core;
    uint16_t pad;
};

// 25: voice pitch.
struct IOP_BUF_PITCH {
    int16_t pitch;
    uint8_t voice;
    uint8_t core;
};

// 28: PCM stream start.
struct IOP_PCM_START {
    uint32_t sector;
    uint32_t size;
    int16_t reserved;
    int16_t stream;
    uint32_t unused;
};

// 29 and 33: PCM stream play and volume.
struct IOP_PCM_VOL {
    int16_t stream;
    uint16_t vol;
};

// The reply record, written after every list and read one frame later.
struct IOP_RET {
    uint32_t end_point[2];   // per core: bit v = voice v sits in the stop block
    uint32_t stream[2][2];   // disc streams: state, value
    uint32_t pcm[2][2];      // PCM streams: state, 0
    uint32_t lsax[IOP_VOICES];  // loop-start addresses, core 0 voices then core 1
    uint32_t nax[IOP_VOICES];   // current addresses, same order
};

// File-stream service payloads (64 bytes): function 0 starts, 1 reads.
struct IOP_STM_START {
    uint32_t slot_size;
    uint32_t slot_count;
    uint32_t sector;
    uint32_t size;
    uint8_t rest[48];
};

struct IOP_STM_READ {
    uint32_t bytes;
    uint32_t pad;
    uint64_t dest;  // EE address: a console address or a host pointer
    uint8_t rest[48];
};

// File-load service payload (64 bytes).
struct IOP_LOAD_ARG {
    uint32_t kind;  // 0 into EE memory, 1 into sound memory, 2 compressed into EE memory
    uint32_t pad0;
    uint64_t header_dest;  // EE destination of a compressed file's header
    uint64_t dest;         // destination address
    uint32_t slot_size;
    uint32_t slot_count;
    uint32_t sector;
    uint32_t size;
    uint8_t rest[24];
};

#pragma pack(pop)

static_assert(sizeof(IOP_SND_INIT) == 12);
static_assert(sizeof(IOP_SND_EFFECT) == 28);
static_assert(sizeof(IOP_VOICE_STOP) == 4);
static_assert(sizeof(IOP_VOICE_LOOP) == 8);
static_assert(sizeof(IOP_STREAM_START) == 60);
static_assert(sizeof(IOP_STREAM_PLAY) == 28);
static_assert(sizeof(IOP_STREAM_VOL) == 12);
static_assert(sizeof(IOP_STREAM_PITCH) == 4);
static_assert(sizeof(IOP_BUF_PLAY) == 20);
static_assert(sizeof(IOP_BUF_VOICE) == 4);
static_assert(sizeof(IOP_BUF_VOL) == 8);
static_assert(sizeof(IOP_BUF_PITCH) == 4);
static_assert(sizeof(IOP_PCM_START) == 16);
static_assert(sizeof(IOP_PCM_VOL) == 4);
static_assert(sizeof(IOP_RET) == 424);
static_assert(sizeof(IOP_STM_START) == 64);
static_assert(sizeof(IOP_STM_READ) == 64);
static_assert(sizeof(IOP_LOAD_ARG) == 64);

// Payload bytes of each command id (ids without a handler count as 0).
int IopCommandPayloadSize(uint32_t id);

enum : int {
    IOP_STREAM_RING_SLOTS = 64,
    IOP_STREAM_RING_MAX = 1 << 20,
    IOP_SECTOR_BYTES = 2048,
};

// Why the sound side cannot play a disc stream of this shape, or null: it
// plays 1 or 2 channels, packets of whole 16-byte blocks, slots (one packet
// per channel) of whole sectors and a ring of 64 slots within 1 MiB.
constexpr const char* IopStreamShapeRefusal(int channels, uint32_t packet) {
    if (channels != 1 && channels != 2) return "channel count";
    if (packet == 0 || packet % 16 != 0 || packet * uint32_t(channels) % IOP_SECTOR_BYTES != 0) return "packet size";
    if (uint64_t(packet) * uint32_t(channels) * IOP_STREAM_RING_SLOTS > uint64_t(IOP_STREAM_RING_MAX))
        return "ring size";
    return nullptr;
}
