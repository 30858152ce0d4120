// The sound side (IOP) of the game: the command service that executes the
// per-frame command list, the sound driver that owns the 48 voices, the disc
// streams, the PCM streams, the file-load and file-stream services and the
// disc reads they share.
//
// Everything here runs on IOP threads or in IOP services, under the IOP run
// lock (ps2/iop_host.h), so only one piece of it runs at a time; the
// exceptions are the interrupt handlers named _intr_, which only signal
// semaphores, wake threads or touch sound-chip attributes.
#pragma once

#include <cstdint>

#include "game/iop/iop_com.h"

// --- Command service (iop) ----------------------------------------------------

extern "C" int start(void);
void* iopCommand(uint32_t function, void* buffer, int size);
void* iopCommandQuery(uint32_t function, void* buffer, int size);

// The reply record the command service sends back after each list.
IOP_RET* IopRetBuffer(void);
void SetStreamRet(int stream, uint64_t state_value);  // state | value << 32
void SetPCMStreamRet(int stream, uint32_t state);
void SetEndVoices(int core, uint32_t mask);

// Logs the free IOP memory with a tag ("after rpc_main", ...).
void IopPrintFreeMemory(const char* tag);

// An IOP semaphore with an initial and a maximum count (0: no cap).
int IopCreateSema(int initial, int max_count);
// The work pointer the calling IOP thread was created with.
void* IopThreadOption(void);

// SPU transfer channels 0 and 1.
int WaitSpuTransSema(void);
void SignalSpuTransSema(int channel);
int _intr_SignalTransCore(int channel, void* argument);
void WaitSPUTransEnd(int channel);
// One transfer of size bytes from IOP memory into sound memory through a
// channel of its own, waiting for its end.
void IopSpuTrans(const void* source, uint32_t sound_address, uint32_t size);
// The same through a channel the caller holds.
void IopSpuTransOn(int channel, const void* source, uint32_t sound_address, uint32_t size);

// --- Sound driver (iop_snd) ---------------------------------------------------

void FrameInitVoices(void);
void FrameWrkVoices(void);

void iopSndInit(const IOP_SND_INIT* p);
void iopSndSetEffect(const IOP_SND_EFFECT* p);
void SndVoiceStop(const IOP_VOICE_STOP* p);
void SndVoiceLoopSet(const IOP_VOICE_LOOP* p);
void SoundBufferPlay(const IOP_BUF_PLAY* p);
void SoundBufferStop(const IOP_BUF_VOICE* p);
void SoundBufferPause(const IOP_BUF_VOICE* p);
void SoundBufferRestart(const IOP_BUF_VOICE* p);
void SoundBufferSetVol(const IOP_BUF_VOL* p);
void SoundBufferSetPitch(const IOP_BUF_PITCH* p);

// Voice operations; every one ignores a core other than 0 or 1 and a voice
// outside 0..23.
bool IopValidVoice(int core, int voice);
void VolSetDirect(int core, int voice, uint32_t pair);
void VolSet(int core, int voice, uint32_t pair);
// vparam = voice * 2 | core, as the sound chip's register ids take it.
void PitchSet(int vparam, int16_t pitch);
void AdsrSet(int vparam, int16_t adsr1, uint16_t adsr2);
void EffectMix(int core, uint32_t mask, int on);
void MyOnVoice(int core, int voice, uint32_t address);
void MyOnVoiceAutoRelease(int core, int voice, uint32_t address);
void MyOnVoiceSub(int core, int voice, uint32_t address);
void MyOffVoice(int core, int voice);
void MyPauseVoice(int core, int voice);
void MyRestartVoice(int core, int voice);
void MyRestartVoiceOffset(int core, int voice, int ref_core, int ref_voice, int32_t offset);
void SetLoopAdrsStopBlock(int core, int voice);
void SetAdrsStopBlock(int core, int voice);
int IsInStopBlock(int core, int voice);
void iopSndVoiceStop(int core, int voice);
// A start address a key-on accepts: at most 0x1FFFFF and not below the end
// of the stop block.
int IsValidVoice(uint32_t address);
uint32_t IopStopBlockAddress(void);
// The current address, read until two reads agree.
uint32_t IopStableNax(int core, int voice);
void iopSndMain(void);

namespace VantorIopSndTest {
// Before command 5: no timer drives the sound thread; the test calls Tick.
void SetManualTicks(bool manual);
// One 500-microsecond step of the sound thread.
void Tick();
int Phase(int core, int voice);
}  // namespace VantorIopSndTest

// --- Disc reads (iop_cdread) --------------------------------------------------

// Command 1 creates the two disc semaphores; 3 searches the data image; 4
// sets the read mode.
void IopCdInit(void);
void IopCdSearch(const char* name16);
void IopCdSetMode(uint32_t mode);
// Once per received command list: the watchdog of a read in progress.
void IopCdWatchdogTick(void);
// The end position of IOP file 0, under the disc semaphore (query 0).
int IopCdFileEnd(void);
// Reads sectors of the data image (relative to the image searched by
// command 3). 1 on success; 0 after the bounded retries, with the buffer
// filled with 0 bytes.
int iopReqRead(uint32_t sector, uint32_t sectors, void* buffer);
int MyCdRead(uint32_t sector, uint32_t sectors, void* buffer);
void cdvd_callback(int kind);
int MyCdSeek(uint32_t sector);
int MyOpen(const char* name, int mode);
int MyClose(int fd);
int MyPcRead(int fd, void* buffer, int size);

// --- Disc streams (iop_stream) ------------------------------------------------

void StreamCreate(void);
void StreamRelease(void);
void StreamStart(const IOP_STREAM_START* p);
void StreamPlay(const IOP_STREAM_PLAY* p);
void StreamStop(int stream);
void StreamAbort(int stream);
void StreamPause(int stream);
void StreamRestart(int stream);
void StreamVolSet(const IOP_STREAM_VOL* p);
void StreamPitchSet(const IOP_STREAM_PITCH* p);

namespace VantorIopStreamTest {
// How often the stream's voice thread has armed the sound-chip interrupt and
// begun to wait for it.
int IrqWaits(int stream);
// A stream's sound-chip interrupt has come and its voice thread has not yet
// armed the next one: it is still taking the next slot into the half just
// played (waiting for the disc, if the reader is behind).
bool InterruptUnanswered();
}  // namespace VantorIopStreamTest

// --- File-load and file-stream services (iop_load) ----------------------------

void ClearLoadReq(void);
void CreateRPCLoadThread(void);
void CreateRPCLoadStmThread(void);
void* iopCommandLoad(uint32_t function, void* payload, int size);
void* iopCommandLoadStm(uint32_t function, void* payload, int size);
// Creates the semaphore that makes transfers to the EE exclusive.
void MyTransEEInit(void);
// One DMA transfer from IOP memory to an EE address (console address or host
// pointer), finished when it returns.
void MyTransEEWait(const void* source, uint64_t ee_destination, int size);

// --- PCM streams (iop_pcm) ----------------------------------------------------

void PCMStreamCreate(void);
void PCMStreamInit(int stream);
void PCMStreamStart(const IOP_PCM_START* p);
void PCMStreamPlay(const IOP_PCM_VOL* p);
void PCMStreamStop(int stream);
void PCMStreamPause(int stream);
void PCMStreamRestart(int stream);
void PCMStreamVolSet(const IOP_PCM_VOL* p);

namespace VantorIopPcmTest {
// How often the stream's reader has begun to wait for a half of its ring to
// be played out.
int HalfWaits(int stream);
}  // namespace VantorIopPcmTest

// --- Utilities (utility2i) ----------------------------------------------------

typedef void (*IopPrintHook)(const char* message);
uint32_t IopGetAlignUp(uint32_t value, int shift);
int IopRingBufAdd(int i, int n);
int IopRingBufCalcDiff(int a, int b, int n);
void IopSetAssertPreMessage(const char* message);
void IopSetPrintAssert(IopPrintHook hook);
void IopSetPrintWarning(IopPrintHook hook);
// Without a hook the assertion logs and returns: the caller runs on with the
// failure reported, instead of stopping a thread that others wait for.
void IopPrintAssertReal(const char* format, ...) __attribute__((format(printf, 1, 2)));
void IopPrintWarningReal(const char* format, ...) __attribute__((format(printf, 1, 2)));
void IopDumpMemReal(const void* address, int length, const char* title);
void IopPrintBit(uint32_t value);
int IopGetOffsetChar(const char* s, char ch);
int IopGetStrLen(const char* s);
int IopGetOffsetLastChar(const char* s, int start, char ch);
int IopFileExtensionMatch(const char* name, const char* ext);
uint32_t IopGetExtension(const char* name);
char* IopStrToLower(char* s);
const char* IopGetNameWithoutPath(const char* s);
int IopGetClampVal(int value, int upper, int lower);
float IopGetClampValF(float value, float upper, float lower);
float IopRotLimitChk2(float angle);
