// Recording layout hooks for the layout engine's tests: every hook call is
// kept with its argument record, the data its pointers show and the item
// being drawn; and a layout set up from a written file.
#pragma once

#include "game/2d/B2dCtl.h"
#include "tools/gamedata/b2d_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestB2d {

enum class Form { Sprite, Repeat, Quad, Rect, FlatQuad, HookItem, Group, TexSelect, TexLoad, Error };

struct Call {
    Form form;
    int64_t slot[14];
    int32_t corners[4][2];      // quad, flat quad, hook item, group
    int32_t tex_corners[4][2];  // quad
    uint32_t colour_bytes;      // rectangle, flat quad: red, green, blue
    std::string text;           // hook item or group name, texture name, error source
    int item_id;                // of the item being drawn, -1 none
};

// Starts the engine afresh (control, files, input, sine tables) with
// recording hooks in every slot; the repeat hook only when asked.
void ResetEngine(bool repeat_hook = false);
std::vector<Call>& Calls();
std::vector<Call> CallsOf(Form form);
// The value the texture-select hook returns: its texture id by default.
void SetTexSelectResult(int result);  // -1 restores the default

// A layout set up from a written file: work area sized from the file (room
// for 64 items and 256 keys when the scan refuses it), the engine's entry
// and file state bound to them, "_RegistSprite_" played unless asked not
// to. Keeps the file and work area alive.
class Loaded {
public:
    Loaded(int layout, const Writer& writer, bool regist = true);
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    B2D_ITEM* Item(int id) const { return B2dCtlFindItem(layout, id); }
    int Play(const char* label) const;
    int PlayEx(const char* label) const;

    int layout;
    int items = 0, keys = 0, labels = 0;
    std::vector<uint8_t> file;
    std::vector<uint64_t> work;
};

}  // namespace TestB2d
