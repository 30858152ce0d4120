/*
 * Plays animation programs by moving a cursor over 16-bit words. SCR_CUR::Normalize swallows flow
 * words, so between calls the cursor rests on a frame, a command or the end. Start and Step run
 * the commands they meet and hand the next frame to the interpreter.
 */
#include "game/common/anime_code.h"

const uint8_t scr_op_shift[4][2] = {{0, 0}, {4, 0}, {6, 3}, {6, 4}};
// Word 0x223 is in group 1: operation (0x223 >> 4) & 0x1F = 2, a loop start, with count 3.
const uint16_t scr_op_mask[4][2] = {{0x1FF, 0}, {0x1F, 0xF}, {7, 7}, {7, 3}};

namespace {

// An endless loop holding nothing but flow words would spin for ever; a
// program that passes this many flow words without a frame, a command or its
// end is taken as ended.
constexpr int kFlowWordLimit = 1 << 20;

}  // namespace

uint16_t SCR_CUR::Normalize() {
    for (int passed = 0;; ++passed) {
        const uint16_t w = *pos;
        if (w == 0 || passed >= kFlowWordLimit) {
            ended = 1;
            return 0;
        }
        if (w >= 2048) return w;
        const int g = w >> 9;
        const int op = (w >> scr_op_shift[g][0]) & scr_op_mask[g][0];
        const int count = (w >> scr_op_shift[g][1]) & scr_op_mask[g][1];
        if (op == SCR_OP_LOOP_START) {
            if (top < SCR_LOOP_MAX) loops[top++] = SCR_LOOP{pos, count};
        } else if (op == SCR_OP_LOOP_END) {
            if (top > 0) {
                SCR_LOOP& loop = loops[top - 1];
                // A count of 3 plays the body three times: left goes 2, 1, 0 and the loop is
                // dropped. A count of 0 never gets there and repeats endlessly.
                if (loop.left > 0 && --loop.left == 0) {
                    --top;
                } else {
                    // The shared ++pos below then steps over the loop-start word, so the loop is
                    // not pushed again.
                    pos = loop.start;
                }
            }
            if (manager != nullptr) manager->Reset();
        }
        ++pos;
    }
}

void AnimeCodeManager::Begin(const uint16_t* program) {
    cur = SCR_CUR{};
    cur.pos = program;
    cur.ended = 0;
    cur.manager = this;
    cur.Normalize();
}

bool AnimeCodeManager::ExecuteCommands() {
    while (!cur.ended && ScrIsCommandWord(*cur.pos)) {
        if (interp != nullptr) interp->Command(cur.pos);
        ++cur.pos;
        cur.Normalize();
    }
    return !cur.ended;
}

const uint16_t* AnimeCodeManager::Program(int index) const {
    if (table == nullptr || index < 0 || (table_size >= 0 && index >= table_size)) return nullptr;
    return table[index];
}

int AnimeCodeManager::Start(int index, int skip) {
    const uint16_t* program = Program(index);
    if (program == nullptr) return 0;
    Begin(program);
    current = index;
    // Counts frames only; commands passed on the way are not executed. Skipping 2 in C1 F1 C2 F2
    // C3 F3 runs just C3 and shows F3.
    for (int passed = 0; passed < skip && !cur.ended;) {
        const uint16_t w = *cur.pos;
        ++cur.pos;
        cur.Normalize();
        if (ScrIsFrameWord(w)) ++passed;
    }
    if (cur.ended) return 1;
    if (!ExecuteCommands()) return 1;
    return interp != nullptr ? interp->Frame(cur.pos) : 0;
}

int AnimeCodeManager::Step() {
    if (cur.ended || interp == nullptr || !interp->CanStep()) return 0;
    // Leaves the frame that is now over.
    ++cur.pos;
    cur.Normalize();
    if (!ExecuteCommands()) return 0;
    interp->Frame(cur.pos);
    return 1;
}

int AnimeCodeManager::RunCommands() {
    if (cur.ended) return 0;
    return ExecuteCommands() ? 1 : 0;
}

int AnimeCodeManager::GetLength(int index) {
    const uint16_t* program = Program(index);
    if (program == nullptr || interp == nullptr) return 0;
    // A separate cursor without a manager, so measuring neither disturbs playback nor calls Reset.
    SCR_CUR c;
    c.pos = program;
    c.ended = 0;
    c.Normalize();
    int frames = 0;
    int length = 0;
    if (!c.ended) {
        for (const uint16_t* p = c.pos; *p != 0; ++p) {
            if (!ScrIsFrameWord(*p)) continue;
            length += interp->Query(p);
            ++frames;
        }
    }
    // Neighbouring frames share one count: lengths 10 and 5 give 15 - 2 + 1 = 14. Loop bodies are
    // counted once.
    return length - frames + 1;
}
