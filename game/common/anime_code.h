// The player of animation-code programs: 16-bit words ended by 0. Words
// 1..2047 steer the flow (loop start and loop end), 2048..4095 are frames
// and 4096 and up are commands; frames and commands go to an interpreter.
#pragma once

#include <cstdint>

class AnimeCodeManager;

// Decoding of flow words by group (word >> 9): operation and count.
extern const uint8_t scr_op_shift[4][2];
extern const uint16_t scr_op_mask[4][2];

enum : int { SCR_OP_LOOP_END = 1, SCR_OP_LOOP_START = 2 };
constexpr int SCR_LOOP_MAX = 3;

struct SCR_LOOP {
    const uint16_t* start;  // the loop-start word
    int32_t left;           // passes left, 0 endless
};

struct SCR_CUR {
    const uint16_t* pos = nullptr;
    int32_t ended = 1;
    AnimeCodeManager* manager = nullptr;
    SCR_LOOP loops[SCR_LOOP_MAX] = {};
    int32_t top = 0;

    // Consumes flow words until the word at pos is 0, a frame or a command;
    // returns that word.
    uint16_t Normalize();
};

class AnimeCodeInterpretor {
public:
    virtual ~AnimeCodeInterpretor() = default;
    virtual int Frame(const uint16_t* word) = 0;
    virtual void Command(const uint16_t* word) = 0;
    virtual int Query(const uint16_t* word) = 0;  // length of a frame word in frames
    virtual bool CanStep() = 0;                   // the current frame is over
    virtual void Play(short, short) {}
    virtual void Command3(short) {}
    virtual void Command4(short) {}
};

class AnimeCodeManager {
public:
    AnimeCodeManager() = default;
    virtual ~AnimeCodeManager() = default;

    // Advances to the next frame, executing the commands on the way; 0 when
    // the program has ended, there is no interpreter or it cannot step yet.
    virtual int Step();
    // Loop-end notification for derived managers.
    virtual void Reset() {}

    int Start(int index, int skip);
    int RunCommands();
    int GetLength(int index);

    SCR_CUR cur;
    AnimeCodeInterpretor* interp = nullptr;
    const uint16_t* const* table = nullptr;
    int32_t table_size = -1;  // entries of the table; -1 not known
    int32_t current = -1;

    // The program of a script number, none outside the table.
    const uint16_t* Program(int index) const;

private:
    void Begin(const uint16_t* program);
    // Commands up to the next frame; false at the end of the program.
    bool ExecuteCommands();
};

inline bool ScrIsFrameWord(uint16_t w) { return w >= 2048 && w < 4096; }
inline bool ScrIsCommandWord(uint16_t w) { return w >= 4096; }
