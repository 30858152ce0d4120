// The SPU2 voice mixer: 48 voices (24 per core) decoding the console's 4-bit
// ADPCM from sound memory, resampled by pitch with cubic interpolation,
// shaped by the hardware envelope and mixed into dry and wet (reverb) busses,
// plus one streamed 16-bit input per core. The thread "iop_voice" renders
// blocks of 256 stereo frames at 48000 Hz onto an SDL audio stream bound to
// the default playback device; without a device it renders them all the
// same, on a clock of its own, and throws them away.
//
// Only the register layer (libsd.h) calls the Vantor_Voice operations. Every
// operation returns at once before initialisation and ignores a core above 1
// or a voice above 23; all but Vantor_VoiceSetMasterVolume take the mixer
// lock. Lock order: mixer lock, then reverb lock; the mixer never takes the
// IOP run lock.
#pragma once

#include <cstdint>

extern "C" {

// Once: resets the voices, opens audio output and starts the mixer thread.
// Without a device the sound is off but the thread mixes as with one, the
// blocks heard as the output clock (SetOutputClock) passes.
void Vantor_VoiceInit(void);
// Stops the mixer thread and closes the output; called by an exit handler
// that Vantor_VoiceInit registers, before the exit's static teardown.
void Vantor_VoiceShutdown(void);
// Copies bytes into sound memory (already checked to fit) under the mixer
// lock, so that the mixer reads a voice's samples either before or after.
void Vantor_VoiceWriteMemory(uint32_t address, const uint8_t* bytes, uint32_t size);
void Vantor_VoiceKeyOn(int core, uint32_t mask);
void Vantor_VoiceKeyOff(int core, uint32_t mask);
void Vantor_VoiceSetStartAddr(int core, int voice, uint32_t address);
void Vantor_VoiceSetLoopAddr(int core, int voice, uint32_t address);
// 0 left volume, 1 right volume, 2 pitch, 3 envelope settings 1, 4 envelope
// settings 2; other parameters are ignored.
void Vantor_VoiceSetParam(int core, int voice, int parameter, uint16_t value);
void Vantor_VoiceSetMixMasks(int core, uint32_t dry_left, uint32_t dry_right, uint32_t wet_left, uint32_t wet_right);
void Vantor_VoiceSetStereoPair(int core_a, int voice_a, int core_b, int voice_b);
void Vantor_VoiceSetMasterVolume(int core, int16_t left, int16_t right);
uint32_t Vantor_VoiceGetNowAddr(int core, int voice);
int Vantor_VoiceIsPlaying(int core, int voice);
// The stream reads 1024-byte blocks of 256 left then 256 right samples.
void Vantor_VoiceAutoDmaStart(int core, const uint8_t* data, uint32_t size, uint32_t offset);
void Vantor_VoiceAutoDmaStop(int core);
uint32_t Vantor_VoiceAutoDmaGetOffset(int core);
void Vantor_VoiceAutoDmaSetVolume(int core, uint16_t left, uint16_t right);

}  // extern "C"

namespace VantorVoice {

constexpr int kBlockFrames = 256;

// Initialises the mixer like Vantor_VoiceInit but opens no output and starts
// no thread: the caller pulls sound with Render. Tests and benchmarks mix this
// way; the device path runs the same block renderer. Does nothing once the
// mixer is initialised.
void InitDetached();

// Renders `frames` interleaved stereo frames (signed 16-bit) under the mixer
// lock. Blocks are rendered whole; the rest of a block is kept for the next
// call. Returns the frames written (0 before initialisation).
int Render(int16_t* out, int frames);

// The output device id (0 without a device or detached).
uint32_t OutputDevice();

// Whether the mixer thread runs: from Vantor_VoiceInit (with or without a
// device) until Vantor_VoiceShutdown, which the process's exit calls.
bool MixerRunning();

// The clock, in nanoseconds, by which the output drains without a device:
// 48000 frames a second of it. Null (the default) is the system's monotonic
// clock; tests step one of their own.
void SetOutputClock(uint64_t (*now_ns)());

// A voice's envelope, for tests and the developer tools: level 0..0x7FFF and
// phase 0 off, 1 attack, 2 decay, 3 sustain, 4 release.
int32_t EnvelopeLevel(int core, int voice);
int32_t EnvelopePhase(int core, int voice);

// Decodes one 16-byte ADPCM block into 28 samples, carrying the decoder
// history (h1 the last sample, h2 the one before).
void DecodeBlock(const uint8_t* block, int32_t& h1, int32_t& h2, int16_t out[28]);

}  // namespace VantorVoice
