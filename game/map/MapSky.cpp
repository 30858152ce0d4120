/*
 * Plays one MPEG movie into a texture. MovieSet arms a movie, then MovieLoad is called again and
 * again while it gathers the buffers, opens the stream and starts the decoder. MovieCheckStart
 * marks the movie started once the decoder is ready, MovieProc decodes a frame into the packet in
 * rsrcs.tags, and MovieSendFrame copies that packet out. Ending a movie keeps its buffers for the
 * next one; MovieFreeBuf or Reset gives them back.
 */
#include "game/map/MapSky.h"

#include <cstring>

#include "game/file/filetable.h"
#include "game/graph3d/gra3d.h"
#include "game/mpeg/mystr.h"
#include "game/system/heap.h"
#include "game/system/packet_buf_mgr.h"
#include "ps2/hwreg.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr uint32_t kIpuThreshold = 0x9000000A;
constexpr uint32_t kIpuThresholdReset = 0x90000000;
constexpr int kRingBuffers = 10, kRingSectors = 24;

void SkyFree(void* block) {
    if (block != nullptr) heapCtrlFree(GetSystemHeapWrkP(), block);
}

// The five buffers in allocation order.
void** SkyBuffer(playPssRsrcs& r, int i) {
    // The index must follow the order of sizes[] in MovieLoad, since a buffer and its byte count
    // are paired only by position.
    switch (i) {
    case 0: return reinterpret_cast<void**>(&r.demuxBuff);
    case 1: return reinterpret_cast<void**>(&r.rgb32);
    case 2: return reinterpret_cast<void**>(&r.tags);
    case 3: return reinterpret_cast<void**>(&r.mpegBuff);
    default: return reinterpret_cast<void**>(&r.readBuff);
    }
}

}  // namespace

MAP_SKY* GetMapSky() {
    static MAP_SKY sky;
    return &sky;
}

// Closes and frees nothing, so Reset calls it last, after MovieEnd and MovieFreeBuf.
void MAP_SKY::Init() {
    movie_file = -1;
    tex_addr = 0;
    width = height = 0;
    loop = threshold = 0;
    step = stop_state = MAP_SKY_IDLE;
    started = paused = packet_length = 0;
    stream_open = decoding = absent = open_logged = 0;
}

// Sends the step machine back to allocation, where MovieLoad zeroes rsrcs and forgets its
// pointers. Buffers of an earlier movie must therefore be freed first.
void MAP_SKY::MovieSet(int file, int tbp, int w, int h, int loop_flag, int threshold_flag) {
    movie_file = file;
    tex_addr = static_cast<uint32_t>(tbp);
    width = w;
    height = h;
    loop = loop_flag;
    threshold = threshold_flag;
    step = MAP_SKY_STEP_ALLOC;
    stop_state = MAP_SKY_STOP_NONE;
    started = paused = packet_length = 0;
    absent = open_logged = 0;
}

// Runs through as many steps as it can in one call. Returns 0 when it must be called again or no
// movie is set, and 1 when the movie is playing or stopped.
int MAP_SKY::MovieLoad() {
    if (stop_state == MAP_SKY_STOP_STOPPED) return 1;
    if (step == MAP_SKY_IDLE) return 0;
    if (step == MAP_SKY_STEP_ALLOC) {
        gra3dUseScratchpad(0);
        step = MAP_SKY_STEP_ALLOCATING;
        std::memset(&rsrcs, 0, sizeof rsrcs);
        rsrcs.demuxBuffSize = DemuxSize(width, height);
        rsrcs.mpegBuffSize = kStreamSize;
    }
    if (step == MAP_SKY_STEP_ALLOCATING) {
        const int sizes[5] = {DemuxSize(width, height), PictureSize(width, height), PacketSize(width, height),
                              kStreamSize, kWorkSize};
        // A failed allocation returns with the buffers gained so far. The next call skips those
        // slots, which are no longer null, and tries only the rest. At 160 x 128 the first three
        // sizes are 102400, 81920 and 7936 bytes.
        for (int i = 0; i < 5; ++i) {
            void** slot = SkyBuffer(rsrcs, i);
            if (*slot != nullptr) continue;
            *slot = heapCtrlMalloc(GetSystemHeapWrkP(), sizes[i]);
            if (*slot == nullptr) return 0;
        }
        step = MAP_SKY_STEP_OPEN;
    }
    if (step == MAP_SKY_STEP_OPEN) {
        if (GetFileSize(movie_file) <= 0) {
            // A movie the disc lacks ends at once: nothing is opened.
            Vantor_LogPrintf("MAP_SKY: movie file %d is absent\n", movie_file);
            // Makes MovieIsReady answer 1 although no decoder starts, and keeps MovieRestart from
            // trying the file again.
            absent = 1;
            stop_state = MAP_SKY_STOP_STOPPED;
            return 1;
        }
        if (loop) {
            PssLoopSet(movie_file, kRingBuffers, kRingSectors);
            stream_open = 1;
        } else {
            // One attempt a call; the step stays until the stream opens.
            if (!MyStrStart(movie_file, kRingBuffers, kRingSectors)) {
                if (!open_logged) Vantor_LogPrintf("MAP_SKY: movie %d could not be opened, retrying\n", movie_file);
                open_logged = 1;
                return 0;
            }
            stream_open = 1;
            playPssStart(MyStrRead, &rsrcs);
            decoding = 1;
            if (threshold) g_pcport_REG_IPU_CMD = kIpuThreshold;
        }
        step = MAP_SKY_STEP_LOOP;
    }
    if (step == MAP_SKY_STEP_LOOP) {
        // A looping movie waits here until its reader has started, and only then gets its decoder.
        // A plain movie had its decoder started in the open step and passes straight through.
        if (loop) {
            if (!PssLoopStart()) return 0;
            playPssStart(PssLoopRead, &rsrcs);
            decoding = 1;
            if (threshold) g_pcport_REG_IPU_CMD = kIpuThreshold;
        }
        step = MAP_SKY_STEP_PLAY;
        stop_state = MAP_SKY_STOP_RUNNING;
    }
    return 1;
}

// Latches started, so the decoder is asked for readiness only until the first yes.
int MAP_SKY::MovieCheckStart() {
    if (started) return 1;
    if (step != MAP_SKY_STEP_PLAY || stop_state != MAP_SKY_STOP_RUNNING || !playPssIsReady()) return 0;
    started = 1;
    return 1;
}

int MAP_SKY::MovieIsReady() {
    MovieLoad();
    // A movie the disc lacks has nothing to wait for.
    if (absent) return 1;
    return MovieCheckStart();
}

// Returns 0 while the movie goes on, also when skipped or paused, and 1 when it has not started or
// is over.
int MAP_SKY::MovieProc(int skip) {
    if (!started) return 1;
    if (skip || paused) return 0;
    int length = 0;
    if (playPssSetTexPacket(&rsrcs, static_cast<int>(tex_addr), &length, width, height) == 0) {
        // A zero length keeps the previous packet length, so MovieSendFrame goes on sending the
        // last packet.
        if (length != 0) packet_length = length;
        return 0;
    }
    // Tested before loop, or a looping movie would rewind at its end and the requested stop would
    // never finish.
    if (stop_state == MAP_SKY_STOP_REQUESTED) {
        stop_state = MAP_SKY_STOP_STOPPED;
        MovieEnd();
        return 1;
    }
    if (loop) {
        Rewind();
        return 0;
    }
    return 1;
}

void MAP_SKY::Rewind() {
    // Only the decoder is ended and started again. The loop reader stays open and is moved back in
    // between, so the new decoder reads from the head.
    playPssEnd();
    PssLoopRewind();
    playPssStart(PssLoopRead, &rsrcs);
    int length = 0;
    playPssSetTexPacket(&rsrcs, static_cast<int>(tex_addr), &length, width, height);
    if (length != 0) packet_length = length;
}

int MAP_SKY::MovieSendFrame() {
    if (packet_length == 0 || stop_state != MAP_SKY_STOP_RUNNING || rsrcs.tags == nullptr) return 0;
    static PACKET_BUF_MGR* manager = GetPacketBufMgr();
    // Checked before the copy: a packet that does not fit is left out whole, and the 0 tells the
    // caller that no texture was sent.
    if (manager->Room() < static_cast<uint32_t>(packet_length)) return 0;
    const int i = manager->index;
    std::memcpy(Vantor_GetHostPointer(manager->cur[i]), rsrcs.tags, static_cast<size_t>(packet_length));
    manager->cur[i] = (manager->cur[i] + static_cast<uint32_t>(packet_length)) & 0x0FFFFFFFu;
    return 1;
}

// A started movie is only asked to stop, and the state becomes stopped when the decoder reports
// its end. One that has not started yet is closed at once.
void MAP_SKY::MovieStop() {
    if (stop_state != MAP_SKY_STOP_RUNNING) return;
    if (started) {
        stop_state = MAP_SKY_STOP_REQUESTED;
        playPssStop();
        return;
    }
    stop_state = MAP_SKY_STOP_STOPPED;
    MovieEnd();
}

int MAP_SKY::MovieIsNotStopping() { return stop_state != MAP_SKY_STOP_REQUESTED ? 1 : 0; }

// Goes back to opening, not to allocation, because MovieEnd leaves the buffers in place.
void MAP_SKY::MovieRestart() {
    if (stop_state != MAP_SKY_STOP_STOPPED || absent) return;
    step = MAP_SKY_STEP_OPEN;
    stop_state = MAP_SKY_STOP_NONE;
}

// The stop state stays running, and MovieLoad must be called again to open the new file with the
// same buffers.
void MAP_SKY::MovieChange(int file) {
    if (stop_state != MAP_SKY_STOP_RUNNING) return;
    MovieEnd();
    movie_file = file;
    step = MAP_SKY_STEP_OPEN;
}

void MAP_SKY::MovieEnd() {
    started = paused = packet_length = 0;
    // The idle step is 255, above all the others, so it needs its own test. Up to the allocating
    // step nothing has been opened.
    if (step == MAP_SKY_IDLE || step <= MAP_SKY_STEP_ALLOCATING) return;
    if (decoding) {
        playPssEnd();
        g_pcport_REG_IPU_CMD = kIpuThresholdReset;
    }
    if (stream_open) {
        // loop must still hold the value the stream was opened with, as it selects which reader is
        // closed.
        if (loop) PssLoopEnd();
        else MyStrStop();
    }
    decoding = stream_open = 0;
}

void MAP_SKY::MovieFreeBuf() {
    if (step == MAP_SKY_IDLE) return;
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        void** slot = SkyBuffer(rsrcs, i);
        any = any || *slot != nullptr;
        SkyFree(*slot);
        *slot = nullptr;
    }
    // MovieLoad switches the scratchpad use off as it leaves the allocation step. It is switched
    // on again here unless that step never ran and no buffer was held.
    if (any || step != MAP_SKY_STEP_ALLOC) gra3dUseScratchpad(1);
}

// The decoder works in the buffers, so it ends before they are freed. Init comes last because the
// other two read step, loop and the open flags.
void MAP_SKY::Reset() {
    MovieEnd();
    MovieFreeBuf();
    Init();
}
