/*
 * Carries an audio stream from a ring in main memory to a second ring in IOP memory, which the
 * sound library plays in a loop. Incoming bytes first fill the header, then the ring;
 * audioDecSendToIOP moves them on in units of 1024 bytes. The state goes from header to preset to
 * running, and pausing or resetting leaves running again. Core and volume are file-wide, so the
 * last audioDecCreate sets them for every decoder.
 */
#include "game/mpeg/audiodec.h"

#include "ps2/libsd.h"
#include "ps2/sifrpc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kUnit = 1024;
constexpr uint32_t kSilenceAddress = 0x4000;
constexpr int kSetParam = 0x8010;
constexpr int kVoiceTrans = 0x80D0;
constexpr int kBlockTrans = 0x80E0;
constexpr int kBlockTransStatus = 0x8100;

int s_core = 0;
int s_volume = 100;

uint8_t* IopPointer(uint32_t address) { return reinterpret_cast<uint8_t*>(uintptr_t(address)); }

// One transfer into IOP memory, waited for.
void TransferToIop(const uint8_t* source, uint32_t destination, int size) {
    if (size <= 0) return;
    SifDmaDescriptor d{};
    d.src = const_cast<uint8_t*>(source);
    d.dest = IopPointer(destination);
    d.size = size;
    const uint32_t id = sceSifSetDma(&d, 1);
    // sceSifDmaStat is negative once the transfer is over; waiting here lets the caller reuse the
    // source at once.
    while (sceSifDmaStat(id) >= 0) {
    }
}

void SetBlockVolume(int value) {
    sceSdRemote(1, kSetParam, uint32_t(SD_P_BVOLL | s_core), uint32_t(value));
    sceSdRemote(1, kSetParam, uint32_t(SD_P_BVOLR | s_core), uint32_t(value));
}

void PlaySilence(const AudioDec* dec) {
    sceSdRemote(1, kVoiceTrans, uint32_t(s_core), 0u, dec->iop_zero, kSilenceAddress, uint32_t(dec->iop_zero_size));
}

uint32_t PlayOffset(const AudioDec* dec, uint32_t address) { return (address - dec->iop_buff) & 0xFFFFFF; }

}  // namespace

int audioDecCreate(AudioDec* dec, uint8_t* ring, int ring_size, uint32_t iop_ring, int iop_size, uint8_t* zero,
                   uint32_t iop_zero, int zero_size, int volume_percent, int core) {
    std::memset(dec, 0, sizeof *dec);
    s_core = core;
    s_volume = volume_percent;
    dec->state = AUDIO_DEC_HEADER;
    dec->data = ring;
    dec->size = ring_size;
    dec->iop_buff = iop_ring;
    dec->iop_size = iop_size;
    dec->iop_zero = iop_zero;
    dec->iop_zero_size = zero_size;
    if (zero && zero_size > 0) {
        std::memset(zero, 0, size_t(zero_size));
        TransferToIop(zero, iop_zero, zero_size);
    }
    PlaySilence(dec);
    return 1;
}

void audioDecBeginPut(AudioDec* dec, uint8_t** area1, int* size1, uint8_t** area2, int* size2) {
    if (dec->state == AUDIO_DEC_HEADER) {
        *area1 = dec->header + dec->header_count;
        *size1 = int(sizeof dec->header) - dec->header_count;
        *area2 = dec->data;
        *size2 = dec->size;
        return;
    }
    *area1 = dec->data + dec->put;
    // The stored bytes end at put. With size 4096, put 3072 and count 1024 the free space is 1024
    // at the end plus 2048 at the start; with put 1024 and count 2048 it is a single run of 2048.
    if (dec->count < dec->put) {
        *size1 = dec->size - dec->put;
        *area2 = dec->data;
        *size2 = dec->put - dec->count;
    } else {
        *size1 = dec->size - dec->count;
        *area2 = nullptr;
        *size2 = 0;
    }
}

void audioDecEndPut(AudioDec* dec, int n) {
    if (n <= 0) return;
    if (dec->state == AUDIO_DEC_HEADER) {
        // n counts both areas in order: with 10 header bytes missing, 30 bytes complete the header
        // and leave 20 for the ring. It must stay within the sizes audioDecBeginPut gave.
        const int to_header = std::min(n, int(sizeof dec->header) - dec->header_count);
        dec->header_count += to_header;
        n -= to_header;
        if (dec->header_count == int(sizeof dec->header)) dec->state = AUDIO_DEC_PRESET;
    }
    if (n <= 0 || dec->size <= 0) return;
    dec->count += n;
    dec->total_put += n;
    dec->put = (dec->put + n) % dec->size;
}

// Holds once the IOP ring has been filled; as sends are whole units, iop_size has to be a multiple
// of 1024 to get there.
int audioDecIsPreset(AudioDec* dec) { return dec->total_sent >= dec->iop_size ? 1 : 0; }

int audioDecSendToIOP(AudioDec* dec) {
    if (dec->iop_size <= 0 || dec->size <= 0) return 0;
    int free_bytes;
    int destination;
    if (dec->state == AUDIO_DEC_PRESET) {
        free_bytes = dec->iop_size - dec->total_sent;
        destination = dec->total_sent % dec->iop_size;
    } else if (dec->state == AUDIO_DEC_RUNNING) {
        const uint32_t address = uint32_t(sceSdRemote(1, kBlockTransStatus, uint32_t(s_core)));
        const uint32_t played = PlayOffset(dec, address);
        // The subtraction is unsigned, so a play position behind iop_put wraps to a large value
        // and passes; only one less than a unit ahead stops the send.
        if (played - uint32_t(dec->iop_put) < uint32_t(kUnit)) return 0;
        // One unit is kept clear before the play position. With iop_size 8192, iop_put 6144 and
        // played 2500 this is 3524, cut to 3072.
        free_bytes = int((int64_t(played) + dec->iop_size - dec->iop_put - kUnit) % dec->iop_size) / kUnit * kUnit;
        destination = dec->iop_put;
    } else {
        return 0;
    }
    if (dec->count < kUnit || free_bytes < kUnit) return 0;
    const int n = std::min(free_bytes, dec->count / kUnit * kUnit) / kUnit * kUnit;

    // The oldest bytes first, split where the source wraps or the
    // destination reaches the end of the IOP ring.
    int source = ((dec->put - dec->count) % dec->size + dec->size) % dec->size;
    int left = n;
    while (left > 0) {
        const int piece = std::min({left, dec->size - source, dec->iop_size - destination});
        TransferToIop(dec->data + source, dec->iop_buff + uint32_t(destination), piece);
        source = (source + piece) % dec->size;
        destination = (destination + piece) % dec->iop_size;
        left -= piece;
    }
    dec->count -= n;
    dec->total_sent += n;
    dec->iop_put = (dec->iop_put + n) % dec->iop_size;
    return n;
}

int audioDecStart(AudioDec* dec) {
    SetBlockVolume(s_volume * 0x7FFF / 100);
    // iop_pause_pos is 0 after create or reset, so a first start plays from the beginning of the
    // ring and a resume from where the pause stopped.
    const int result = sceSdRemote(1, kBlockTrans, uint32_t(s_core), uint32_t(SD_BLOCK_TRANS_LOOP_FROM), dec->iop_buff,
                                   uint32_t(dec->iop_size / kUnit * kUnit), dec->iop_buff + uint32_t(dec->iop_pause_pos));
    dec->state = AUDIO_DEC_RUNNING;
    return result;
}

int audioDecResume(AudioDec* dec) { return audioDecStart(dec); }

void audioDecPause(AudioDec* dec) {
    dec->state = AUDIO_DEC_PAUSED;
    SetBlockVolume(0);
    const int address = sceSdRemote(1, kBlockTrans, uint32_t(s_core), uint32_t(SD_TRANS_MODE_STOP), 0u, 0u, 0u);
    dec->iop_pause_pos = int(PlayOffset(dec, uint32_t(address)));
    PlaySilence(dec);
}

void audioDecReset(AudioDec* dec) {
    audioDecPause(dec);
    // Has to follow audioDecPause, which sets the paused state and stores a pause position; both
    // are overwritten here.
    dec->state = AUDIO_DEC_HEADER;
    dec->header_count = 0;
    dec->put = 0;
    dec->count = 0;
    dec->total_put = 0;
    dec->total_sent = 0;
    dec->iop_put = 0;
    dec->iop_pause_pos = 0;
}
