// The sound driver: the 48 voices of the sound chip. Voice commands of the
// list are executed here; key-ons and key-offs are gathered and applied once
// per list; a 500-microsecond sound thread ramps every voice's volume toward
// its target and fades paused voices out; finished voices are parked in a
// silent stop block, and which voices sit there is reported to the game.
#include "game/iop/iop.h"

#include "ps2/iop_host.h"
#include "ps2/libsd.h"
#include "vantor/vantor_log.h"

#include <cstring>

namespace {

constexpr int kVoices = IOP_VOICES;
constexpr int kCoreVoices = IOP_CORE_VOICES;
// Sound memory is 2 MiB addressed in bytes, so the last usable address is 0x1FFFFF, one below
// this.
constexpr uint32_t kRamEnd = 0x200000;
constexpr uint32_t kStopBlockBytes = 64;
// Largest change per tick in each direction. Going from 0 to 0x3FFF (16383) takes 110 ticks, or 55
// ms; coming back down takes 41 ticks, or 20.5 ms.
constexpr int kRise = 150;
constexpr int kFall = 400;
constexpr uint32_t kTickUs = 500;

// Core attribute 5: digital-output mode; parameters 0x0D and 0x0E: the
// external input volumes.
constexpr uint16_t kAttrDigitalOut = 5 << 1;
constexpr uint16_t kParamAvolL = (0x0D << 8) + 0x80;
constexpr uint16_t kParamAvolR = (0x0E << 8) + 0x80;

// A pause enters kPausing while the tick fades the voice and kPaused once it is silent and its
// key-off is queued. A restart from there waits in kRestarting until the next tick queues the
// key-on and returns to kPlaying.
enum Phase : uint8_t { kPlaying = 0, kPausing = 1, kPaused = 2, kRestarting = 3 };

struct VoiceWrk {
    int16_t vol_l, vol_r;        // current
    int16_t target_l, target_r;  // reached by the ramp
    uint32_t saved_addr;         // the next key-on's start address
    uint8_t phase;
};

VoiceWrk s_voice[kVoices];
// One bit per voice, held here until FrameWrkVoices() sends them. The queue functions keep a voice
// out of both masks at the same time.
uint32_t s_key_on[2];
uint32_t s_key_off[2];
uint32_t s_auto_release[2];
// The end flags as the last pass saw them, so that a flag that stays set is acted on once.
uint32_t s_prev_endx[2];
uint32_t s_reverb_send[2];
uint32_t s_effect_mode[2];
// Both stay 0 until iopSndInit() accepts an address. Until then the range is empty and
// IsInStopBlock() answers 0.
uint32_t s_stop_block;
uint32_t s_stop_block_end;
alignas(64) uint8_t s_stop_block_data[kStopBlockBytes];

int s_snd_thread = -1;
int s_timer = -1;
IopSysClock s_tick_clock;
bool s_manual_ticks;

// The indices are not checked here, so callers validate them with IopValidVoice() first or loop
// within the limits.
VoiceWrk& Wrk(int core, int voice) { return s_voice[core * kCoreVoices + voice]; }
// The core sits in bit 0 and the voice number above it: core 1, voice 5 gives 11. The register
// selector is ORed on top of this.
uint16_t Vid(int core, int voice) { return uint16_t(core | SD_VOICE(voice)); }

// With interrupts suspended, as the console did around address writes.
struct IntrOff {
    // Interrupts stay off until the enclosing block ends, so the block's extent decides how much
    // is covered.
    IntrOff() { Vantor_IopCpuSuspendIntr(&state); }
    ~IntrOff() { Vantor_IopCpuResumeIntr(state); }
    int state = 0;
};

// Bit 15 must stay clear because it switches the register to sweep mode. A negative volume keeps
// its sign in bit 14: -1 is written as 0x7FFF.
void WriteVolume(int core, int voice, int16_t left, int16_t right) {
    const uint16_t id = Vid(core, voice);
    const uint16_t l = uint16_t(left) & 0x7FFF, r = uint16_t(right) & 0x7FFF;
    // Writing the value the register already holds changes nothing.
    if (sceSdGetParam(id | SD_VP_VOLL) != l) sceSdSetParam(id | SD_VP_VOLL, l);
    if (sceSdGetParam(id | SD_VP_VOLR) != r) sceSdSetParam(id | SD_VP_VOLR, r);
}

// The last step lands exactly on the target. From 1000, a target of 1100 is reached at once, 2000
// gives 1150 and 0 gives 600. The step size follows the signed value and not the loudness, so a
// negative volume growing louder moves by 400.
int16_t StepToward(int16_t current, int16_t target) {
    const int16_t diff = int16_t(uint16_t(target) - uint16_t(current));
    if (diff > kRise) return int16_t(current + kRise);
    if (diff < -kFall) return int16_t(current - kFall);
    return target;
}

// Approaches zero from either side without passing it, which the end of a pause fade relies on.
// 1000 goes to 600, 200, 0; -1000 goes to -850 and so on, and anything from -150 up becomes 0.
int16_t StepToZero(int16_t current) {
    const uint16_t u = uint16_t(current);
    if (u == 0) return 0;
    if (u <= 0x8000) return u <= kFall ? 0 : int16_t(u - kFall);
    return current >= -kRise ? 0 : int16_t(current + kRise);
}

// A key-on that meets an unsent key-off cancels it, and neither reaches the chip. Otherwise the
// voice needs a valid saved address, so one that has not been given an address since
// FrameInitVoices() stays silent.
void QueueKeyOn(int core, int voice) {
    const uint32_t bit = 1u << voice;
    if (s_key_off[core] & bit)
        s_key_off[core] &= ~bit;
    else if (IsValidVoice(Wrk(core, voice).saved_addr))
        s_key_on[core] |= bit;
}

void QueueKeyOff(int core, int voice) {
    const uint32_t bit = 1u << voice;
    if (s_key_on[core] & bit)
        s_key_on[core] &= ~bit;
    else
        s_key_off[core] |= bit;
}

// An auto_release of 0 clears the voice's bit, 1 sets it and -1 leaves it as it was. An invalid
// address is ignored, and the key-on then starts from the address saved before.
void OnVoice(int core, int voice, uint32_t address, int auto_release) {
    if (!IopValidVoice(core, voice)) return;
    const uint32_t bit = 1u << voice;
    if (auto_release == 0) s_auto_release[core] &= ~bit;
    if (auto_release == 1) s_auto_release[core] |= bit;
    VoiceWrk& w = Wrk(core, voice);
    w.phase = kPlaying;
    if (IsValidVoice(address)) w.saved_addr = address;
    QueueKeyOn(core, voice);
}

// Advances one voice by one tick. Key changes are only queued here and reach the chip at the next
// FrameWrkVoices().
void TickVoice(int core, int voice) {
    VoiceWrk& w = Wrk(core, voice);
    switch (w.phase) {
    // The volumes are at zero after the pause, so falling through to the ramp fades the voice in
    // from silence in the same tick.
    case kRestarting:
        w.phase = kPlaying;
        s_auto_release[core] &= ~(1u << voice);
        QueueKeyOn(core, voice);
        [[fallthrough]];
    case kPlaying:
        w.vol_l = StepToward(w.vol_l, w.target_l);
        w.vol_r = StepToward(w.vol_r, w.target_r);
        WriteVolume(core, voice, w.vol_l, w.vol_r);
        break;
    case kPausing:
    case kPaused:
        w.vol_l = StepToZero(w.vol_l);
        w.vol_r = StepToZero(w.vol_r);
        WriteVolume(core, voice, w.vol_l, w.vol_r);
        // Both sides must be silent before the key-off, or the cut would be heard. Moving to
        // kPaused queues it just once.
        if (w.phase == kPausing && w.vol_l == 0 && w.vol_r == 0) {
            w.phase = kPaused;
            QueueKeyOff(core, voice);
        }
        break;
    default: break;
    }
}

void Tick() {
    for (int core = 0; core < 2; ++core)
        for (int v = 0; v < kCoreVoices; ++v) TickVoice(core, v);
}

// Only wakes the thread, which does the volume work outside the interrupt. Returning the same
// count keeps the period at 500 microseconds.
uint32_t _intr_iopSndTimer(void*) {
    Vantor_IopWakeupThread(s_snd_thread);
    return s_tick_clock.low;
}

void StartSoundThread() {
    if (s_snd_thread < 0) {
        IopThreadParam param{};
        param.thread = iopSndMain;
        param.stackSize = 2048;
        param.priority = 90;
        s_snd_thread = Vantor_IopCreateThread(&param);
        if (s_snd_thread < 0 || Vantor_IopStartThread(s_snd_thread, nullptr) < 0) {
            IopPrintAssertReal("Can NOT start the sound thread ...\n");
            return;
        }
    }
    // With manual ticks the thread exists but no timer wakes it. The second test keeps a repeated
    // iopSndInit() from allocating another timer.
    if (s_manual_ticks || s_timer >= 0) return;
    Vantor_IopUSec2SysClock(kTickUs, &s_tick_clock);
    s_timer = Vantor_IopAllocHardTimer(1, 32, 1);
    if (s_timer < 0) {
        IopPrintAssertReal("Can NOT allocate hard timer ...\n");
        return;
    }
    if (Vantor_IopSetTimerHandler(s_timer, s_tick_clock.low, _intr_iopSndTimer, nullptr) < 0) {
        IopPrintAssertReal("Can NOT set timeup timer handler ...\n");
        return;
    }
    if (Vantor_IopSetupHardTimer(s_timer, 1, 0, 1) < 0) {
        IopPrintAssertReal("Can NOT setup hard timer ...\n");
        return;
    }
    if (Vantor_IopStartHardTimer(s_timer) < 0) IopPrintAssertReal("Can NOT start hard timer ...\n");
}

}  // namespace

namespace VantorIopSndTest {
// Read only in StartSoundThread(), so it has to be set before iopSndInit() to keep the timer from
// starting.
void SetManualTicks(bool manual) { s_manual_ticks = manual; }
// Under the run lock, as the timer's handler runs.
void Tick() {
    Vantor_IopBklEnter();
    ::Tick();
    Vantor_IopBklLeave();
}
int Phase(int core, int voice) { return IopValidVoice(core, voice) ? Wrk(core, voice).phase : -1; }
}  // namespace VantorIopSndTest

bool IopValidVoice(int core, int voice) { return (core == 0 || core == 1) && voice >= 0 && voice < kCoreVoices; }

// Checks a sound-memory address, not a voice number: it must lie past the stop block and below
// 0x200000.
int IsValidVoice(uint32_t address) { return address <= kRamEnd - 1 && address >= s_stop_block_end; }

uint32_t IopStopBlockAddress(void) { return s_stop_block; }

// A playing voice moves on while its address is being read, so a value counts only when two reads
// in a row agree.
uint32_t IopStableNax(int core, int voice) {
    const uint16_t id = Vid(core, voice) | SD_VA_NAX;
    uint32_t a = sceSdGetAddr(id);
    for (;;) {
        const uint32_t b = sceSdGetAddr(id);
        if (a == b) return a;
        a = b;
    }
}

void FrameInitVoices(void) {
    std::memset(s_key_on, 0, sizeof s_key_on);
    std::memset(s_key_off, 0, sizeof s_key_off);
    std::memset(s_auto_release, 0, sizeof s_auto_release);
    std::memset(s_prev_endx, 0, sizeof s_prev_endx);
    for (VoiceWrk& w : s_voice) {
        w = VoiceWrk{};
        // All ones fails IsValidVoice(), which marks the voice as having no start address yet.
        w.saved_addr = 0xFFFFFFFFu;
    }
}

// Ends are examined before the gathered key-ons go out, so the end points reported belong to what
// was playing before this pass.
void FrameWrkVoices(void) {
    for (int core = 0; core < 2; ++core) {
        sceSdSetSwitch(uint16_t(core | SD_S_VMIXEL), s_reverb_send[core]);
        sceSdSetSwitch(uint16_t(core | SD_S_VMIXER), s_reverb_send[core]);
        uint32_t end_points = 0;
        for (int v = 0; v < kCoreVoices; ++v)
            if (IsInStopBlock(core, v)) end_points |= 1u << v;
        const uint32_t endx = sceSdGetSwitch(uint16_t(core | SD_S_ENDX));
        // Picks the ends that are new and belong to auto-release voices. With flags 0110, previous
        // flags 0010 and auto-release 0111 the result is 0100.
        const uint32_t released = endx & ~s_prev_endx[core] & s_auto_release[core];
        for (int v = 0; v < kCoreVoices; ++v)
            if (released & (1u << v)) SetLoopAdrsStopBlock(core, v);
        s_prev_endx[core] = endx;
        SetEndVoices(core, end_points);
        if (s_key_on[core]) {
            // Covers the start addresses and the key-on together. The addresses must be in place
            // first, as the key-on makes each voice begin at its own.
            IntrOff intr;
            for (int v = 0; v < kCoreVoices; ++v)
                if (s_key_on[core] & (1u << v)) sceSdSetAddr(Vid(core, v) | SD_VA_SSA, Wrk(core, v).saved_addr);
            sceSdSetSwitch(uint16_t(core | SD_S_KON), s_key_on[core]);
            // Forgets the old end flag of a voice just keyed on. A short sound that ends before
            // the next pass is then still seen as a new end.
            s_prev_endx[core] &= ~s_key_on[core];
            s_key_on[core] = 0;
        }
        if (s_key_off[core]) {
            sceSdSetSwitch(uint16_t(core | SD_S_KOFF), s_key_off[core]);
            s_key_off[core] = 0;
        }
    }
}

void iopSndInit(const IOP_SND_INIT* p) {
    Vantor_LogPrintf("sceSdGetParam(SPU_CORE_1 | SD_P_MMIX) = 0x%x\n", sceSdGetParam(SD_CORE_0 | SD_P_MMIX));
    Vantor_LogPrintf("sceSdGetParam(SPU_CORE_2 | SD_P_MMIX) = 0x%x\n", sceSdGetParam(SD_CORE_1 | SD_P_MMIX));
    Vantor_LogPrintf("sceSdGetParam(SPU_CORE_2 | SD_P_AVOLL) = 0x%x\n", sceSdGetParam(SD_CORE_1 | kParamAvolL));
    sceSdInit(0);
    sceSdSetParam(SD_CORE_0 | SD_P_MMIX, 0xFC0);
    sceSdSetParam(SD_CORE_1 | SD_P_MMIX, 0xFCC);
    sceSdSetCoreAttr(kAttrDigitalOut, uint16_t(p->dig_attr | 0x80));
    for (int core = 0; core < 2; ++core) {
        sceSdSetAddr(uint16_t(core | SD_A_EEA), 0x1FFFFF);
        SdEffectAttr attr{};
        attr.core = core;
        sceSdSetEffectAttr(core, &attr);
        // Repeated until the driver accepts the clear.
        while (sceSdClearEffectWorkArea(core, 0, 0) < 0) {
        }
    }
    for (int core = 0; core < 2; ++core) {
        sceSdSetParam(uint16_t(core | SD_P_MVOLL), p->mvol);
        sceSdSetParam(uint16_t(core | SD_P_MVOLR), p->mvol);
        sceSdSetSwitch(uint16_t(core | SD_S_VMIXL), 0xFFFFFF);
        sceSdSetSwitch(uint16_t(core | SD_S_VMIXR), 0xFFFFFF);
        sceSdSetCoreAttr(uint16_t(core | SD_C_EFFECT_ENABLE), 0);
        // Mode 0 here makes the next nonzero mode in iopSndSetEffect() go through the full setup.
        s_effect_mode[core] = 0;
    }
    sceSdSetParam(SD_CORE_1 | kParamAvolL, 0x7FFF);
    sceSdSetParam(SD_CORE_1 | kParamAvolR, 0x7FFF);

    const uint32_t stop = uint32_t(p->stop_block);
    // The highest start accepted is 0x1FFFC0, so that all 64 bytes fit. A refused address leaves
    // the previous stop block in force.
    if (stop <= kRamEnd - kStopBlockBytes) {
        std::memset(s_stop_block_data, 0, sizeof s_stop_block_data);
        // Each 16-byte ADPCM block gets the end, repeat and loop-start flags, so a voice that
        // enters one keeps looping on it, and the zero samples make it silent.
        for (uint32_t b = 0; b < kStopBlockBytes; b += 16) s_stop_block_data[b + 1] = 7;
        // The silent data has to be in sound memory before any voice is pointed at it.
        IopSpuTrans(s_stop_block_data, stop, kStopBlockBytes);
        s_stop_block = stop;
        s_stop_block_end = stop + kStopBlockBytes;
        for (int core = 0; core < 2; ++core)
            for (int v = 0; v < kCoreVoices; ++v) SetLoopAdrsStopBlock(core, v);
    } else {
        Vantor_LogPrintf("iopSndInit() stop block address %x is outside sound memory\n", stop);
    }
    StartSoundThread();
    Vantor_LogPrintf("iopSndInit() Good! mvol[%d] \n", p->mvol);
}

void iopSndSetEffect(const IOP_SND_EFFECT* p) {
    const int core = p->core;
    const uint32_t mode = p->attr.mode;
    if ((core != 0 && core != 1) || mode > 9) return;
    int enable;
    // The mode is already running, so only its depth changes. The work area is not cleared again,
    // and a new delay or feedback has no effect on this path.
    if (mode != 0 && mode == s_effect_mode[core]) {
        sceSdSetParam(uint16_t(core | SD_P_EVOLL), uint16_t(p->attr.depth_l));
        sceSdSetParam(uint16_t(core | SD_P_EVOLR), uint16_t(p->attr.depth_r));
        return;
    }
    if (mode != 0) {
        if (p->end_addr > kRamEnd - 1) {
            Vantor_LogPrintf("iopSndSetEffect() work area end %x is outside sound memory\n", p->end_addr);
            return;
        }
        // The clear needs a transfer channel, which is borrowed from the shared pool and given
        // back at once.
        const int channel = WaitSpuTransSema();
        sceSdClearEffectWorkArea(core, channel, int(mode));
        SignalSpuTransSema(channel);
        sceSdSetAddr(uint16_t(core | SD_A_EEA), p->end_addr);
        SdEffectAttr attr{};
        attr.core = int32_t(p->attr.core);
        attr.mode = int32_t(mode);
        attr.depth_L = p->attr.depth_l;
        attr.depth_R = p->attr.depth_r;
        attr.delay = p->attr.delay;
        attr.feedback = p->attr.feedback;
        sceSdSetEffectAttr(core, &attr);
        enable = 1;
    } else {
        Vantor_LogPrintf("effect off\n");
        enable = 0;
    }
    {
        IntrOff intr;
        sceSdSetCoreAttr(uint16_t(core | SD_C_EFFECT_ENABLE), uint16_t(enable));
    }
    s_effect_mode[core] = mode;
}

// Sends no key-off: the voice plays on to its next end-and-repeat block and loops from there into
// the silent stop block.
void SndVoiceStop(const IOP_VOICE_STOP* p) { SetLoopAdrsStopBlock(p->core, p->voice); }

void SndVoiceLoopSet(const IOP_VOICE_LOOP* p) {
    if (!IopValidVoice(p->core, p->voice)) return;
    Vantor_LogPrintf("LoopAdrs Set core[%d] voice[%d] adrs[%x]\n", p->core, p->voice, p->addr);
    IntrOff intr;
    sceSdSetAddr(Vid(p->core, p->voice) | SD_VA_LSAX, p->addr);
}

// Bit 6 of the flags is the core, bit 5 turns auto-release off and bit 0 turns the effect send on;
// 0x61 means core 1, no auto-release, with effect. The voice is set up before its key-on is
// queued.
void SoundBufferPlay(const IOP_BUF_PLAY* p) {
    const int core = (p->flags >> 6) & 1;
    if (p->voice >= uint32_t(kCoreVoices)) return;
    const int voice = int(p->voice);
    VolSetDirect(core, voice, p->vol);
    PitchSet(Vid(core, voice), p->pitch);
    AdsrSet(Vid(core, voice), p->adsr1, p->adsr2);
    EffectMix(core, 1u << voice, p->flags & 1);
    if (p->flags & 0x20)
        MyOnVoice(core, voice, p->addr);
    else
        MyOnVoiceAutoRelease(core, voice, p->addr);
}

// The key-off alone would not park the voice. The new loop address is also what IsInStopBlock()
// looks for.
void SoundBufferStop(const IOP_BUF_VOICE* p) {
    if (!IopValidVoice(p->core, p->voice)) return;
    MyOffVoice(p->core, p->voice);
    SetLoopAdrsStopBlock(p->core, p->voice);
}

void SoundBufferPause(const IOP_BUF_VOICE* p) { MyPauseVoice(p->core, p->voice); }
void SoundBufferRestart(const IOP_BUF_VOICE* p) { MyRestartVoice(p->core, p->voice); }
void SoundBufferSetVol(const IOP_BUF_VOL* p) { VolSet(p->core, p->voice, p->vol); }

void SoundBufferSetPitch(const IOP_BUF_PITCH* p) {
    if (IopValidVoice(p->core, p->voice)) PitchSet(Vid(p->core, p->voice), p->pitch);
}

// Left is the low half of the pair and right the high half: 0x20001000 gives 0x1000 left and
// 0x2000 right. Setting current and target together skips the ramp. Zero is written at once; other
// values wait for the next tick.
void VolSetDirect(int core, int voice, uint32_t pair) {
    if (!IopValidVoice(core, voice)) return;
    VoiceWrk& w = Wrk(core, voice);
    w.vol_l = w.target_l = int16_t(pair & 0xFFFF);
    w.vol_r = w.target_r = int16_t(pair >> 16);
    if (pair == 0) {
        sceSdSetParam(Vid(core, voice) | SD_VP_VOLL, 0);
        sceSdSetParam(Vid(core, voice) | SD_VP_VOLR, 0);
    }
}

// Moves only the target, and the tick ramps toward it. On a paused voice the new target takes
// effect after the restart.
void VolSet(int core, int voice, uint32_t pair) {
    if (!IopValidVoice(core, voice)) return;
    VoiceWrk& w = Wrk(core, voice);
    w.target_l = int16_t(pair & 0xFFFF);
    w.target_r = int16_t(pair >> 16);
}

// Takes a combined core and voice value as built by Vid() and unpacks it only to check it.
void PitchSet(int vparam, int16_t pitch) {
    if (IopValidVoice(vparam & 1, (vparam >> 1) & 0x1F)) sceSdSetParam(uint16_t(vparam) | SD_VP_PITCH, uint16_t(pitch));
}

void AdsrSet(int vparam, int16_t adsr1, uint16_t adsr2) {
    if (!IopValidVoice(vparam & 1, (vparam >> 1) & 0x1F)) return;
    sceSdSetParam(uint16_t(vparam) | SD_VP_ADSR1, uint16_t(adsr1));
    sceSdSetParam(uint16_t(vparam) | SD_VP_ADSR2, adsr2);
}

// Changes only the stored mask; FrameWrkVoices() writes it to the chip.
void EffectMix(int core, uint32_t mask, int on) {
    if (core != 0 && core != 1) return;
    if (on)
        s_reverb_send[core] |= mask & 0xFFFFFF;
    else
        s_reverb_send[core] &= ~mask;
}

void MyOnVoice(int core, int voice, uint32_t address) { OnVoice(core, voice, address, 0); }
void MyOnVoiceAutoRelease(int core, int voice, uint32_t address) { OnVoice(core, voice, address, 1); }
void MyOnVoiceSub(int core, int voice, uint32_t address) { OnVoice(core, voice, address, -1); }

void MyOffVoice(int core, int voice) {
    if (!IopValidVoice(core, voice)) return;
    // Leaving the pause phases drops a fade or restart in progress, so the tick queues no further
    // key change for it.
    Wrk(core, voice).phase = kPlaying;
    QueueKeyOff(core, voice);
}

void MyPauseVoice(int core, int voice) {
    if (!IopValidVoice(core, voice)) return;
    VoiceWrk& w = Wrk(core, voice);
    // The voice is already keyed off, or its restart has not been ticked yet. The address saved at
    // the first pause is kept, because the voice is no longer playing there.
    if (w.phase == kPaused || w.phase == kRestarting) {
        w.phase = kPaused;
        return;
    }
    const uint32_t now = IopStableNax(core, voice);
    // Taken before the fade begins, so a restart repeats the faded part. A place inside the stop
    // block is not worth resuming and is not saved.
    if (now < kRamEnd && now >= s_stop_block_end) w.saved_addr = now;
    w.phase = kPausing;
}

void MyRestartVoice(int core, int voice) {
    if (!IopValidVoice(core, voice)) return;
    VoiceWrk& w = Wrk(core, voice);
    // A voice still fading out has not been keyed off, so it goes straight back to kPlaying and
    // ramps up without a new key-on.
    w.phase = (w.phase == kPaused || w.phase == kRestarting) ? kRestarting : kPlaying;
}

void MyRestartVoiceOffset(int core, int voice, int ref_core, int ref_voice, int32_t offset) {
    if (!IopValidVoice(core, voice) || !IopValidVoice(ref_core, ref_voice)) return;
    MyRestartVoice(core, voice);
    // Places this voice as far into its own buffer as the reference voice is in its buffer, so a
    // stereo pair resumes in step. A negative offset works through unsigned wrap-around.
    Wrk(core, voice).saved_addr = Wrk(ref_core, ref_voice).saved_addr + uint32_t(offset);
}

void SetLoopAdrsStopBlock(int core, int voice) {
    if (!IopValidVoice(core, voice)) return;
    IntrOff intr;
    sceSdSetAddr(Vid(core, voice) | SD_VA_LSAX, s_stop_block);
}

void SetAdrsStopBlock(int, int) {}

// Both conditions are needed: the loop address changes as soon as a stop is requested, while the
// voice may still be playing its old data.
int IsInStopBlock(int core, int voice) {
    if (!IopValidVoice(core, voice)) return 0;
    if (sceSdGetAddr(Vid(core, voice) | SD_VA_LSAX) != s_stop_block) return 0;
    const uint32_t now = IopStableNax(core, voice);
    return now >= s_stop_block && now < s_stop_block_end ? 1 : 0;
}

void iopSndVoiceStop(int, int) {}

void iopSndMain(void) {
    while (Vantor_IopSleepThread() == 0) Tick();
}
