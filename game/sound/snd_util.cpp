// The automatic bank-sound player.
#include "game/sound/snd_bank.h"
#include "game/sound/snd_buffer.h"

#include "ps2/libvu0.h"

#include <cstring>

namespace {

// Bytes a caller reserves for each slot; the array itself steps by sizeof(AUTO_BD_WRK), which the
// assertion below keeps within this.
constexpr int kOneWrkSize = 96;

enum State : uint32_t { kFree = 0, kWaitBank = 2, kPlaying = 3 };

constexpr uint8_t kFlag3D = 1 << 0;
constexpr uint8_t kFlagReverb = 1 << 1;
constexpr uint8_t kFlagPass = 1 << 2;

// One request. The vectors are copies because SND_3D_SET holds only pointers, and the sound starts
// on a later tick than the call that asked for it.
struct AUTO_BD_WRK {
    uint32_t state;
    int32_t bank;
    int32_t voice;
    int16_t pitch;
    int16_t volume;
    Vu0Vector position;
    Vu0Vector velocity;
    Vu0Vector facing;
    int32_t frames;
    uint8_t flags;
    bool has_velocity;
};
static_assert(sizeof(AUTO_BD_WRK) <= kOneWrkSize);

AUTO_BD_WRK* s_auto;
int s_slots;

void Copy(Vu0Vector to, const float* from) {
    if (from)
        std::memcpy(to, from, sizeof(Vu0Vector));
    else
        std::memset(to, 0, sizeof(Vu0Vector));
}

}  // namespace

int snd_utilGetOneWrkSize(void) { return kOneWrkSize; }

// Returns the address just past the reserved slots, so the caller can place its next block there;
// a negative count gives no slots.
void* snd_utilAutoBDInit(void* work, int slots) {
    s_auto = static_cast<AUTO_BD_WRK*>(work);
    s_slots = slots > 0 ? slots : 0;
    for (int i = 0; i < s_slots; ++i) s_auto[i] = AUTO_BD_WRK{};
    return static_cast<uint8_t*>(work) + kOneWrkSize * s_slots;
}

int GetVacantAutoBDWrk(void) {
    for (int i = 0; i < s_slots; ++i)
        if (s_auto[i].state == kFree) return i;
    return -1;
}

// Returns 1 when no slot is free, else 0 before anything is heard: snd_utilAutoBDMain starts the
// sound once the bank is ready.
int snd_utilAutoBDPlay(int body_file, int header_file, int reverb, int flag, int volume, int pitch, int frames,
                       SND_3D_SET* set) {
    const int i = GetVacantAutoBDWrk();
    if (i < 0) return 1;
    AUTO_BD_WRK& w = s_auto[i];
    w = AUTO_BD_WRK{};
    w.pitch = int16_t(pitch);
    w.volume = int16_t(volume);
    w.frames = frames;
    w.flags = uint8_t((set ? kFlag3D : 0) | (reverb ? kFlagReverb : 0) | (flag ? kFlagPass : 0));
    if (set) {
        Copy(w.position, set->position);
        Copy(w.velocity, set->velocity);
        Copy(w.facing, set->facing);
        w.has_velocity = set->velocity != nullptr;
    }
    w.bank = SndBankNew(body_file, header_file, 0);
    w.state = kWaitBank;
    return 0;
}

// Takes over a voice that already plays: entering at kPlaying skips the bank wait and the loop
// test, and the tick releases the bank once the voice ends.
int snd_utilAutoRelease(int voice_handle, int bank) {
    const int i = GetVacantAutoBDWrk();
    if (i < 0) return 1;
    s_auto[i] = AUTO_BD_WRK{};
    s_auto[i].voice = voice_handle;
    s_auto[i].bank = bank;
    s_auto[i].state = kPlaying;
    return 0;
}

// Moves each slot on by at most one state a call, so a voice started here is first tested for its
// end on the next call.
void snd_utilAutoBDMain(void) {
    for (int i = 0; i < s_slots; ++i) {
        AUTO_BD_WRK& w = s_auto[i];
        if (w.state == kWaitBank && SndBankIsReady(w.bank)) {
            // The sign test comes first, so the loop query is not made with a negative handle.
            if (w.bank < 0 || SndBankIsLoopSnd(w.bank, 0)) {
                // A looping sound would never end and free its bank.
                SndBankRelease(w.bank);
                w.state = kFree;
                continue;
            }
            SND_3D_SET set{w.position, w.has_velocity ? w.velocity : nullptr, nullptr};
            w.voice = SndBankPlay(w.bank, 0, (w.flags & kFlagReverb) ? 1 : 0, (w.flags & kFlagPass) ? 1 : 0, w.volume,
                                  w.pitch, w.frames, (w.flags & kFlag3D) ? &set : nullptr);
            w.state = kPlaying;
        } else if (w.state == kPlaying && !SndBufIsPlaying(w.voice)) {
            SndBankRelease(w.bank);
            w.state = kFree;
        }
    }
}
