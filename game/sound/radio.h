// Radios: placed sound sources of the story. A radio that events switch on
// plays a voice recording mixed with radio noise, louder the nearer the
// current character stands and the more they face it, and the loudest radio
// shows a caption. Up to six radios exist at a time; in-game play calls
// RadioMain once per frame and RadioDraw in its draw pass. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

enum : int {
    RADIO_TABLE_MAX = 19,
    RADIO_SLOT_MAX = 6,
    RADIO_LOCK = 26,  // the lock-table entry that silences every radio
    RADIO_NOISE_BANK = 7029,
};
constexpr uint32_t RADIO_NOISE_SOUND = 0x1B750000;

struct RADIO_DAT {
    int16_t entry;
    int16_t caption;  // message, -1 none
    int32_t voice;    // sound id, -1 none
    int32_t mode;     // sounds only while the in-game world byte equals it
    float range;
    float pos[3];
    float unused;  // always 1.0
};

extern const RADIO_DAT radio_dat[RADIO_TABLE_MAX];

// One radio; it lives on the object heap.
class Radio {
public:
    explicit Radio(int entry);
    ~Radio();
    Radio(const Radio&) = delete;
    Radio& operator=(const Radio&) = delete;
    // Null when the object heap is full.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* address) noexcept;

    void BankLoad();
    void BankRelease();
    void Suspend();
    void Resume();
    // Sets and returns the distance rate ((range - distance) / range, 1 at
    // the radio, below 0 out of range).
    float CalcDistRate(const float* position);
    // Sets and returns the facing rate: 0.5 facing away .. 1.0 facing it.
    float CalcFaceRate(const float* position, float rotation);
    void Play(int caption);
    void DrawCaption();

    int16_t entry;
    int32_t voice;  // voice handle, -1 none
    int32_t noise;
    float dist_rate;
    float face_rate;
    float volume;  // dist_rate * face_rate
    uint32_t suspended;
    uint32_t caption;  // 1 for the loudest radio of the frame
};

// All slots free (nothing deleted).
void RadioInit(void);
// 1 when a radio of the entry was created: 0 for an entry above 18, when a
// slot before the first free one holds that entry, or when all six are used.
int RadioTurnOn(int entry);
// With bit 15 set deletes every radio, else every radio of that entry.
void RadioTurnOff(int entry);
void RadioEnd(void);
void RadioMain(void);
void RadioDraw(void);
void RadioSaveStore(void);
void RadioLoadRestore(void);
// The save block: the entry of each slot or -1, 12 bytes.
int RadioSaveGet(void** out);

namespace VantorRadioTest {
Radio* Slot(int i);
}  // namespace VantorRadioTest
