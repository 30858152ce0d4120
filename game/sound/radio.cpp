/*
 * Runs the story's radios from a fixed table of placements and a small array of slots. RadioTurnOn
 * creates a Radio in a free slot, and its constructor asks for the sound banks. Each frame
 * RadioMain suspends or resumes the radios, measures distance and facing, picks the loudest and
 * then has Play start sounds and set volumes. RadioDraw works from the caption flag and volume
 * that Play left behind, so it belongs after RadioMain. Saving keeps just the entry numbers, and
 * loading builds the radios anew from them.
 */
#include "game/sound/radio.h"

#include "game/2d/layout_anim.h"
#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/player/player.h"
#include "game/ingame/movie_title.h"
#include "game/ingame/ev_chapter.h"
#include "game/ingame/ingame_wrk.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/subtitle.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"

#include <cmath>

// Dat indexes this table by entry, so a row's position must equal its first number. Row 18 has no
// voice and plays noise alone.
const RADIO_DAT radio_dat[RADIO_TABLE_MAX] = {
    {0, 0, 0x1B870000, 1, 1000.0f, {87.0f, 0.0f, 371.0f}, 1.0f},
    {1, 1, 0x1B890000, 0, 200.0f, {88.0f, -30.0f, 357.0f}, 1.0f},
    {2, 2, 0x1B8B0000, 0, 200.0f, {137.0f, -20.0f, 30.0f}, 1.0f},
    {3, 3, 0x1B8D0000, 0, 300.0f, {100.0f, -10.0f, 100.0f}, 1.0f},
    {4, 4, 0x1B410000, 0, 400.0f, {80.0f, -10.0f, 200.0f}, 1.0f},
    {5, 5, 0x1B750000, 0, 500.0f, {150.0f, -10.0f, 300.0f}, 1.0f},
    {6, 6, 0x1B8F0000, 0, 280.0f, {117.0f, -10.0f, 1386.0f}, 1.0f},
    {7, 7, 0x1B910000, 0, 280.0f, {131.0f, -135.0f, 1190.0f}, 1.0f},
    {8, 8, 0x1B930000, 0, 280.0f, {388.0f, -17.0f, 1159.0f}, 1.0f},
    {9, 9, 0x1B950000, 0, 280.0f, {-147.0f, -29.0f, 853.0f}, 1.0f},
    {10, 10, 0x1B970000, 0, 280.0f, {-192.0f, -30.0f, 958.0f}, 1.0f},
    {11, 11, 0x1B870000, 0, 500.0f, {-115.0f, -15.0f, 100.0f}, 1.0f},
    {12, 12, 0x1B8D0000, 0, 500.0f, {487.0f, -86.0f, 929.0f}, 1.0f},
    {13, 13, 0x1B890000, 0, 500.0f, {337.0f, -30.0f, 496.0f}, 1.0f},
    {14, -1, 0x1B870000, 1, 500.0f, {153.0f, -69.0f, 72.0f}, 1.0f},
    {15, -1, 0x1B8B0000, 0, 500.0f, {-49.0f, -85.0f, 392.0f}, 1.0f},
    {16, -1, 0x1B910000, 1, 350.0f, {219.0f, -72.0f, 121.0f}, 1.0f},
    {17, -1, 0x1B910000, 1, 500.0f, {102.0f, -104.0f, 166.0f}, 1.0f},
    {18, -1, -1, 1, 350.0f, {11.0f, -90.0f, 78.0f}, 1.0f},
};

namespace {

constexpr int kCaptionGroup = 124;
constexpr int kCaptionY = 380;
constexpr int kCaptionColour = 12;
constexpr float kCaptionFrom = 0.25f;
constexpr float kCaptionFull = 0.5f;
// A distance rate, not a distance: with a range of 500 it is reached 100 units from the radio.
constexpr float kNoiseFull = 0.8f;  // nearer than this the noise stays at full volume
constexpr int kCameraViewPhase = 33;
constexpr uint32_t kNoCaptionStatus = 0x80;
constexpr int kTurnOffAll = 0x8000;

Radio* radio_slot[RADIO_SLOT_MAX];
int16_t radio_save[RADIO_SLOT_MAX];

const RADIO_DAT& Dat(const Radio& r) { return radio_dat[r.entry]; }

// The upper half of a sound id is its bank: 0x1B870000 gives 0x1B87, which is 7047. Callers rule
// out the id -1 first.
int VoiceBank(const RADIO_DAT& d) { return int(uint32_t(d.voice) >> 16); }

void StopSounds(Radio& r) {
    SndSeFadeStop(r.voice, 0);
    SndSeFadeStop(r.noise, 0);
    // Clearing the handles lets Play start both sounds afresh after a resume.
    r.voice = r.noise = -1;
}

void Delete(int slot) {
    delete radio_slot[slot];
    radio_slot[slot] = nullptr;
}

int LeafPhase() {
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    // Without a leaf the result is -1, which cannot match kCameraViewPhase.
    return leaf ? leaf->phase : -1;
}

}  // namespace

namespace VantorRadioTest {
Radio* Slot(int i) { return i >= 0 && i < RADIO_SLOT_MAX ? radio_slot[i] : nullptr; }
}  // namespace VantorRadioTest

// Because this is noexcept, a null result makes the new expression yield null without running the
// constructor. RadioTurnOn relies on that to report failure.
void* Radio::operator new(size_t size) noexcept { return operator_new(size); }

void Radio::operator delete(void* address) noexcept { operator_delete(address); }

// The entry must be a valid row, since BankLoad looks it up at once. No sound starts here; that
// waits for Play.
Radio::Radio(int n)
    : entry(int16_t(n)), voice(-1), noise(-1), dist_rate(0.0f), face_rate(0.0f), volume(0.0f), suspended(0),
      caption(0) {
    BankLoad();
}

Radio::~Radio() {
    // A suspended radio has already given its banks back, so they must not be released a second
    // time.
    if (!suspended) Suspend();
}

void Radio::BankLoad() {
    // Loads and releases have to stay paired. Entry 5 has its voice in the noise bank, so it
    // requests that bank twice and BankRelease returns it twice.
    if (Dat(*this).voice != -1) SndSeBankLoad(VoiceBank(Dat(*this)));
    SndSeBankLoad(RADIO_NOISE_BANK);
}

void Radio::BankRelease() {
    // The sounds are stopped before the banks that hold them are released.
    StopSounds(*this);
    if (Dat(*this).voice != -1) SndSeBankRelease(VoiceBank(Dat(*this)), 0);
    SndSeBankRelease(RADIO_NOISE_BANK, 0);
}

void Radio::Suspend() {
    if (suspended) return;
    BankRelease();
    suspended = 1;
}

// Call this on a suspended radio only. There is no check here, and on an active one the banks
// would be requested again without a matching release.
void Radio::Resume() {
    suspended = 0;
    BankLoad();
}

float Radio::CalcDistRate(const float* position) {
    const float* at = Dat(*this).pos;
    const float dx = at[0] - position[0], dy = at[1] - position[1], dz = at[2] - position[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float range = Dat(*this).range;
    // With a range of 200, a distance of 50 gives 0.75 and one of 250 gives -0.25; RadioMain takes
    // the negative sign as out of range.
    dist_rate = d <= 0.0f ? 1.0f : (range - d) / range;
    return dist_rate;
}

float Radio::CalcFaceRate(const float* position, float rotation) {
    const float* at = Dat(*this).pos;
    float u[3] = {at[0] - position[0], at[1] - position[1], at[2] - position[2]};
    const float length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    // At the radio itself the direction has no length and becomes zero, which gives the same 0.75
    // as standing side-on.
    for (float& x : u) x = length > 0.0f ? x / length : 0.0f;
    const Vu0Vector ahead = {0.0f, 0.0f, 1.0f, 0.0f};
    Vu0Vector f;
    RotVectorY(rotation, f, ahead);
    // The dot product runs from -1 to 1 and is mapped to 0.5 to 1: facing away 0.5 + 0, side-on
    // 0.5 + 0.25, facing it 0.5 + 0.5.
    face_rate = 0.5f + (u[0] * f[0] + u[1] * f[1] + u[2] * f[2] + 1.0f) * 0.25f;
    return face_rate;
}

void Radio::Play(int loudest) {
    const RADIO_DAT& d = Dat(*this);
    // A sound starts once its bank has loaded. Until then its handle stays negative and the
    // attempt is repeated on the next frame.
    if (voice < 0 && d.voice != -1 && SndSeBankIsLoaded(VoiceBank(d)))
        voice = SndSePlay(uint32_t(d.voice), 0, 4096, 0, nullptr, 0);
    if (noise < 0 && SndSeBankIsLoaded(RADIO_NOISE_BANK)) noise = SndSePlay(RADIO_NOISE_SOUND, 0, 4096, 0, nullptr, 0);
    caption = loudest ? 1 : 0;
    volume = dist_rate * face_rate;
    SndSeVolFade(voice, int(volume * 100.0f), 0);
    // Noise carries further than the voice. At a distance rate of 0.5 and a face rate of 0.75 the
    // voice gets 37, while the noise gets 62.5 * 0.75, cut to 46.
    const float noise_level = dist_rate < kNoiseFull ? dist_rate / kNoiseFull * 100.0f : 100.0f;
    SndSeVolFade(noise, int(noise_level * face_rate), 0);
}

void Radio::DrawCaption() {
    const RADIO_DAT& d = Dat(*this);
    if (d.caption == -1 || !caption || volume <= kCaptionFrom) return;
    // The caption fades in between the two limits: a volume of 0.375 gives 0.125 * 4 * 128 = 64,
    // and from 0.5 on alpha is 128.
    const int alpha = volume < kCaptionFull ? int(uint8_t(int((volume - kCaptionFrom) * 4.0f * 128.0f))) : 128;
    MovieTitleDispMain(kCaptionGroup, d.caption, kCaptionY, kCaptionColour, 1, alpha, 1);
}

void RadioInit(void) {
    // No destructor runs here, so a radio still in a slot would keep its banks; RadioEnd is the
    // call that releases them.
    for (Radio*& r : radio_slot) r = nullptr;
}

int RadioTurnOn(int entry) {
    // The unsigned comparison rejects negative entries as well.
    if (uint32_t(entry) >= RADIO_TABLE_MAX) return 0;
    int slot = -1;
    for (int i = 0; i < RADIO_SLOT_MAX && slot < 0; ++i) {
        if (!radio_slot[i])
            slot = i;
        else if (radio_slot[i]->entry == entry)
            return 0;
    }
    if (slot < 0) return 0;
    radio_slot[slot] = new Radio(entry);
    return radio_slot[slot] ? 1 : 0;
}

// A negative entry such as -1 has bit 15 set too and so clears the slots.
void RadioTurnOff(int entry) {
    for (int i = 0; i < RADIO_SLOT_MAX; ++i)
        if (radio_slot[i] && ((entry & kTurnOffAll) || radio_slot[i]->entry == entry)) Delete(i);
}

void RadioEnd(void) {
    for (int i = 0; i < RADIO_SLOT_MAX; ++i)
        if (radio_slot[i]) Delete(i);
}

void RadioMain(void) {
    const PLYR_WRK* plyr = PlyrGetCurWrk();
    if (!plyr) return;
    const bool locked = IsLockTblOn(RADIO_LOCK);
    Radio* loudest = nullptr;
    float best = 0.0f;
    for (Radio* r : radio_slot) {
        if (!r) continue;
        if (locked || Dat(*r).mode != ingame_wrk.world) {
            // This repeats each frame while the condition lasts, which is harmless because Suspend
            // returns early the second time.
            r->Suspend();
            continue;
        }
        if (r->suspended) r->Resume();
        float loudness = 0.0f;
        const float rate = r->CalcDistRate(plyr->pos);
        if (rate < 0.0f) {
            // Zero rates make Play set both volumes to 0, so a radio out of range falls silent
            // without its sounds being stopped.
            r->dist_rate = r->face_rate = 0.0f;
        } else {
            r->face_rate = 0.0f;
            if (rate > 0.0f) loudness = rate * r->CalcFaceRate(plyr->pos, plyr->rot[1]);
        }
        // The strict comparison gives a tie to the lower slot and leaves no loudest radio when
        // none is audible.
        if (loudness > best) {
            best = loudness;
            loudest = r;
        }
    }
    // A second pass is needed because the loudest radio is known only after the whole array has
    // been measured.
    for (Radio* r : radio_slot)
        if (r && !r->suspended) r->Play(r == loudest);
}

void RadioDraw(void) {
    const PLYR_WRK* plyr = PlyrGetCurWrk();
    // Captions give way to other displays and to the radio lock. Without a current character the
    // view_bits test is skipped, and captions can still be drawn.
    if (IsLockTblOn(RADIO_LOCK) || LeafPhase() == kCameraViewPhase || (plyr && (plyr->view_bits & kNoCaptionStatus)) ||
        EvChapterDispIsActive() || LayoutAnimIsAnyVisible() || !SubTitleIsEnd())
        return;
    for (Radio* r : radio_slot)
        if (r) r->DrawCaption();
}

void RadioSaveStore(void) {
    for (int i = 0; i < RADIO_SLOT_MAX; ++i) radio_save[i] = radio_slot[i] ? radio_slot[i]->entry : int16_t(-1);
}

void RadioLoadRestore(void) {
    // Radios are added to those already present, so the slots should be empty first. Gaps close
    // up: saved slots 3, -1, 5 come back as 3 and 5 in slots 0 and 1.
    for (const int16_t entry : radio_save)
        if (entry >= 0 && entry < RADIO_TABLE_MAX) RadioTurnOn(entry);
}

// Hands out the buffer itself, which holds the current radios only after RadioSaveStore has run.
int RadioSaveGet(void** out) {
    *out = radio_save;
    return sizeof radio_save;
}
