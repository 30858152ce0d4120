/*
 * Keeps a register image of both sound cores and passes the writes that matter on to the voice
 * mixer and the reverb. Setters store into the image first, because several mixer calls take a
 * whole group of registers while the game writes them one at a time. Transfers finish inside the
 * call and then run the core's transfer handler on the caller's thread. In the other direction the
 * mixer thread reports voice ends and reached addresses, which touch only the end flags, the
 * interrupt address, the core attributes and the SPU2 handler; those are accessed atomically.
 * sceSdInit must come first, since it clears the image and starts the reverb and the voices.
 */
#include "ps2/libsd.h"

#include "ps2/iop_host.h"
#include "ps2/iop_voice.h"
#include "ps2/spu2_reverb.h"
#include "vantor/vantor_log.h"

#include <atomic>
#include <cstdarg>
#include <cstring>

namespace {

constexpr int kCoreVoices = 24;
constexpr int kAttributes = 16;
constexpr int kLogLimit = 8;

struct SdVoiceRegs {
    int32_t start_addr;
    int32_t loop_addr;
    int32_t now_addr;
    int32_t keyed_on;
    uint16_t param[8];
};

// `param` and `switches` are indexed by register number, bits 8..12 of the id: SD_P_MVOLL (0x980)
// is param[9] and SD_S_KON (0x1500) is switches[21]. `effect_end` waits here until
// sceSdSetEffectAttr hands it to the reverb.
struct SdCore {
    SdVoiceRegs voice[kCoreVoices];
    uint32_t end_flags;  // written by the mixer thread too: atomic access only
    uint32_t switches[32];
    uint16_t param[32];
    uint32_t irq_addr;
    uint16_t attr[kAttributes];
    sceSdTransIntrHandler trans_handler;
    void* trans_arg;
    uint32_t block_base;
    uint32_t block_size;
    uint32_t effect_end;
};

alignas(64) uint8_t sd_ram[SD_SOUND_RAM_SIZE];
SdCore sd_core[2];
std::atomic<sceSdSpu2IntrHandler> sd_spu2_handler{nullptr};
std::atomic<void*> sd_spu2_arg{nullptr};
std::atomic<uint32_t> sd_irq_serial{0};
std::atomic<int> voice_trans_logs{0};
std::atomic<int> remote_logs{0};
std::atomic<bool> irq_core_mismatch_logged{false};

int CoreOf(uint32_t id) { return int(id & 1); }
// The five bits allow 0..31, so callers check against kCoreVoices before indexing. Id 0x2047
// splits into register 0x2040 (SD_VA_SSA), voice 3 and core 1.
int VoiceOf(uint32_t id) { return int((id >> 1) & 0x1F); }
uint32_t RegisterOf(uint32_t id) { return id & 0xFFC0; }

// Fields the mixer thread reads while IOP threads write them.
template <typename T>
T LoadRelaxed(const T& field) {
    return __atomic_load_n(&field, __ATOMIC_RELAXED);
}
// Relaxed access keeps a single field from being read half written; it does not order one field
// against another.
template <typename T>
void StoreRelaxed(T& field, T value) {
    __atomic_store_n(&field, value, __ATOMIC_RELAXED);
}

bool LogAllowed(std::atomic<int>& count) { return count.fetch_add(1) < kLogLimit; }

// Also called after a dropped or empty transfer, so a driver that waits for the handler still goes
// on.
void CallTransHandler(int core) {
    SdCore& c = sd_core[core];
    if (c.trans_handler) c.trans_handler(core, c.trans_arg);
}

// Matches the 16 bytes from the interrupt address on: with 0x1000 armed, 0x1000 to 0x100F match
// and 0x1010 does not. The end is summed in 64 bits so that an address near the 32-bit limit
// cannot wrap.
bool IrqMatches(int core, uint32_t address) {
    const SdCore& c = sd_core[core];
    if (!(LoadRelaxed(c.attr[SD_C_IRQ_ENABLE >> 1]) & 1)) return false;
    const uint32_t irq = LoadRelaxed(c.irq_addr);
    return address >= irq && uint64_t(address) < uint64_t(irq) + 16;
}

// The address is widened with zeros, so the result is usable only when IOP memory lies in the low
// 4 GiB of the host's address space.
uint8_t* IopPointer(uint32_t address) { return reinterpret_cast<uint8_t*>(uintptr_t(address)); }

}  // namespace

extern "C" {

uint8_t* Vantor_SpuRamPointer(uint32_t address, uint32_t length) {
    // The address is checked first so that the subtraction cannot underflow. At 0x1FFFF0 a length
    // of 0x10 just fits and 0x11 gives null.
    if (address > SD_SOUND_RAM_SIZE - 1 || length > SD_SOUND_RAM_SIZE - address) return nullptr;
    return sd_ram + address;
}

// All or nothing, unlike sceSdVoiceTrans, which shortens a transfer that is too long. A size of 0
// at a valid address succeeds without writing.
int Vantor_SpuRamWrite(uint32_t address, const uint8_t* bytes, uint32_t size) {
    if (!Vantor_SpuRamPointer(address, size)) return 0;
    if (size > 0) Vantor_VoiceWriteMemory(address, bytes, size);
    return 1;
}

// Clearing the cores also drops the transfer handlers, so those must be set afterwards. Sound
// memory and the SPU2 handler are not reset here.
int sceSdInit(int) {
    std::memset(sd_core, 0, sizeof sd_core);
    // Reverb first: the mixer thread that the voices start reads it.
    Vantor_ReverbInit();
    Vantor_VoiceInit();
    return 0;
}

void sceSdSetParam(uint16_t id, uint16_t value) {
    const int core = CoreOf(id);
    SdCore& c = sd_core[core];
    const uint32_t reg = RegisterOf(id);
    // Ids below 0x800 are the eight voice parameters; everything above is a core register.
    if (reg < 0x800) {
        const int voice = VoiceOf(id);
        const int param = (id >> 8) & 0x7;
        if (voice >= kCoreVoices) return;
        c.voice[voice].param[param] = value;
        Vantor_VoiceSetParam(core, voice, param, value);
        return;
    }
    // Stored before the switch because the cases below send left and right together. Writing one
    // side resends the other from the image, so the two may be written in either order.
    c.param[(id >> 8) & 0x1F] = value;
    switch (reg) {
    case SD_P_MVOLL:
    case SD_P_MVOLR:
        Vantor_VoiceSetMasterVolume(core, int16_t(c.param[SD_P_MVOLL >> 8]), int16_t(c.param[SD_P_MVOLR >> 8]));
        break;
    case SD_P_EVOLL:
    case SD_P_EVOLR:
        Vantor_ReverbSetDepth(core, int16_t(c.param[SD_P_EVOLL >> 8]), int16_t(c.param[SD_P_EVOLR >> 8]));
        break;
    case SD_P_BVOLL:
    case SD_P_BVOLR:
        Vantor_VoiceAutoDmaSetVolume(core, c.param[SD_P_BVOLL >> 8], c.param[SD_P_BVOLR >> 8]);
        break;
    default:
        break;
    }
}

uint16_t sceSdGetParam(uint16_t id) {
    const SdCore& c = sd_core[CoreOf(id)];
    if (RegisterOf(id) < 0x800) {
        const int voice = VoiceOf(id);
        return voice < kCoreVoices ? c.voice[voice].param[(id >> 8) & 0x7] : 0;
    }
    return c.param[(id >> 8) & 0x1F];
}

void sceSdSetSwitch(uint16_t id, uint32_t mask) {
    const int core = CoreOf(id);
    SdCore& c = sd_core[core];
    // One bit per voice, and a core has 24 of them.
    mask &= 0xFFFFFF;
    c.switches[(id >> 8) & 0x1F] = mask;
    switch (RegisterOf(id)) {
    case SD_S_KON:
        for (int v = 0; v < kCoreVoices; ++v) {
            if (!(mask & (1u << v))) continue;
            c.voice[v].keyed_on = 1;
            c.voice[v].now_addr = c.voice[v].start_addr;
        }
        // Cleared before the key-on reaches the mixer. Done afterwards, it could wipe the flag of
        // a very short voice that had already ended on the mixer thread.
        __atomic_fetch_and(&c.end_flags, ~mask, __ATOMIC_RELAXED);
        Vantor_VoiceKeyOn(core, mask);
        break;
    case SD_S_KOFF:
        for (int v = 0; v < kCoreVoices; ++v)
            if (mask & (1u << v)) c.voice[v].keyed_on = 0;
        Vantor_VoiceKeyOff(core, mask);
        break;
    case SD_S_VMIXL:
    case SD_S_VMIXEL:
    case SD_S_VMIXR:
    case SD_S_VMIXER:
        // The mixer takes both dry masks and then both effect masks, which differs from the
        // register order L, EL, R, ER.
        Vantor_VoiceSetMixMasks(core, c.switches[SD_S_VMIXL >> 8], c.switches[SD_S_VMIXR >> 8],
                                c.switches[SD_S_VMIXEL >> 8], c.switches[SD_S_VMIXER >> 8]);
        break;
    default:
        break;
    }
}

uint32_t sceSdGetSwitch(uint16_t id) {
    const SdCore& c = sd_core[CoreOf(id)];
    // End flags live outside `switches` because the mixer sets them through Vantor_SdSetVoiceEnd;
    // a key-on clears them again.
    if (RegisterOf(id) == SD_S_ENDX) return LoadRelaxed(c.end_flags);
    return c.switches[(id >> 8) & 0x1F];
}

void sceSdSetAddr(uint16_t id, uint32_t address) {
    const int core = CoreOf(id);
    const int voice = VoiceOf(id);
    SdCore& c = sd_core[core];
    switch (RegisterOf(id)) {
    // Only recorded; a new end address reaches the reverb with the next sceSdSetEffectAttr.
    case SD_A_EEA: c.effect_end = address; break;
    case SD_A_IRQA: StoreRelaxed(c.irq_addr, address); break;
    case SD_VA_SSA:
        if (voice >= kCoreVoices) return;
        c.voice[voice].start_addr = int32_t(address);
        Vantor_VoiceSetStartAddr(core, voice, address);
        break;
    case SD_VA_LSAX:
        if (voice >= kCoreVoices) return;
        c.voice[voice].loop_addr = int32_t(address);
        Vantor_VoiceSetLoopAddr(core, voice, address);
        break;
    case SD_VA_NAX:
        if (voice >= kCoreVoices) return;
        // Kept in the image only, and overwritten when sceSdGetAddr next reads this register.
        c.voice[voice].now_addr = int32_t(address);
        break;
    default:
        break;
    }
}

uint32_t sceSdGetAddr(uint16_t id) {
    const int core = CoreOf(id);
    const int voice = VoiceOf(id);
    SdCore& c = sd_core[core];
    switch (RegisterOf(id)) {
    case SD_A_IRQA: return LoadRelaxed(c.irq_addr);
    case SD_VA_SSA: return voice < kCoreVoices ? uint32_t(c.voice[voice].start_addr) : 0;
    case SD_VA_LSAX: return voice < kCoreVoices ? uint32_t(c.voice[voice].loop_addr) : 0;
    case SD_VA_NAX: {
        if (voice >= kCoreVoices) return 0;
        SdVoiceRegs& v = c.voice[voice];
        // A playing voice reports the mixer's position; a voice that is not playing reports its
        // loop address.
        v.now_addr = Vantor_VoiceIsPlaying(core, voice) ? int32_t(Vantor_VoiceGetNowAddr(core, voice)) : v.loop_addr;
        return uint32_t(v.now_addr);
    }
    default: return 0;
    }
}

void sceSdSetCoreAttr(uint16_t id, uint16_t value) {
    const int core = CoreOf(id);
    // Bit 0 is the core and the bits above it the attribute: SD_C_IRQ_ENABLE with core 1 is id 5,
    // which gives attribute 2. The interrupt enable needs no forwarding, as IrqMatches reads it
    // from the image.
    const int attr = (id & 0xFE) / 2;
    if (attr >= kAttributes) return;
    StoreRelaxed(sd_core[core].attr[attr], value);
    if (attr == (SD_C_EFFECT_ENABLE >> 1)) Vantor_ReverbSetEnable(core, value != 0);
}

uint16_t sceSdGetCoreAttr(uint16_t id) {
    const int attr = (id & 0xFE) / 2;
    return attr < kAttributes ? LoadRelaxed(sd_core[CoreOf(id)].attr[attr]) : 0;
}

int sceSdVoiceTrans(int16_t channel, uint16_t, uint8_t* iop_address, uint32_t sound_address, uint32_t size) {
    const int core = channel & 1;
    if (iop_address && Vantor_IopMemIsBareOffset(iop_address)) {
        if (LogAllowed(voice_trans_logs))
            Vantor_LogPrintf("iop: sceSdVoiceTrans core=%d src=%p size=%#x is not IOP memory -- transfer dropped\n", core,
                             static_cast<void*>(iop_address), size);
    } else if (iop_address && sound_address < SD_SOUND_RAM_SIZE) {
        // A transfer running past the end of sound memory keeps the part that
        // fits; it is copied under the mixer lock, as every load is, so that
        // the mixer never reads a voice's samples while they are written.
        const uint32_t room = SD_SOUND_RAM_SIZE - sound_address;
        // For example, 0x200 bytes to 0x1FFF00 leave room for 0x100, so only the first 0x100 are
        // copied.
        const uint32_t n = size < room ? size : room;
        if (n > 0) Vantor_VoiceWriteMemory(sound_address, iop_address, n);
    }
    CallTransHandler(core);
    return 0;
}

// Reports completion every time, since sceSdVoiceTrans copies before it returns.
int sceSdVoiceTransStatus(int16_t, int16_t) { return 1; }

int sceSdBlockTrans(int16_t channel, uint16_t mode, uint8_t* iop_address, uint32_t size, ...) {
    const int core = channel & 1;
    SdCore& c = sd_core[core];
    if (mode == SD_TRANS_MODE_STOP) {
        // The position is read before the stop, while the stream can still report it.
        const uint32_t position = sceSdBlockTransStatus(channel, 0);
        Vantor_VoiceAutoDmaStop(core);
        return int(position);
    }
    uint32_t offset = 0;
    // The extra argument is read in this mode only, because other callers need not pass it. A
    // buffer at 0x10000 with start 0x10800 gives offset 0x800.
    if (mode == SD_BLOCK_TRANS_LOOP_FROM) {
        va_list args;
        va_start(args, size);
        const uint8_t* start = va_arg(args, uint8_t*);
        va_end(args);
        offset = uint32_t(uintptr_t(start) - uintptr_t(iop_address));
    }
    c.block_base = uint32_t(uintptr_t(iop_address));
    c.block_size = size;
    if (iop_address && size) Vantor_VoiceAutoDmaStart(core, iop_address, size, offset);
    // Runs once, as soon as the stream has been started, not when the buffer has been played.
    CallTransHandler(core);
    return 0;
}

uint32_t sceSdBlockTransStatus(int16_t channel, int16_t flag) {
    if (flag) return 0;
    const int core = channel & 1;
    const SdCore& c = sd_core[core];
    // An address, not a count: the buffer's base plus the mixer's offset, or the bare base when
    // the last block had size 0.
    return c.block_base + (c.block_size ? Vantor_VoiceAutoDmaGetOffset(core) : 0);
}

sceSdTransIntrHandler sceSdSetTransIntrHandler(int channel, sceSdTransIntrHandler handler, void* argument) {
    if (channel != 0 && channel != 1) return nullptr;
    SdCore& c = sd_core[channel];
    const sceSdTransIntrHandler previous = c.trans_handler;
    c.trans_handler = handler;
    c.trans_arg = argument;
    return previous;
}

sceSdSpu2IntrHandler sceSdSetSpu2IntrHandler(sceSdSpu2IntrHandler handler, void* argument) {
    // The argument goes in first so that a mixer thread loading the new handler finds its argument
    // in place.
    sd_spu2_arg.store(argument);
    return sd_spu2_handler.exchange(handler);
}

int sceSdSetEffectAttr(int core, const SdEffectAttr* attribute) {
    if (core < 0 || core > 1 || !attribute) return -1;
    SdCore& c = sd_core[core];
    // Uses the end address last set through SD_A_EEA, so that register has to be written before
    // this call. The core comes from the parameter; the record's own core field is not looked at.
    Vantor_ReverbSetPreset(core, attribute->mode, c.effect_end);
    Vantor_ReverbSetDepth(core, attribute->depth_L, attribute->depth_R);
    // Mirrored into the image so that a later write to one depth register resends the right value
    // for the other side.
    c.param[SD_P_EVOLL >> 8] = uint16_t(attribute->depth_L);
    c.param[SD_P_EVOLR >> 8] = uint16_t(attribute->depth_R);
    return 0;
}

int sceSdClearEffectWorkArea(int core, int, int) {
    if (core == 0 || core == 1) Vantor_ReverbClearWorkArea(core);
    return 0;
}

int sceSdRemoteInit(void) { return 0; }

int sceSdRemote(int, int command, ...) {
    va_list args;
    va_start(args, command);
    int result = 0;
    switch (command) {
    case 0x8010: {
        // Each value goes into a named local because C++ leaves the evaluation order of call
        // arguments open, and va_arg must run in sequence.
        const uint32_t a1 = va_arg(args, uint32_t);
        const uint32_t a2 = va_arg(args, uint32_t);
        sceSdSetParam(uint16_t(a1), uint16_t(a2));
        break;
    }
    case 0x80D0: {
        const uint32_t a1 = va_arg(args, uint32_t);
        const uint32_t a2 = va_arg(args, uint32_t);
        const uint32_t a3 = va_arg(args, uint32_t);
        const uint32_t a4 = va_arg(args, uint32_t);
        const uint32_t a5 = va_arg(args, uint32_t);
        result = sceSdVoiceTrans(int16_t(a1), uint16_t(a2), IopPointer(a3), a4, a5);
        break;
    }
    case 0x80E0: {
        const uint32_t a1 = va_arg(args, uint32_t);
        const uint16_t mode = uint16_t(va_arg(args, uint32_t));
        const uint32_t a3 = va_arg(args, uint32_t);
        const uint32_t a4 = va_arg(args, uint32_t);
        // Read in every mode, so callers must pass all five values even when the last is not used.
        const uint32_t a5 = va_arg(args, uint32_t);
        result = sceSdBlockTrans(int16_t(a1), mode, IopPointer(a3), a4,
                                 IopPointer(mode == SD_BLOCK_TRANS_LOOP_FROM ? a5 : 0));
        break;
    }
    case 0x8100: {
        const uint32_t a1 = va_arg(args, uint32_t);
        result = int(sceSdBlockTransStatus(int16_t(a1), 0));
        break;
    }
    default:
        if (LogAllowed(remote_logs)) Vantor_LogPrintf("sceSdRemote: unhandled function %#x\n", unsigned(command));
        break;
    }
    va_end(args);
    return result;
}

// The voice's own core is tried first and the other core only if that fails, so one address raises
// at most one interrupt. Without a handler nothing is counted or logged.
void Vantor_SdVoiceReachedAddress(int core, uint32_t address) {
    if (core < 0 || core > 1) return;
    const sceSdSpu2IntrHandler handler = sd_spu2_handler.load();
    if (!handler) return;
    if (IrqMatches(core, address)) {
        sd_irq_serial.fetch_add(1);
        // The handler receives a core mask: 1 for core 0, 2 for core 1. The serial is raised
        // first, so the handler already sees the new count.
        handler(core == 0 ? 1 : 2, sd_spu2_arg.load());
        return;
    }
    const int other = core ^ 1;
    if (IrqMatches(other, address)) {
        if (!irq_core_mismatch_logged.exchange(true))
            Vantor_LogPrintf(
                "SPU: IRQA armed on core %d but matched by a voice on core %d (adrs %x) -- the interrupt core "
                "and the voice's core differ\n",
                other, core, address);
        sd_irq_serial.fetch_add(1);
        // The mask names the core whose interrupt address matched, not the core the voice plays
        // on.
        handler(other == 0 ? 1 : 2, sd_spu2_arg.load());
    }
}

void Vantor_SdSetVoiceEnd(int core, int voice) {
    if (core < 0 || core > 1 || voice < 0 || voice >= kCoreVoices) return;
    // An atomic OR, because a key-on on another thread clears bits in the same word and a plain
    // update could lose one of the two. Voice 5 sets 0x20.
    __atomic_fetch_or(&sd_core[core].end_flags, 1u << voice, __ATOMIC_RELAXED);
}

// Counts handler calls, so a caller can detect a new interrupt by comparing two readings.
uint32_t Vantor_SdIrqSerial(void) { return sd_irq_serial.load(); }

}  // extern "C"
