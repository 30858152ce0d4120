// Disc streams: two ADPCM streams, each played by one voice per channel from
// a double buffer (halves A and B) in sound memory. A read thread fills a
// ring of 64 slots in IOP memory from the data image and marks the blocks'
// loop flags so that the voice loops over the two halves; a voice thread
// refills the half just played each time the sound chip's interrupt says the
// voice entered the other one.
#include "game/iop/iop.h"

#include "ps2/iop_host.h"
#include "ps2/iop_voice.h"
#include "ps2/libsd.h"
#include "vantor/vantor_log.h"

#include <atomic>
#include <cstring>

namespace {

constexpr int kSlots = IOP_STREAM_RING_SLOTS;
// At most this many slots are read at once. The reader waits until that many are free, so a read
// cannot overwrite slots not yet played.
constexpr int kReadSlots = 16;
// Half the ring. The voice thread starts once more slots than this are filled, and wakes the
// reader when fewer remain.
constexpr int kRefillThreshold = 32;
constexpr int kSectorBytes = IOP_SECTOR_BYTES;
constexpr int kStartRetryUs = 1000;
constexpr int kStartGiveUpUs = 3000000;
constexpr int kAbortPollUs = 2000;
constexpr int kAbortGiveUpUs = 300000;
constexpr uint32_t kRamSize = 0x200000;

// Status byte A.
constexpr uint8_t kPlayOk = 1 << 0;
constexpr uint8_t kFileEnd = 1 << 3;
// Set from StreamStart() until StreamReleaseSub() has finished; a new start is refused in between.
constexpr uint8_t kInUse = 1 << 4;
constexpr uint8_t kLoop = 1 << 5;
// The loop needs no loop area: reading simply goes back to the loop start. Without this bit a
// looping stream takes the fractional path.
constexpr uint8_t kJustLoop = 1 << 6;
// This and kVoiceEnded decide who releases the stream. Each thread sets its own bit and then tests
// the other's, so the one that ends second does it.
constexpr uint8_t kReadEnded = 1 << 7;
// Status byte B.
constexpr uint8_t kVoiceEnded = 1 << 0;
constexpr uint8_t kReadRunning = 1 << 1;
constexpr uint8_t kVoiceRunning = 1 << 2;
constexpr uint8_t kPaused = 1 << 3;
constexpr uint8_t kStop = 1 << 4;
// Set when an abort gave up waiting. A thread may still be using the ring, so the ring is not
// freed.
constexpr uint8_t kAbandoned = 1 << 5;
constexpr uint8_t kVoiceStarted = 1 << 6;

// Loop flags of a block (its byte 1).
constexpr uint8_t kFlagEnd = 1;
// Bit 0 ends the block run, bit 1 makes the voice continue at its loop address and bit 2 makes
// this block the loop address.
constexpr uint8_t kFlagEndRepeat = 3;
constexpr uint8_t kFlagStartRepeat = 6;
constexpr uint8_t kFlagRepeat = 2;

enum Half { kA = 0, kB = 1 };

struct STREAM_WRK {
    uint8_t status_a;
    uint8_t status_b;
    int32_t read_pos;  // sectors from the body's start
    int read_thread = -1;
    int voice_thread = -1;
    uint32_t sector;
    uint32_t size;
    int32_t play_pos;  // blocks per channel
    // Loop points are in 16-byte blocks per channel, the unit of play_pos. The fractions are block
    // offsets inside a packet.
    int32_t loop_start, loop_end, loop_start_fraction, loop_end_fraction;
    uint32_t loop_area[2];
    uint32_t buf[2][2];  // [channel][half]
    // Bytes of one channel in one half of the double buffer. A ring slot holds one packet per
    // channel, back to back.
    int32_t packet;
    int32_t slot_size;
    uint8_t* ring;
    // rb_read is the next slot the reader fills and rb_play the next one the voice thread copies
    // out.
    int32_t rb_num, rb_read, rb_play, refill_threshold, voice_threshold;
    int32_t filled;  // slots read and not yet played
    int32_t primed;  // the voice thread has taken its first slots
    int core[2];
    int voice[2];
    int channels;
    // Also selects the semaphore the voice thread waits on.
    int irq_core;
    int id;
    int32_t irq_waits;
};

STREAM_WRK s_stream[IOP_STREAMS];
// Indexed by core, since the interrupt handler knows only which core fired.
int s_irq_sema[2] = {-1, -1};
// Per core, what its stream's voice thread is doing with the interrupt:
// nothing (ended, paused, not started), waiting for it, or taking the next
// slot after it came, until it arms the next one.
enum IrqAnswer : int { kIrqIdle, kIrqArmed, kIrqAnswering };
std::atomic<int> s_irq_answer[2];
bool s_created;

STREAM_WRK* Wrk(int stream) { return stream >= 0 && stream < IOP_STREAMS ? &s_stream[stream] : nullptr; }

STREAM_WRK* Current() { return static_cast<STREAM_WRK*>(IopThreadOption()); }

bool Stopped(const STREAM_WRK* w) { return (w->status_b & kStop) || Vantor_IopHostShouldShutdown(); }

int SectorsPerSlot(const STREAM_WRK* w) { return w->slot_size / kSectorBytes; }
int BlocksPerPacket(const STREAM_WRK* w) { return w->packet / 16; }
uint8_t* Slot(const STREAM_WRK* w, int index) { return w->ring + index * w->slot_size; }
// With 4096-byte packets and two channels, slot 2, channel 1, block 3 lies at 2 * 8192 + 4096 + 48
// = 20528.
uint8_t* Block(const STREAM_WRK* w, int slot, int channel, int block) {
    return Slot(w, slot) + channel * w->packet + block * 16;
}

// A block already marked as a final end keeps its mark, so the voice still stops there.
void SetFlag(uint8_t* block, uint8_t flag) {
    if (block[1] != kFlagEnd) block[1] = flag;
}

// Even slots begin each packet with loop start + repeat, odd slots end each
// packet with loop end + repeat: the voice loops over the two halves.
void PatchParity(STREAM_WRK* w, int slot, int parity) {
    for (int c = 0; c < w->channels; ++c) {
        if (parity == 0)
            SetFlag(Block(w, slot, c, 0), kFlagStartRepeat);
        else
            SetFlag(Block(w, slot, c, BlocksPerPacket(w) - 1), kFlagEndRepeat);
    }
}

int _intr_SignalSemaSPUAdrs(int core_mask, void*) {
    for (int core = 0; core < 2; ++core) {
        if (!(core_mask & (1 << core))) continue;
        // Switched off at once, so each arming by SetIrq() gives one interrupt.
        sceSdSetCoreAttr(uint16_t(core | SD_C_IRQ_ENABLE), 0);
        int armed = kIrqArmed;
        // Only an armed wait becomes an unanswered one. An interrupt arriving while the state is
        // idle leaves it idle.
        s_irq_answer[core].compare_exchange_strong(armed, kIrqAnswering);
        Vantor_IopSignalSema(s_irq_sema[core]);
    }
    return 1;
}

// Starts a stream thread, retrying for up to 3 seconds while an earlier run
// of it is still finishing.
bool StartStreamThread(STREAM_WRK* w, int thread) {
    // One try per millisecond, the last at 3,000,000 microseconds. A failed delay also ends the
    // attempt.
    for (int waited = 0;; waited += kStartRetryUs) {
        if (Vantor_IopStartThread(thread, nullptr) == 0) {
            if (waited > 0) Vantor_LogPrintf("iop: stream %d thread %d launched after %d us\n", w->id, thread, waited);
            return true;
        }
        if (waited >= kStartGiveUpUs || Vantor_IopDelayThread(kStartRetryUs) < 0) {
            Vantor_LogPrintf("iop: stream %d thread %d still busy after %d us\n", w->id, thread, waited);
            return false;
        }
    }
}

void StartVoiceThread(STREAM_WRK* w) {
    // Set before the start, so that the reader, a stop and an abort do not start the thread a
    // second time. The next StreamStart() clears it.
    w->status_b |= kVoiceStarted;
    StartStreamThread(w, w->voice_thread);
}

// Runs once both threads have ended, or from an abort that gave up on them. It may block until the
// voice has left the stream's buffers.
void StreamReleaseSub(STREAM_WRK* w) {
    if (w->status_b & kAbandoned) {
        Vantor_LogPrintf("iop: wrk %d abandoned -- leaking ring buffer %p\n", w->id, static_cast<void*>(w->ring));
    } else {
        Vantor_IopFreeSysMemory(w->ring);
        Vantor_LogPrintf("FreeSysMemory[%p] wrk %d\n", static_cast<void*>(w->ring), w->id);
    }
    w->ring = nullptr;
    if (w->status_a & kPlayOk) {
        // The voice may still be reading the double buffer, so it is sent to the stop block again
        // every 100 ms until it is seen there. Only then may a new stream take over the buffers.
        for (;;) {
            for (int c = 0; c < w->channels; ++c) SetLoopAdrsStopBlock(w->core[c], w->voice[c]);
            if (Vantor_IopDelayThread(100000) < 0) break;
            const uint32_t now = IopStableNax(w->core[0], w->voice[0]);
            Vantor_LogPrintf("stop voice wait id %d adrs %x\n", w->id, now);
            if (IsInStopBlock(w->core[0], w->voice[0])) break;
        }
    }
    // Cleared only after the ring and the voice are dealt with, because it lets StreamStart() use
    // this work area again.
    w->status_a &= uint8_t(~kInUse);
    // The upper 32 bits carry the read position in sectors and the lower ones the state: 0 here, 2
    // after a start and 3 once the voice thread has taken its first slots.
    SetStreamRet(w->id, uint64_t(uint32_t(w->read_pos)) << 32);
    Vantor_LogPrintf("Release End\n");
}

// Copies one ring slot into half h of every channel's double buffer.
void StreamTransSub(STREAM_WRK* w, int slot, int h) {
    for (int c = 0; c < w->channels; ++c) IopSpuTrans(Slot(w, slot) + c * w->packet, w->buf[c][h], uint32_t(w->packet));
}

// The loop area of a fractional loop: two packets per channel around the
// loop start, with every block set to repeat.
void LoopPacketSub(STREAM_WRK* w) {
    // Subtracting the fraction gives the start of the packet holding the loop start. With
    // 2048-byte sectors, two channels, a loop start of 700 and a fraction of 188, 512 blocks are 4
    // sectors per channel, so the offset is 8.
    const int offset = w->channels * ((w->loop_start - w->loop_start_fraction) * 16 / kSectorBytes);
    Vantor_LogPrintf("LoopPacketSub() packet_size = %x file_offset = %x\n", unsigned(w->packet), unsigned(offset));
    // The ring serves as scratch space here, which works because the reader has not yet put any
    // stream data into it.
    iopReqRead(w->sector + uint32_t(offset), uint32_t(2 * SectorsPerSlot(w)), w->ring);
    // None of these blocks carries a loop-start flag, so the loop address set by FractionalLoop()
    // is not replaced while the voice plays them.
    for (int i = 0; i < 2 * w->slot_size; i += 16) w->ring[i + 1] = kFlagRepeat;
    for (int c = 0; c < w->channels; ++c)
        for (int k = 0; k < 2; ++k)
            IopSpuTrans(Block(w, k, c, 0), w->loop_area[c] + uint32_t(k * w->packet), uint32_t(w->packet));
}

void StreamReadThread() {
    STREAM_WRK* w = Current();
    if (!w) return;
    w->status_b |= kReadRunning;
    const int file_sectors = int(w->size / kSectorBytes);
    const int spr = SectorsPerSlot(w);
    const int bpp = BlocksPerPacket(w);
    int parity = 0;
    if ((w->status_a & kLoop) && !(w->status_a & kJustLoop)) LoopPacketSub(w);
    while (!Stopped(w)) {
        // Limits the read to the end of the ring, so one read stays contiguous: at slot 56 of 64
        // only 8 slots are read.
        const int room = w->rb_num - w->rb_read;
        int n = (room <= kReadSlots - 1 ? room : kReadSlots) * spr;
        bool last = false, loop_hit = false;
        if (!(w->status_a & kLoop)) {
            // Reaching the end exactly also counts as the last read. The start offset was checked
            // to lie before the end, so at least one sector remains.
            if (w->read_pos + n >= file_sectors) {
                n = file_sectors - w->read_pos;
                last = true;
            }
        } else {
            // Converts the position to blocks per channel, the unit of the loop points. The 64-bit
            // product keeps large positions from overflowing.
            const int pos_blocks = int(int64_t(w->read_pos) * kSectorBytes / 16 / w->channels);
            const int read_blocks = n * kSectorBytes / 16 / w->channels;
            if (pos_blocks + read_blocks >= w->loop_end) {
                const int to_end = w->loop_end - pos_blocks;
                loop_hit = true;
                // An exact loop rounds down to whole sectors and a fractional one rounds up, so
                // the partial sector is read too. With 2048-byte sectors and two channels, 300
                // blocks are 4800 bytes per channel, giving 4 sectors or 6.
                if (w->status_a & kJustLoop) {
                    n = w->channels * (to_end * 16 / kSectorBytes);
                    Vantor_LogPrintf("just_loop read_sector_num = %d\n", n);
                } else {
                    n = w->channels * ((to_end * 16 + kSectorBytes - 1) / kSectorBytes);
                    Vantor_LogPrintf("fract_loop read_sector_num = %d\n", n);
                }
            }
        }

        // Reads of 16 slots bring the count to 48 before this triggers. The voice thread then
        // takes two, leaving 46, and the next read fits and brings the count to 62.
        if (!(w->status_b & kVoiceStarted) && w->filled > w->voice_threshold) {
            StartVoiceThread(w);
            // Waiting for the first two slots to be taken keeps the reader from going to sleep on
            // a nearly full ring before the voice thread has begun.
            while (!w->primed && !Stopped(w) && !(w->status_b & kVoiceEnded))
                if (Vantor_IopDelayThread(100) < 0) break;
        }
        // Sleeps until fewer than 48 slots are filled, so that 16 are free. The voice thread or a
        // stop wakes it, and the count is tested again each time.
        if (w->status_b & kVoiceStarted)
            while (w->filled >= w->rb_num - kReadSlots && !Stopped(w))
                if (Vantor_IopSleepThread() < 0) break;
        // The waits above can end because of a stop, so it is tested again before touching the
        // disc image.
        if (Stopped(w)) break;

        if (n <= 0) {
            // Nothing left before the loop end: go back to the loop start.
            if (!loop_hit) break;
            w->read_pos = w->channels * (w->loop_start * 16 / kSectorBytes);
            parity = 0;
            continue;
        }
        uint8_t* into = Slot(w, w->rb_read);
        iopReqRead(w->sector + uint32_t(w->read_pos), uint32_t(n), into);
        const int slots = (n + spr - 1) / spr;
        // A short last read leaves the rest of its slot silent.
        std::memset(into + n * kSectorBytes, 0, size_t(slots * spr - n) * kSectorBytes);

        for (int s = 0; s < slots; ++s) {
            const int slot = w->rb_read + s;
            // Slots before the last of this read are full ones in the middle of the stream and
            // need only the half's loop flag.
            if (s < slots - 1) {
                PatchParity(w, slot, parity);
                parity ^= 1;
                continue;
            }
            if (last) {
                // Written directly and not through SetFlag(), so that it replaces whatever flag
                // the block had. The voice stops after this block.
                for (int c = 0; c < w->channels; ++c) Block(w, slot, c, bpp - 1)[1] = kFlagEnd;
                // Tells TakeSlot() that an empty ring now means the end and not a slow reader.
                w->status_a |= kFileEnd;
                w->read_pos = 0;
                Vantor_LogPrintf("File End rb_read = %d, bb = %d\n", w->rb_read, slot);
            } else if (loop_hit && !(w->status_a & kJustLoop)) {
                // The voice leaves the buffer at this block and jumps to the address
                // FractionalLoop() has set.
                for (int c = 0; c < w->channels; ++c) SetFlag(Block(w, slot, c, w->loop_end_fraction), kFlagEndRepeat);
                // Reading resumes behind the two packets that the loop area already holds. With a
                // loop start of 700, a fraction of 188 and 256 blocks per packet that is block
                // 1024, or sector 16 for two channels of 2048-byte sectors.
                w->read_pos =
                    w->channels * ((w->loop_start + 2 * bpp - w->loop_start_fraction) * 16 / kSectorBytes);
                parity = 0;
                Vantor_LogPrintf("Fract stp->rb_read = %d\n", w->read_pos);
            } else {
                PatchParity(w, slot, parity);
                if (loop_hit) {
                    w->read_pos = w->channels * (w->loop_start * 16 / kSectorBytes);
                    parity = 0;
                    Vantor_LogPrintf("Just stp->rb_read = %d\n", w->read_pos);
                } else {
                    w->read_pos += n;
                    parity ^= 1;
                }
            }
        }
        // A read that reached the end of the ring brings the index back to 0.
        w->rb_read = (w->rb_read + slots) % w->rb_num;
        // Raised after the flags are set, since the voice thread may copy a slot as soon as it is
        // counted.
        w->filled += slots;
        if (w->status_a & kFileEnd) break;
    }
    // A stream too short to pass the threshold, or one stopped early, still needs the voice thread
    // to play what there is and take part in the release.
    if (!(w->status_b & kVoiceStarted)) StartVoiceThread(w);
    w->status_a |= kReadEnded;
    w->status_b &= uint8_t(~kReadRunning);
    Vantor_LogPrintf("PRE STREAM READ END RELEASE %d\n", w->id);
    // If the voice thread is still running, it finds kReadEnded when it ends and does the release
    // itself.
    if (w->status_b & kVoiceEnded) {
        Vantor_LogPrintf("STREAM READ END RELEASE %d\n", w->id);
        StreamReleaseSub(w);
    }
}

// Takes the next ring slot into half h; false when none is left (the file
// has been read to its end and played out of the ring).
bool TakeSlot(STREAM_WRK* w, int h) {
    while (w->filled == 0) {
        // An empty ring is final only after the file's end. Until then the reader is woken and the
        // ring polled every 100 microseconds.
        if (w->status_a & kFileEnd) return false;
        // The reader is behind: let it catch up.
        Vantor_IopWakeupThread(w->read_thread);
        if (Stopped(w) || Vantor_IopDelayThread(100) < 0) return false;
    }
    // The slot is copied before the count goes down, because a lower count lets the reader
    // overwrite it.
    StreamTransSub(w, w->rb_play, h);
    w->play_pos += BlocksPerPacket(w);
    w->rb_play = (w->rb_play + 1) % w->rb_num;
    w->filled = w->filled - 1;
    return true;
}

void SetIrq(STREAM_WRK* w, uint32_t address) {
    // The state and address are set before the interrupt is enabled, as it may fire immediately
    // afterwards.
    s_irq_answer[w->irq_core] = kIrqArmed;
    sceSdSetAddr(uint16_t(w->irq_core | SD_A_IRQA), address);
    sceSdSetCoreAttr(uint16_t(w->irq_core | SD_C_IRQ_ENABLE), 1);
}

// Waits for the interrupt of the stream's core; false on a stop.
bool WaitIrq(STREAM_WRK* w) {
    const int sema = s_irq_sema[w->irq_core];
    ++w->irq_waits;
    // A signal already waiting means the voice entered the other half before this thread came
    // back. That is logged, and playing goes on without waiting.
    if (Vantor_IopPollSema(sema) == sema) {
        for (int i = 0; i < 4; ++i) Vantor_LogPrintf("======================================\n");
        Vantor_LogPrintf("=========Trans Is Not in Time=========\n");
        for (int i = 0; i < 5; ++i) Vantor_LogPrintf("======================================\n");
    } else if (Vantor_IopWaitSema(sema) < 0) {
        return false;
    }
    // StreamStop() and StreamAbort() signal the same semaphore, so waking up does not prove that
    // the interrupt came.
    return !Stopped(w);
}

// Leads the voice through the loop area. Its loop address points into the area while it jumps
// there, and back to half A once it has entered the area's second packet, so that later ends loop
// over the double buffer again.
void FractionalLoop(STREAM_WRK* w) {
    for (int c = 0; c < w->channels; ++c) {
        // The area starts at a packet boundary, so the fraction gives the exact loop start inside
        // it: 188 blocks are 3008 bytes.
        const uint32_t address = w->loop_area[c] + uint32_t(w->loop_start_fraction * 16);
        Vantor_LogPrintf("LOOP packet_adrs = %x adrs = %x loop_start_fraction = %x\n", w->loop_area[c], address,
                         unsigned(w->loop_start_fraction));
        sceSdSetAddr(uint16_t(w->core[c] | SD_VOICE(w->voice[c]) | SD_VA_LSAX), address);
    }
    SetIrq(w, w->loop_area[0] + uint32_t(w->packet));
    WaitIrq(w);
    // The same position at which the reader resumed, as the two packets in the loop area count as
    // taken.
    w->play_pos = w->loop_start + 2 * BlocksPerPacket(w) - w->loop_start_fraction;
    for (int c = 0; c < w->channels; ++c) {
        Vantor_LogPrintf("Revive Loop Adrs = %x\n", w->buf[c][kA]);
        sceSdSetAddr(uint16_t(w->core[c] | SD_VOICE(w->voice[c]) | SD_VA_LSAX), w->buf[c][kA]);
    }
}

void StreamVoiceThread() {
    STREAM_WRK* w = Current();
    if (!w) return;
    w->status_b |= kVoiceRunning;
    bool ending = false;
    if (!Stopped(w)) {
        // Fills both halves before the key-on. A stream of a single slot fails on half B and is
        // treated as ending from the beginning.
        ending = !TakeSlot(w, kA) || !TakeSlot(w, kB);
        // Set even when no slot was left, because the reader is waiting for it.
        w->primed = 1;
        SetStreamRet(w->id, 3 | uint64_t(uint32_t(w->read_pos)) << 32);
        // The buffers are ready but the voices are unknown until StreamPlay() sets kPlayOk. A
        // pause given before then holds the stream here.
        while (!Stopped(w) && (!(w->status_a & kPlayOk) || (w->status_b & kPaused)))
            if (Vantor_IopSleepThread() < 0) break;
    }
    if (!Stopped(w)) {
        // Discards signals left by an earlier stop or abort. The first wait would otherwise return
        // at once and half A be overwritten while it is heard.
        while (Vantor_IopPollSema(s_irq_sema[w->irq_core]) >= 0) {
        }
        for (int c = 0; c < w->channels; ++c) {
            sceSdSetAddr(uint16_t(w->core[c] | SD_VOICE(w->voice[c]) | SD_VA_LSAX), w->buf[c][kA]);
            // This variant turns auto-release off. The voice passes an end flag each time round
            // the buffer, and auto-release would park it at the first.
            MyOnVoice(w->core[c], w->voice[c], w->buf[c][kA]);
            Vantor_LogPrintf("id[%d]>>> channel[%d] core[%d] voice[%d] addr = [%x] ", w->id, c, w->core[c],
                             w->voice[c], w->buf[c][kA]);
        }
        Vantor_LogPrintf("\n");
        int h = kA;
        // In each pass h is the half to refill. The interrupt sits at the start of the other half,
        // so when it comes the voice has left h. The first pass waits for half B and then refills
        // A.
        for (;;) {
            // At the end the voice stops at its last block and walks on from
            // its loop address, the start of half A.
            SetIrq(w, ending ? w->buf[0][kA] : w->buf[0][h ^ 1]);
            if (Stopped(w) || !WaitIrq(w)) break;
            while ((w->status_b & kPaused) && !Stopped(w)) {
                // While paused, no interrupt is owed an answer. StreamRestart() clears the bit and
                // wakes the thread.
                s_irq_answer[w->irq_core] = kIrqIdle;
                if (Vantor_IopSleepThread() < 0) break;
            }
            if (Stopped(w)) break;
            // Everything up to the loop end has been copied into the double buffer, so the voice
            // is about to reach the block that jumps to the loop area.
            if (!(w->status_a & kJustLoop) && (w->status_a & kLoop) && w->play_pos >= w->loop_end) {
                FractionalLoop(w);
                // The reader restarted its parity at the loop, so the next slot is marked for half
                // A.
                h = kA;
            }
            if (ending) break;
            if (!TakeSlot(w, h)) {
                // The slots already in sound memory still have to be heard, so another interrupt
                // is awaited before the thread ends.
                ending = true;
                continue;
            }
            SetStreamRet(w->id, 3 | uint64_t(uint32_t(w->read_pos)) << 32);
            if (w->filled < w->refill_threshold) Vantor_IopWakeupThread(w->read_thread);
            h ^= 1;
        }
    }
    // A stop needs a key-off. A file played to its end needs none, as its last block ends the
    // voice.
    if (Stopped(w) && (w->status_a & kPlayOk))
        for (int c = 0; c < w->channels; ++c) MyOffVoice(w->core[c], w->voice[c]);
    s_irq_answer[w->irq_core] = kIrqIdle;
    w->status_b |= kVoiceEnded;
    w->status_b &= uint8_t(~kVoiceRunning);
    Vantor_LogPrintf("PRESTREAM VOICE END RELEASE %d\n", w->id);
    if (w->status_a & kReadEnded) {
        Vantor_LogPrintf("STREAM VOICE END RELEASE %d\n", w->id);
        StreamReleaseSub(w);
    }
}

// Compares against the space left and not against the sum, which could wrap around. 0x1000 bytes
// at 0x1FF000 just fit.
bool InRam(uint32_t address, uint32_t bytes) { return address <= kRamSize && bytes <= kRamSize - address; }

// The start payload comes from the game's stream headers: everything it
// says about sizes, positions and sound-memory places is checked here.
const char* StartRefusal(const IOP_STREAM_START* p) {
    // The shape is checked first, because the channel count bounds the loop over the buffers
    // below.
    if (const char* why = IopStreamShapeRefusal(p->channels, p->packet)) return why;
    if (p->start_offset >= p->size / kSectorBytes) return "start offset";
    for (int c = 0; c < p->channels; ++c)
        for (int h = 0; h < 2; ++h)
            if (!IsValidVoice(p->buf[c][h]) || !InRam(p->buf[c][h], p->packet)) return "buffer address";
    return nullptr;
}

// Needs the size, channels, packet and loop areas already stored in the work area, so
// StreamStart() calls it after them.
void SetLoopPoints(STREAM_WRK* w, const IOP_STREAM_START* p) {
    w->loop_start = int32_t(p->loop_start);
    w->loop_end = int32_t(p->loop_end);
    w->loop_start_fraction = int32_t(p->loop_start_fraction);
    w->loop_end_fraction = int32_t(p->loop_end_fraction);
    Vantor_LogPrintf("loop_start = %d, loop_start_fraction = %d\n", w->loop_start, w->loop_start_fraction);
    Vantor_LogPrintf("loop_end = %d, loop_end_fraction = %d\n", w->loop_end, w->loop_end_fraction);
    w->status_a &= uint8_t(~(kLoop | kJustLoop));
    // Equal start and end points mean that the stream does not loop.
    if (w->loop_start != w->loop_end) w->status_a |= kLoop;
    // Without a loop area, or with both fractions zero, no fractional jump is made.
    if (w->loop_area[0] == 0 || (w->loop_start_fraction == 0 && w->loop_end_fraction == 0)) w->status_a |= kJustLoop;
    if (w->status_a & kLoop) {
        const int64_t file_blocks = int64_t(w->size) / 16 / w->channels;
        const int bpp = BlocksPerPacket(w);
        bool valid = w->loop_start >= 0 && w->loop_start < w->loop_end && w->loop_end <= file_blocks;
        // A fractional loop has more to satisfy: the fractions must fall inside one packet, the
        // loop start must not lie before its own fraction, and each channel's two packets must fit
        // in sound memory.
        if (valid && !(w->status_a & kJustLoop))
            valid = w->loop_start_fraction >= 0 && w->loop_start_fraction <= w->loop_start &&
                    w->loop_start_fraction < bpp && w->loop_end_fraction >= 0 && w->loop_end_fraction < bpp &&
                    InRam(w->loop_area[0], 2 * uint32_t(w->packet)) &&
                    (w->channels < 2 || InRam(w->loop_area[1], 2 * uint32_t(w->packet)));
        if (!valid) {
            Vantor_LogPrintf("iop: stream %d loop points outside the stream -- played once\n", w->id);
            w->status_a &= uint8_t(~(kLoop | kJustLoop));
        }
    }
    Vantor_LogPrintf("stp->just_loop = %d loop = %d\n", (w->status_a & kJustLoop) ? 1 : 0,
                     (w->status_a & kLoop) ? 1 : 0);
}

// Sets up the voices of a stream that plays; false for a command naming a
// voice or core the chip does not have.
bool SetVoices(STREAM_WRK* w, const IOP_STREAM_PLAY* p) {
    if (p->irq_core != 0 && p->irq_core != 1) return false;
    // All voices are checked before anything is stored, so a refused command leaves the previous
    // setup untouched.
    for (int c = 0; c < w->channels; ++c)
        if (p->voice[c] >= IOP_CORE_VOICES) return false;
    w->irq_core = p->irq_core;
    for (int c = 0; c < w->channels; ++c) {
        w->core[c] = (p->flags[c][0] >> 6) & 1;
        w->voice[c] = p->voice[c];
    }
    return true;
}

}  // namespace

namespace VantorIopStreamTest {
// Read under the run lock, which the stream threads hold while they write.
int IrqWaits(int stream) {
    Vantor_IopBklEnter();
    const int waits = Wrk(stream) ? Wrk(stream)->irq_waits : 0;
    Vantor_IopBklLeave();
    return waits;
}
// True from the moment an awaited interrupt comes until the voice thread arms the next one or goes
// idle.
bool InterruptUnanswered() { return s_irq_answer[0] == kIrqAnswering || s_irq_answer[1] == kIrqAnswering; }
}  // namespace VantorIopStreamTest

void StreamCreate(void) {
    IopPrintFreeMemory("pre create iop_stream");
    for (int i = 0; i < IOP_STREAMS; ++i) {
        STREAM_WRK* w = &s_stream[i];
        // Threads and semaphores are created by the first call only. Later calls just reset each
        // stream's state.
        if (!s_created) {
            IopThreadParam param{};
            param.option = w;
            param.stackSize = 2048;
            param.thread = StreamReadThread;
            param.priority = 15;
            w->read_thread = Vantor_IopCreateThread(&param);
            param.thread = StreamVoiceThread;
            // A lower number is a higher priority, so the voice thread, which has to refill a half
            // before it is heard again, runs ahead of the reader at 15.
            param.priority = 11;
            w->voice_thread = Vantor_IopCreateThread(&param);
            s_irq_sema[i] = IopCreateSema(0, 0);
        }
        Vantor_LogPrintf("stream_read thread[%d] = 0x%x\n", i, unsigned(w->read_thread));
        Vantor_LogPrintf("stream_voice thread[%d] = 0x%x\n", i, unsigned(w->voice_thread));
        w->status_a = w->status_b = 0;
        w->ring = nullptr;
        w->read_pos = 0;
        w->id = i;
        sceSdSetCoreAttr(uint16_t(i | SD_C_IRQ_ENABLE), 0);
        SetStreamRet(i, 0);
    }
    s_created = true;
    sceSdSetSpu2IntrHandler(_intr_SignalSemaSPUAdrs, nullptr);
    IopPrintFreeMemory("after create iopstream");
}

void StreamRelease(void) {}

void StreamStart(const IOP_STREAM_START* p) {
    IopPrintFreeMemory("pre start iopstream");
    STREAM_WRK* w = Wrk(p->stream);
    if (!w || !s_created) return;
    if (w->status_a & kInUse) {
        Vantor_LogPrintf("Illegal!! StreamWrk %d Is Used\n", w->id);
        return;
    }
    if (const char* why = StartRefusal(p)) {
        Vantor_LogPrintf("iop: StreamStart() wrk %d refused: %s\n", w->id, why);
        return;
    }
    if (w->status_b & kAbandoned) {
        Vantor_LogPrintf("iop: StreamStart() reusing abandoned wrk %d\n", w->id);
        w->status_b &= uint8_t(~kAbandoned);
    }
    // Clears the play, file-end and read-ended bits of the previous run. The loop bits pass
    // through the mask, but SetLoopPoints() decides them afresh below.
    w->status_a = uint8_t(kInUse | (w->status_a & 0x66));
    // Clears the stop, pause, voice-started and ended bits, so both threads begin as new.
    w->status_b &= uint8_t(0xA0);
    w->channels = p->channels;
    w->packet = int32_t(p->packet);
    for (int c = 0; c < w->channels; ++c)
        for (int h = 0; h < 2; ++h) {
            w->buf[c][h] = p->buf[c][h];
            Vantor_LogPrintf("spu_packet = %x\n", p->buf[c][h]);
        }
    w->read_pos = int32_t(p->start_offset);
    SetStreamRet(w->id, 2 | uint64_t(p->start_offset) << 32);
    // Sectors cover all channels while play_pos counts blocks of one. With 2048-byte sectors,
    // sector 8 of a two-channel stream is block 512.
    w->play_pos = int32_t(p->start_offset * kSectorBytes / 16 / uint32_t(w->channels));
    w->sector = p->sector;
    w->size = p->size;
    w->rb_num = kSlots;
    w->rb_read = w->rb_play = 0;
    w->refill_threshold = w->voice_threshold = kRefillThreshold;
    w->filled = 0;
    w->primed = 0;
    w->slot_size = w->channels * w->packet;
    for (int c = 0; c < 2; ++c) {
        w->loop_area[c] = p->loop_area[c];
        Vantor_LogPrintf("spu_loop_packet = %x\n", p->loop_area[c]);
    }
    SetLoopPoints(w, p);
    // Blocks the caller, trying again every half second, until the ring can be allocated or the
    // delay fails.
    for (;;) {
        w->ring = static_cast<uint8_t*>(Vantor_IopAllocSysMemory(1, kSlots * w->slot_size, nullptr));
        if (w->ring) break;
        Vantor_LogPrintf("StreamStart() wrk%d cannot get memory\n", w->id);
        if (Vantor_IopDelayThread(500000) < 0) return;
    }
    IopPrintFreeMemory("after start iopstream");
    if (!StartStreamThread(w, w->read_thread)) {
        // Without its reader the stream cannot go on: it ends at once.
        w->status_b |= kStop;
        // With the reader's bit set in its place, the voice thread sees the stop, skips playing
        // and releases the stream alone.
        w->status_a |= kReadEnded;
        StartVoiceThread(w);
    }
}

void StreamPlay(const IOP_STREAM_PLAY* p) {
    STREAM_WRK* w = Wrk(p->stream);
    if (!w || !(w->status_a & kInUse) || !SetVoices(w, p)) return;
    // The play command has the last word on looping and replaces what the loop points decided.
    if (p->flags[0][0] & 0x20)
        w->status_a |= kLoop;
    else
        w->status_a &= uint8_t(~kLoop);
    for (int c = 0; c < w->channels; ++c) {
        const int core = w->core[c], voice = w->voice[c];
        EffectMix(core, 1u << voice, p->flags[c][0] & 1);
        VolSetDirect(core, voice, p->vol[c]);
        PitchSet(core | SD_VOICE(voice), p->pitch);
        AdsrSet(core | SD_VOICE(voice), p->adsr1[c], p->adsr2[c]);
    }
    if (w->channels == 2) Vantor_VoiceSetStereoPair(w->core[0], w->voice[0], w->core[1], w->voice[1]);
    // Set only after the voices are fully prepared, as the voice thread keys them on as soon as it
    // sees this bit.
    w->status_a |= kPlayOk;
    Vantor_IopWakeupThread(w->voice_thread);
}

void StreamStop(int stream) {
    STREAM_WRK* w = Wrk(stream);
    if (!w || !(w->status_a & kInUse)) return;
    // The bit is set before the wake-ups, so that each thread finds it when it runs again.
    w->status_b |= kStop;
    Vantor_IopWakeupThread(w->read_thread);
    // The release needs both threads to end, so a voice thread that has not run yet is started
    // just to end.
    if (!(w->status_b & kVoiceStarted)) {
        Vantor_LogPrintf("Voice Thread Start From Stop\n");
        StartVoiceThread(w);
    } else {
        Vantor_LogPrintf("Voice Thread Already Started\n");
        Vantor_IopWakeupThread(w->voice_thread);
    }
    // Reaches a voice thread that is waiting for the interrupt and not sleeping.
    Vantor_IopSignalSema(s_irq_sema[w->irq_core]);
}

// Unlike StreamStop(), this queues the key-offs itself and waits up to 300 ms for both threads to
// end.
void StreamAbort(int stream) {
    STREAM_WRK* w = Wrk(stream);
    if (!w || !(w->status_a & kInUse)) return;
    Vantor_LogPrintf("*************ABORT STREAM***********\n");
    if (w->status_a & kPlayOk)
        for (int c = 0; c < w->channels; ++c) MyOffVoice(w->core[c], w->voice[c]);
    w->status_b |= kStop;
    Vantor_IopWakeupThread(w->read_thread);
    if (!(w->status_b & kVoiceStarted))
        StartVoiceThread(w);
    else
        Vantor_IopWakeupThread(w->voice_thread);
    Vantor_IopSignalSema(s_irq_sema[0]);
    Vantor_IopSignalSema(s_irq_sema[1]);
    for (int waited = 0; waited <= kAbortGiveUpUs; waited += kAbortPollUs) {
        if ((w->status_a & kReadEnded) && (w->status_b & kVoiceEnded)) {
            Vantor_LogPrintf("ABORT STREAM %d released cleanly after %d us\n", w->id, waited);
            return;
        }
        if (Vantor_IopDelayThread(kAbortPollUs) < 0) return;
    }
    Vantor_LogPrintf("iop: ABORT wrk %d threads did not exit (read_end=%d voice_end=%d) -- abandoning\n", w->id,
                     (w->status_a & kReadEnded) ? 1 : 0, (w->status_b & kVoiceEnded) ? 1 : 0);
    // Set before the release, which then leaves the ring allocated for a thread that may still
    // touch it.
    w->status_b |= kAbandoned;
    StreamReleaseSub(w);
}

void StreamPause(int stream) {
    STREAM_WRK* w = Wrk(stream);
    if (!w || !(w->status_a & kInUse) || (w->status_b & kPaused)) return;
    if (!(w->status_a & kPlayOk)) {
        Vantor_LogPrintf("StreamPause() %d play_ok Not Yet\n", w->id);
    } else {
        for (int c = 0; c < w->channels; ++c) MyPauseVoice(w->core[c], w->voice[c]);
    }
    // Before StreamPlay() this bit is the whole effect of a pause, and the voice thread holds the
    // key-on back until it is cleared.
    w->status_b |= kPaused;
}

void StreamRestart(int stream) {
    STREAM_WRK* w = Wrk(stream);
    if (!w || !(w->status_a & kInUse) || !(w->status_b & kPaused)) return;
    if (!(w->status_a & kPlayOk)) {
        Vantor_LogPrintf("StreamRestart() %d play_ok Not Yet\n", w->id);
    } else {
        MyRestartVoice(w->core[0], w->voice[0]);
        // The second channel takes its place from the first one's saved address plus the distance
        // between their buffers. Their own saved addresses were read one after the other and could
        // differ slightly.
        if (w->channels == 2)
            MyRestartVoiceOffset(w->core[1], w->voice[1], w->core[0], w->voice[0],
                                 int32_t(w->buf[1][kA] - w->buf[0][kA]));
    }
    w->status_b &= uint8_t(~kPaused);
    Vantor_IopWakeupThread(w->voice_thread);
}

void StreamVolSet(const IOP_STREAM_VOL* p) {
    STREAM_WRK* w = Wrk(p->stream);
    // The cores and voices are known only after StreamPlay(), so earlier volume commands are
    // ignored.
    if (!w || !(w->status_a & kPlayOk)) return;
    for (int c = 0; c < w->channels; ++c) VolSet(w->core[c], w->voice[c], p->vol[c]);
}

void StreamPitchSet(const IOP_STREAM_PITCH* p) {
    STREAM_WRK* w = Wrk(p->stream);
    if (!w || !(w->status_a & kPlayOk)) return;
    // Both channels get the same pitch, since they must run at the same speed to stay together.
    for (int c = 0; c < w->channels; ++c) PitchSet(w->core[c] | SD_VOICE(w->voice[c]), p->pitch);
}
