/*
 * Owns the movie player's buffers and points its resource record at them; AttachIop adds the IOP
 * addresses later.
 */
#include "support/movie_player.h"

#include "ps2/sifrpc.h"

namespace TestMovie {

// The record holds raw pointers into these vectors, so none may be resized afterwards.
PlayerResources::PlayerResources(size_t demux_size, size_t audio_size)
    : work(4096),
      demux(demux_size),
      audio(audio_size),
      zero(2048, 0x99),
      read(PLAY_PSS_READ_SIZE),
      blocks(PLAY_PSS_FULL_MACROBLOCKS),
      tags(4 * (5 + 6 * PLAY_PSS_FULL_MACROBLOCKS)) {
    rsrcs.mpegBuff = work.data();
    rsrcs.mpegBuffSize = int32_t(work.size());
    rsrcs.rgb32 = blocks.data();
    rsrcs.tags = tags.data();
    rsrcs.demuxBuff = demux.data();
    rsrcs.demuxBuffSize = int32_t(demux.size());
    rsrcs.audioBuff = audio.data();
    rsrcs.audioBuffSize = int32_t(audio.size());
    rsrcs.zeroBuff = zero.data();
    rsrcs.readBuff = read.data();
    rsrcs.volume = 100;
    rsrcs.core = 1;
}

void PlayerResources::AttachIop() {
    // The statics make every instance share one ring and one silence buffer, allocated on the
    // first call; the record keeps their addresses in 32 bits.
    static uint8_t* iop_ring = static_cast<uint8_t*>(sceSifAllocIopHeap(kIopRing));
    static uint8_t* iop_zero = static_cast<uint8_t*>(sceSifAllocIopHeap(2048));
    iop = iop_ring;
    rsrcs.iopBuff = uint32_t(uintptr_t(iop_ring));
    rsrcs.iopBuffSize = kIopRing;
    rsrcs.iopZeroBuff = uint32_t(uintptr_t(iop_zero));
}

}  // namespace TestMovie
