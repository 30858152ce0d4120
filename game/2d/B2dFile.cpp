// Layout files: set-up, the command table and running labels.
#include "game/2d/B2dFile.h"

#include "game/2d/B2dInp.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace {

// Plays layout files held in memory. B2dFileSetup checks the counted commands and notes the
// labels; playing a label then runs commands from there through the opcode table until an End.
// Create commands add items, Select picks the one that later key commands act on, and per-part
// flags decide whether a key is appended, replaces the old ones or is dropped. B2dFileInit must
// fill the table before a file is measured or played. The file is not copied, so it must stay in
// memory while its layout uses it.
B2D_FILE b2d_file[B2D_LAYOUT_NUM];
// Indexed by opcode and pointing into b2d_cmd_def; null marks an opcode with no handler.
const B2D_CMD_DEF* b2d_cmd_tbl[B2D_CMD_TBL_SIZE];
B2D_HOOK_FUNC b2d_tex_load_func;

constexpr int kAllParts = B2D_PART_NUM;

void FileError(int code, int line) { B2dErrPrint(code, "B2dFile", line, 0); }

bool InRange(int layout) { return layout >= 0 && layout < B2D_LAYOUT_NUM; }

// The file state of a layout 0-44, else none after reporting {-1, line}.
B2D_FILE* State(int layout, int line) {
    if (!InRange(layout)) {
        FileError(-1, line);
        return nullptr;
    }
    return &b2d_file[layout];
}

// Leaves no file, labels or current item and all part flags off; -1 marks the two ids as unset.
void ClearState(B2D_FILE* st) {
    *st = B2D_FILE{};
    st->layout = -1;
    st->cur_id = -1;
}

// Copies the bytes because a file pointer need not be aligned for a 32-bit read.
uint32_t Word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

const uint8_t* Bytes(const B2D_CMD* cmd) { return reinterpret_cast<const uint8_t*>(cmd); }
const B2D_CMD* AsCmd(const uint8_t* p) { return reinterpret_cast<const B2D_CMD*>(p); }

// The bytes a command occupies.
uint64_t CmdLength(int32_t n) { return 8 + 4 * uint64_t(std::max(n, 1)); }

// Whether the command at `offset` lies inside `size` bytes, with at least
// `words` payload words.
bool CmdFits(const uint8_t* file, uint64_t size, uint64_t offset, int words) {
    // The 8 header bytes must fit before the word count in them can be read.
    if (offset + 8 > size) return false;
    const int32_t n = static_cast<int32_t>(Word(file + offset + 4));
    // Takes the larger of the command's own length and what its handler reads: a count of 1 with 3
    // words needed must have 8 + 12 = 20 bytes.
    return offset + std::max(CmdLength(n), 8 + 4 * uint64_t(words)) <= size;
}

// Calls f(command, opcode) for each command the count names; false when the
// header or one of them does not lie inside the file, or f returns false
// (which ends the walk).
template <typename F>
bool WalkCounted(const void* file, uint32_t size, F&& f) {
    const uint8_t* p = static_cast<const uint8_t*>(file);
    if (!p || size < 16) return false;
    // The header holds the offset of the first command at byte 4, the start of the strings at 8
    // and the command count at 12.
    uint64_t offset = Word(p + 4);
    const int32_t count = static_cast<int32_t>(Word(p + 12));
    // A count of zero or less walks nothing and still succeeds.
    for (int32_t i = 0; i < count; ++i) {
        if (!CmdFits(p, size, offset, 0)) return false;
        // A stop asked for by f still gives true; false means only that something does not fit.
        // Callers that stop early must keep their own flag, as B2dFileGetWorkSize does with known.
        if (!f(AsCmd(p + offset), static_cast<int32_t>(Word(p + offset)))) return true;
        // A command with a count of 0 or less still takes 12 bytes, so the walk always moves
        // forward.
        offset += CmdLength(static_cast<int32_t>(Word(p + offset + 4)));
    }
    return true;
}

void OrFlags(B2D_FILE* st, uint8_t bits) {
    for (uint8_t& f : st->part_flags) f |= bits;
}
void ClearFlags(B2D_FILE* st, uint8_t bits) {
    for (uint8_t& f : st->part_flags) f &= static_cast<uint8_t>(~bits);
}

// The current item while it still lies in the layout's item pool (the pool
// may have been set up anew since the Select).
B2D_ITEM* CurrentItem(int layout, const B2D_FILE* st) {
    if (!st->cur_item || !B2dCtlIsEntryUsed(layout)) return nullptr;
    const B2D_ENTRY* e = B2dCtlGetEntry(layout);
    // Compares addresses as integers, since the pointer may belong to an earlier pool, and
    // ordering pointers into different arrays is not defined.
    const uintptr_t at = reinterpret_cast<uintptr_t>(st->cur_item), base = reinterpret_cast<uintptr_t>(e->items);
    // Rejects an address below the pool, between two items or past the last one.
    if (at < base || (at - base) % sizeof(B2D_ITEM) != 0 || (at - base) / sizeof(B2D_ITEM) >= uint64_t(e->item_count))
        return nullptr;
    return st->cur_item;
}

// A key under the part-flag rules: 0 added or dropped, -1 bad part, -2 the
// add failed.
int RuleKey(int layout, int part, uint32_t flags, int32_t target, int frames) {
    if (part < 0 || part >= B2D_PART_NUM) {
        FileError(-1, 215);
        return -1;
    }
    // The layout is used as an index unchecked; callers have tested it already.
    B2D_FILE* st = &b2d_file[layout];
    uint8_t& pf = st->part_flags[part];
    if (pf & B2D_PF_CONTINUE) {
        if (pf & B2D_PF_SKIP) return 0;
        // In continue mode the first key with the drop flag is dropped along with every later key
        // of that part, until a Select or the end of B2dFilePlayLabelEx lifts the skip. Keys
        // before it go in as usual.
        if (flags & B2D_KEY_CONTINUE_DROP) {
            pf |= B2D_PF_SKIP;
            return 0;
        }
    }
    B2D_ITEM* item = CurrentItem(layout, st);
    // A missing item counts as success, so keys meant for it are passed over and the run goes on.
    if (!item) return 0;
    // The old keys go only when a new one arrives, and the flag is then spent: of three keys after
    // a replace, the first clears the list and the other two are appended.
    if (pf & B2D_PF_REPLACE) {
        B2dItemClearPartKeys(item, part);
        pf &= static_cast<uint8_t>(~B2D_PF_REPLACE);
        flags |= B2D_KEY_KEEP;
    }
    return B2dPartAddKey(layout, item, part, flags, &target, frames) < 0 ? -2 : 0;
}

// The Text rule: dropped only while the part skips; no drop flag is looked at.
int TextKey(int layout, int part, int32_t target) {
    B2D_FILE* st = &b2d_file[layout];
    uint8_t& pf = st->part_flags[part];
    // Needs both bits, so a skip bit set outside continue mode has no effect here.
    if ((pf & (B2D_PF_CONTINUE | B2D_PF_SKIP)) == (B2D_PF_CONTINUE | B2D_PF_SKIP)) return 0;
    B2D_ITEM* item = CurrentItem(layout, st);
    if (!item) return 0;
    uint32_t flags = 0;
    if (pf & B2D_PF_REPLACE) {
        B2dItemClearPartKeys(item, part);
        pf &= static_cast<uint8_t>(~B2D_PF_REPLACE);
        flags = B2D_KEY_KEEP;
    }
    return B2dPartAddKey(layout, item, part, flags, &target, 0) < 0 ? -1 : 0;
}

// Does not check the index. B2dFileRunCmds makes sure a command has the words its table row names,
// and word 0 lies inside any command that passed CmdFits.
int32_t W(const B2D_CMD* cmd, int i) { return B2dCmdGetWord(cmd, i); }
const char* Str(int layout, const B2D_CMD* cmd, int i) {
    return B2dFileGetString(layout, static_cast<uint32_t>(W(cmd, i)));
}

int CmdTexLoad(int layout, const B2D_CMD* cmd) {
    if (!b2d_tex_load_func) {
        FileError(-1, 264);
        return -1;
    }
    const char* name = Str(layout, cmd, 0);
    // A name outside the file fails the command, which ends the run.
    if (!name) return -1;
    B2D_HOOK_ARGS a{};
    a.slot[0] = layout;
    a.slot[1] = W(cmd, 1);
    a.slot[2] = static_cast<int64_t>(reinterpret_cast<intptr_t>(name));
    b2d_tex_load_func(&a);
    return 0;
}

int CmdLabel(int layout, const B2D_CMD* cmd) {
    B2D_FILE* st = State(layout, 79);
    if (!st) return -1;
    // A nonzero second word makes the next key on each part replace that part's old keys; parts
    // that get no key keep theirs.
    if (W(cmd, 1) != 0) OrFlags(st, B2D_PF_REPLACE);
    B2dInpSetWait(layout, W(cmd, 2));
    return 0;
}

int CmdEnd(int layout, const B2D_CMD*) {
    B2D_FILE* st = State(layout, 79);
    if (!st) return -1;
    // Only the id is dropped. The current item stays, so B2dFileAddKey can still add keys to the
    // item last selected.
    st->cur_id = -1;
    // Replace flags no key has used up must not reach keys added after the run.
    ClearFlags(st, B2D_PF_REPLACE);
    // The value 1 tells B2dFileRunCmds to stop with success.
    return 1;
}

int CmdDelete(int layout, const B2D_CMD*) {
    // Acts on the id last named by a Select or by a create command.
    B2dCtlDeleteItem(layout, b2d_file[layout].cur_id);
    return 0;
}

// Item-creating commands: the item's parent id is set after creation. They
// leave the current item alone.
int Created(int layout, int index, int32_t parent) {
    if (index < 0) return -1;
    B2D_PART& p = B2dCtlGetItems(layout)[index].parts[B2D_PART_PARENT];
    // Written straight into the part, without a key, so the parent holds from the first draw.
    p.start = p.current = parent;
    return 0;
}

int CmdSprite(int layout, const B2D_CMD* cmd) {
    const int id = W(cmd, 0);
    // Changes the id but not the current item: a Delete right after this removes the new sprite,
    // while keys still go to the item last selected.
    b2d_file[layout].cur_id = id;
    return Created(layout,
                   B2dCtlAddSpriteItem(layout, id, W(cmd, 1), W(cmd, 2), W(cmd, 3), W(cmd, 4), W(cmd, 5), W(cmd, 6),
                                       Str(layout, cmd, 7)),
                   W(cmd, 10));
}

int CmdRect(int layout, const B2D_CMD* cmd) {
    const int id = W(cmd, 0);
    b2d_file[layout].cur_id = id;
    return Created(layout,
                   B2dCtlAddRectItem(layout, id, static_cast<uint32_t>(W(cmd, 1)), W(cmd, 2), W(cmd, 3), W(cmd, 4)),
                   W(cmd, 7));
}

int CmdHookItem(int layout, const B2D_CMD* cmd) {
    const int id = W(cmd, 0);
    b2d_file[layout].cur_id = id;
    return Created(layout, B2dCtlAddHookItem(layout, id, W(cmd, 1), W(cmd, 2), W(cmd, 3), Str(layout, cmd, 4)),
                   W(cmd, 7));
}

int CmdGroup(int layout, const B2D_CMD* cmd) {
    const int id = W(cmd, 0);
    b2d_file[layout].cur_id = id;
    return Created(layout, B2dCtlAddGroupItem(layout, id, Str(layout, cmd, 4)), W(cmd, 7));
}

// Keys on consecutive parts from the command's first words; the frames and
// flags follow them. Failure: -1 for the first part, -2 for the second.
int Keys(int layout, const B2D_CMD* cmd, int first_part, int count) {
    // The frames and flags sit behind the values: for a position, words 0 and 1 are x and y, word
    // 2 the frames and word 3 the flags.
    const int frames = W(cmd, count);
    const uint32_t flags = static_cast<uint32_t>(W(cmd, count + 1));
    for (int i = 0; i < count; ++i) {
        // Stops at the first failure; keys already added to earlier parts stay.
        if (RuleKey(layout, first_part + i, flags, W(cmd, i), frames) < 0) return i == 0 ? -1 : -2;
    }
    return 0;
}

// Relies on five parts following each other from B2D_PART_X on, so their numbering must not
// change. Failures on later parts are folded into -1.
int CmdKeyXform(int layout, const B2D_CMD* cmd) { return Keys(layout, cmd, B2D_PART_X, 5) < 0 ? -1 : 0; }
int CmdKeyPos(int layout, const B2D_CMD* cmd) { return Keys(layout, cmd, B2D_PART_X, 2); }
int CmdKeyScale(int layout, const B2D_CMD* cmd) { return Keys(layout, cmd, B2D_PART_SCALE_X, 2); }
int CmdKeyAlpha(int layout, const B2D_CMD* cmd) { return Keys(layout, cmd, B2D_PART_ALPHA, 1); }
int CmdKeyRot(int layout, const B2D_CMD* cmd) { return Keys(layout, cmd, B2D_PART_ROT, 1); }
int CmdKeyRgb(int layout, const B2D_CMD* cmd) { return Keys(layout, cmd, B2D_PART_RGB, 1); }

int CmdAnchor(int layout, const B2D_CMD* cmd) {
    B2D_ITEM* item = CurrentItem(layout, &b2d_file[layout]);
    if (!item) return 0;
    for (int i = 0; i < 2; ++i) {
        B2D_PART& p = item->parts[B2D_PART_ANCHOR_X + i];
        // Set at once, without a key, so part flags play no role.
        p.start = p.current = W(cmd, i);
    }
    return 0;
}

int CmdNop(int, const B2D_CMD*) { return 0; }

int CmdSelect(int layout, const B2D_CMD* cmd) {
    B2D_FILE* st = State(layout, 79);
    if (!st) return -1;
    for (uint8_t& f : st->part_flags) {
        // In a continued play each Select arms replacement again, so the first new key on each
        // part of every selected item clears the old ones.
        if (f & B2D_PF_REARM) f |= B2D_PF_REPLACE;
    }
    ClearFlags(st, B2D_PF_SKIP);
    st->cur_id = W(cmd, 0);
    // Looked up once per Select; CurrentItem checks the pointer again before each use. If nothing
    // is found, the following keys are dropped quietly.
    st->cur_item = B2dCtlFindItem(layout, st->cur_id);
    return 0;
}

int CmdText(int layout, const B2D_CMD* cmd) { return TextKey(layout, B2D_PART_TEXT, W(cmd, 0)); }

int CmdRepeat(int layout, const B2D_CMD* cmd) {
    // Word 2 holds flags for the column count alone; the row count follows the text rule and
    // ignores them.
    if (RuleKey(layout, B2D_PART_REPEAT_X, static_cast<uint32_t>(W(cmd, 2)), W(cmd, 0), 0) < 0) return -1;
    return TextKey(layout, B2D_PART_REPEAT_Y, W(cmd, 1)) < 0 ? -2 : 0;
}

}  // namespace

// The numbers in a row are the keys it adds, the items it creates and the payload words its
// handler needs. The last must exceed the highest word index read: the sprite handler reads word
// 10, so its row says 11. The -1 row ends the table.
const B2D_CMD_DEF b2d_cmd_def[] = {
    {B2D_CMD_TEX_LOAD, CmdTexLoad, 0, 0, 2},
    {B2D_CMD_LABEL, CmdLabel, 0, 0, 3},
    {B2D_CMD_END, CmdEnd, 0, 0, 0},
    {B2D_CMD_DELETE, CmdDelete, 0, 0, 0},
    {B2D_CMD_SPRITE, CmdSprite, 0, 1, 11},
    {B2D_CMD_RECT, CmdRect, 0, 1, 8},
    {B2D_CMD_HOOK_ITEM, CmdHookItem, 0, 1, 8},
    {B2D_CMD_GROUP, CmdGroup, 0, 1, 8},
    {B2D_CMD_KEY_XFORM, CmdKeyXform, 5, 0, 7},
    {B2D_CMD_KEY_POS, CmdKeyPos, 2, 0, 4},
    {B2D_CMD_KEY_SCALE, CmdKeyScale, 2, 0, 4},
    {B2D_CMD_KEY_ALPHA, CmdKeyAlpha, 1, 0, 3},
    {B2D_CMD_KEY_ROT, CmdKeyRot, 1, 0, 3},
    {B2D_CMD_KEY_RGB, CmdKeyRgb, 1, 0, 3},
    {B2D_CMD_ANCHOR, CmdAnchor, 2, 0, 2},
    {B2D_CMD_NOP, CmdNop, 1, 0, 0},
    {B2D_CMD_SELECT, CmdSelect, 0, 0, 1},
    {B2D_CMD_TEXT, CmdText, 1, 0, 1},
    {B2D_CMD_REPEAT, CmdRepeat, 2, 0, 3},
    {-1, nullptr, 0, 0, 0},
};

// Also forgets all files set up so far.
int B2dFileInit() {
    for (B2D_FILE& st : b2d_file) ClearState(&st);
    std::fill(std::begin(b2d_cmd_tbl), std::end(b2d_cmd_tbl), nullptr);
    for (const B2D_CMD_DEF* row = b2d_cmd_def; row->opcode != -1; ++row) {
        if (row->opcode >= 0 && row->opcode < B2D_CMD_TBL_SIZE) b2d_cmd_tbl[row->opcode] = row;
    }
    return 0;
}

int B2dFileSetup(int layout, const void* file, uint32_t size) {
    B2D_FILE* st = State(layout, 1047);
    if (!st) return -1;
    // Cleared before the check, so a failed set-up leaves the layout without a file rather than
    // with the former one.
    ClearState(st);
    // The first walk only checks, so nothing is stored from a file that does not fit.
    if (!WalkCounted(file, size, [](const B2D_CMD*, int32_t) { return true; })) {
        FileError(-2, 1047);
        return -2;
    }
    st->layout = layout;
    st->file = static_cast<const uint8_t*>(file);
    st->size = size;
    int labels = 0;
    WalkCounted(file, size, [&](const B2D_CMD* cmd, int32_t op) {
        if (op != B2D_CMD_LABEL) return true;
        // Labels beyond the limit are reported and left out; the set-up still succeeds with those
        // before them.
        if (labels == B2D_LABEL_MAX) {
            FileError(-1, 990);
            return false;
        }
        st->labels[labels++] = cmd;
        return true;
    });
    return 0;
}

int B2dFileReset(int layout) {
    B2D_FILE* st = State(layout, 1016);
    if (!st) return -1;
    // Only forgets the file; its memory stays the caller's to free.
    ClearState(st);
    return 0;
}

int B2dFileGetWorkSize(const void* file, uint32_t size, int* item_count, int* key_count, int* label_count) {
    int64_t items = 0, section = 0, keys = 0;
    int labels = 0;
    bool known = true;
    const bool inside = WalkCounted(file, size, [&](const B2D_CMD*, int32_t op) {
        if (op == B2D_CMD_LABEL) ++labels;
        if (op == B2D_CMD_END) {
            // Items add up over the whole file, but for keys the largest section ending in an End
            // counts: sections of 5 and 8 keys ask for 8.
            keys = std::max(keys, section);
            section = 0;
        }
        // Input commands need neither items nor keys and have no row in the table, so they must
        // pass before the lookup.
        if (op >= B2D_CMD_INPUT_FIRST && op <= B2D_CMD_INPUT_LAST) return true;
        const B2D_CMD_DEF* row = op >= 0 && op < B2D_CMD_TBL_SIZE ? b2d_cmd_tbl[op] : nullptr;
        // An unknown opcode ends the walk, which then still returns true; the flag carries the
        // failure.
        if (!row || !row->func) return known = false;
        section += row->keys;
        items += row->items;
        return true;
    });
    if (!inside || !known) return -1;
    const int64_t bytes = items * int64_t{sizeof(B2D_ITEM)} + keys * int64_t{sizeof(B2D_KEY)};
    // The size is returned as an int, so a larger one is refused. The counts are written only on
    // success.
    if (bytes > INT32_MAX) return -1;
    if (item_count) *item_count = static_cast<int>(items);
    if (key_count) *key_count = static_cast<int>(keys);
    if (label_count) *label_count = labels;
    return static_cast<int>(bytes);
}

const B2D_CMD* B2dFileFindLabel(int layout, const char* name) {
    B2D_FILE* st = State(layout, 830);
    if (!st || !name) return nullptr;
    for (const B2D_CMD* label : st->labels) {
        // Labels are stored without gaps, so the first empty slot ends the list. Of two labels
        // with the same name, the first in the file wins.
        if (!label) break;
        const char* s = Str(layout, label, 0);
        if (s && std::strcmp(s, name) == 0) return label;
    }
    return nullptr;
}

int B2dFilePlayLabel(int layout, const char* name) {
    const B2D_CMD* label = B2dFileFindLabel(layout, name);
    if (!label) return -1;
    B2dFileRunCmds(layout, label);
    // Reports only that the label was found; a failure while running its commands does not show
    // here.
    return 0;
}

int B2dFilePlayLabelEx(int layout, const char* name) {
    B2D_FILE* st = State(layout, 79);
    if (!st) return -1;
    // These bits survive the start of the run, which clears only the replace bit. They are taken
    // off afterwards even when the label is not found, so later plays behave normally.
    OrFlags(st, B2D_PF_REARM | B2D_PF_CONTINUE);
    const int result = B2dFilePlayLabel(layout, name);
    ClearFlags(st, B2D_PF_REARM | B2D_PF_CONTINUE | B2D_PF_SKIP);
    return result;
}

int B2dFileRunCmds(int layout, const B2D_CMD* cmd) {
    B2D_FILE* st = State(layout, 79);
    if (!st) return -1;
    // Must come before the first command, because the label itself may set the replace bits for
    // this run.
    ClearFlags(st, B2D_PF_REPLACE);
    B2dInpClearLabels(layout);
    const uintptr_t base = reinterpret_cast<uintptr_t>(st->file);
    const uintptr_t at = reinterpret_cast<uintptr_t>(cmd);
    // The command must lie in this layout's own file; a label taken from another file is refused.
    if (!st->file || at < base || at - base >= st->size) return -1;
    // The length is read from the command just handled, also after a continue. No count limits the
    // run: it goes on across later labels until an End.
    for (uint64_t offset = at - base;; offset += CmdLength(B2dCmdGetN(cmd))) {
        // Running off the end of the file without an End is a failure, though the commands before
        // it have taken effect.
        if (!CmdFits(st->file, st->size, offset, 0)) return -1;
        cmd = AsCmd(st->file + offset);
        const int32_t op = static_cast<int32_t>(B2dCmdGetOp(cmd));
        // Input opcodes bypass the table: the distance from the first one is the input number that
        // gets the label name.
        if (op >= B2D_CMD_INPUT_FIRST && op <= B2D_CMD_INPUT_LAST) {
            B2dInpSetLabel(layout, op - B2D_CMD_INPUT_FIRST, Str(layout, cmd, 0));
            continue;
        }
        const B2D_CMD_DEF* row = op >= 0 && op < B2D_CMD_TBL_SIZE ? b2d_cmd_tbl[op] : nullptr;
        // Checks again, now with the words this handler reads, which may be more than the
        // command's own count.
        if (!row || !row->func || !CmdFits(st->file, st->size, offset, row->words)) return -1;
        const int result = row->func(layout, cmd);
        if (result < 0) return -2;
        if (result == 1) return 0;
    }
}

int B2dFileSetTexLoadFunc(B2D_HOOK_FUNC hook) {
    b2d_tex_load_func = hook;
    return 0;
}

int B2dFileSetPartFlags(int layout, int bits) {
    B2D_FILE* st = State(layout, 79);
    if (!st) return -1;
    // Applies to every part of the layout; bits above the lowest eight are lost.
    OrFlags(st, static_cast<uint8_t>(bits));
    return 0;
}

int B2dFileClearPartFlags(int layout, int bits) {
    B2D_FILE* st = State(layout, 79);
    if (!st) return -1;
    ClearFlags(st, static_cast<uint8_t>(bits));
    return 0;
}

int B2dFileAddKey(int layout, int part, uint32_t flags, int32_t target, int frames) {
    // Here -2 stands for a bad layout as well as a failed add. A key for a layout with no selected
    // item gives 0 and is dropped.
    if (!State(layout, 79)) return -2;
    return RuleKey(layout, part, flags, target, frames);
}

const char* B2dFileGetString(int layout, uint32_t offset) {
    if (!InRange(layout)) {
        FileError(-1, 119);
        return nullptr;
    }
    const B2D_FILE* st = &b2d_file[layout];
    if (!st->file) {
        FileError(-2, 123);
        return nullptr;
    }
    // Added in 64 bits so that a large offset cannot wrap around to a place inside the file.
    const uint64_t at = uint64_t{Word(st->file + 8)} + offset;
    if (at >= st->size) return nullptr;
    // The closing zero must also lie in the file, so callers can compare the string without
    // reading past its end. The result points into the file and lasts as long as it does.
    const void* end = std::memchr(st->file + at, 0, st->size - at);
    return end ? reinterpret_cast<const char*>(st->file + at) : nullptr;
}

const char* B2dFileGetLabelName(int layout, int label) {
    if (!InRange(layout)) {
        FileError(-3, 172);
        return nullptr;
    }
    if (label < 0 || label >= B2D_LABEL_MAX) {
        FileError(-1, 175);
        return nullptr;
    }
    // Labels are numbered from 0 in file order.
    const B2D_CMD* cmd = b2d_file[layout].labels[label];
    if (!cmd) {
        FileError(-2, 181);
        return nullptr;
    }
    return Str(layout, cmd, 0);
}

int B2dFileListLabels(const void* file, uint32_t size, const B2D_CMD** out, int capacity) {
    int count = 0;
    bool fits = true;
    const bool inside = WalkCounted(file, size, [&](const B2D_CMD* cmd, int32_t op) {
        if (op != B2D_CMD_LABEL) return true;
        // With no array it only counts and ignores the capacity, so a caller can ask for the
        // number first and then pass an array of that size. No layout has to be set up.
        if (out) {
            if (count >= capacity) {
                FileError(-1, 990);
                // Records the failure in fits, because a stopped walk still returns true.
                return fits = false;
            }
            out[count] = cmd;
        }
        ++count;
        return true;
    });
    return inside && fits ? count : -1;
}

uint32_t B2dCmdGetOp(const B2D_CMD* cmd) { return Word(Bytes(cmd)); }
int32_t B2dCmdGetN(const B2D_CMD* cmd) { return static_cast<int32_t>(Word(Bytes(cmd) + 4)); }
// The index is not checked against the word count; the caller must know the command is long
// enough.
int32_t B2dCmdGetWord(const B2D_CMD* cmd, int i) { return static_cast<int32_t>(Word(Bytes(cmd) + 8 + 4 * i)); }
// Three words lead 8 + 12 = 20 bytes on. The result may lie past the last command, so it needs a
// bounds check before use.
const B2D_CMD* B2dCmdNext(const B2D_CMD* cmd) { return AsCmd(Bytes(cmd) + CmdLength(B2dCmdGetN(cmd))); }
