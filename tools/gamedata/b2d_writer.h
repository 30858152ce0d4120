// Builds ".b2d" layout files from a short description: commands
// with their payload words, strings gathered into the string table. The
// file is the 16-byte header (command stream at 16, string table after the
// commands, the command count), the commands, then the strings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace TestB2d {

// A payload word: a number, or a string's offset in the string table.
struct Word {
    Word(int32_t v) : value(v) {}
    Word(uint32_t v) : value(static_cast<int32_t>(v)) {}
    Word(const char* s) : value(0), text(s), is_text(true) {}
    int32_t value;
    std::string text;
    bool is_text = false;
};

class Writer {
public:
    // Any command; n is the number of words unless given. The command holds
    // max(n, 1) words: the given ones, cut or padded with 0.
    Writer& Cmd(int32_t op, std::initializer_list<Word> words);
    Writer& CmdN(int32_t op, int32_t n, std::initializer_list<Word> words);

    Writer& TexLoad(const char* name, int id) { return Cmd(0, {name, id}); }
    Writer& Label(const char* name, int replace = 0, int wait = 0) { return Cmd(1, {name, replace, wait}); }
    Writer& End() { return Cmd(2, {}); }
    Writer& Delete() { return Cmd(3, {}); }
    Writer& Sprite(int id, int tex, int u, int v, int w, int h, int text = 0, const char* name = "", int parent = -1) {
        return Cmd(4, {id, tex, u, v, w, h, text, name, 0, 0, parent});
    }
    Writer& Rect(int id, uint32_t colour, int w, int h, int text = 0, int parent = -1) {
        return Cmd(5, {id, colour, w, h, text, 0, 0, parent});
    }
    Writer& HookItem(int id, int w, int h, int text = 0, const char* name = "", int parent = -1) {
        return Cmd(6, {id, w, h, text, name, 0, 0, parent});
    }
    Writer& Group(int id, const char* name = "", int parent = -1) { return Cmd(7, {id, 0, 0, 0, name, 0, 0, parent}); }
    Writer& KeyXform(int x, int y, int sx, int sy, int alpha, int frames, uint32_t flags = 1) {
        return Cmd(8, {x, y, sx, sy, alpha, frames, flags});
    }
    Writer& KeyPos(int x, int y, int frames, uint32_t flags = 1) { return Cmd(9, {x, y, frames, flags}); }
    Writer& KeyScale(int x, int y, int frames, uint32_t flags = 1) { return Cmd(10, {x, y, frames, flags}); }
    Writer& KeyAlpha(int alpha, int frames, uint32_t flags = 1) { return Cmd(11, {alpha, frames, flags}); }
    Writer& KeyRot(int degrees, int frames, uint32_t flags = 1) { return Cmd(12, {degrees, frames, flags}); }
    Writer& KeyRgb(uint32_t colour, int frames, uint32_t flags = 1) { return Cmd(13, {colour, frames, flags}); }
    Writer& Anchor(int x, int y) { return Cmd(14, {x, y}); }
    Writer& Nop() { return Cmd(15, {}); }
    Writer& Select(int id) { return Cmd(16, {id}); }
    Writer& Text(int value) { return Cmd(17, {value}); }
    Writer& Repeat(int x, int y, uint32_t flags = 0) { return Cmd(18, {x, y, flags}); }
    Writer& Input(int event, const char* label) { return Cmd(19 + event, {label}); }

    // The command count of the header; by default the number of commands.
    Writer& Count(int32_t count);
    // The file's bytes.
    std::vector<uint8_t> Bytes() const;

private:
    struct Command {
        int32_t op, n;
        std::vector<Word> words;
    };
    std::vector<Command> commands_;
    int32_t count_ = -1;
    bool count_set_ = false;
};

}  // namespace TestB2d
