#!/usr/bin/env python3
"""Writes the synthetic seed layouts of the ".b2d" fuzz target into
b2d_fuzz/ beside this script. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_b2d_seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Layout:
    """Commands {opcode, n, words}; strings gathered into the string table."""

    def __init__(self):
        self.commands = []
        self.strings = b""
        self.offsets = {}

    def string(self, text):
        if text not in self.offsets:
            self.offsets[text] = len(self.strings)
            self.strings += text.encode() + b"\0"
        return self.offsets[text]

    def cmd(self, op, *words, n=None):
        words = [self.string(w) if isinstance(w, str) else w for w in words]
        self.commands.append((op, len(words) if n is None else n, words))
        return self

    def bytes(self, count=None):
        body = b""
        for op, n, words in self.commands:
            size = max(n, 1)
            words = (words + [0] * size)[:size]
            body += struct.pack("<Ii", op, n) + b"".join(struct.pack("<I", w & 0xFFFFFFFF) for w in words)
        count = len(self.commands) if count is None else count
        return struct.pack("<IIIi", 0, 16, 16 + len(body), count) + body + self.strings


def write(name, data):
    os.makedirs(os.path.join(HERE, "b2d_fuzz"), exist_ok=True)
    with open(os.path.join(HERE, "b2d_fuzz", name), "wb") as f:
        f.write(data)


LABEL, END, DELETE, SPRITE, RECT, HOOK, GROUP = 1, 2, 3, 4, 5, 6, 7
XFORM, POS, SCALE, ALPHA, ROT, RGB, ANCHOR, NOP, SELECT, TEXT, REPEAT = range(8, 19)

screen = Layout()
(screen.cmd(LABEL, "_RegistSprite_", 0, 10)
 .cmd(0, "menu_tex", 1)
 .cmd(GROUP, 100, 0, 0, 0, "root", 0, 0, -1)
 .cmd(SPRITE, 1, 1, 0, 0, 64, 32, 5, "title", 0, 0, 100)
 .cmd(RECT, 2, 0x204080, 200, 20, 0, 0, 0, 100)
 .cmd(HOOK, 3, 100, 16, 7, "msg", 0, 0, 100)
 .cmd(SPRITE, 4, 1, 64, 0, 16, 16, 0, "bar", 0, 0, -1)
 .cmd(SELECT, 100).cmd(XFORM, 320, 224, 1024, 1024, 128, 0, 1)
 .cmd(SELECT, 1).cmd(ANCHOR, 512, 512).cmd(POS, 0, -10, 0, 1).cmd(ALPHA, 0, 0, 0x11)
 .cmd(ALPHA, 128, 12, 3 | 0x200).cmd(ALPHA, 64, 12, 4 | 0x100).cmd(ROT, 90, 20, 1).cmd(RGB, 0x80808080, 8, 1)
 .cmd(SELECT, 2).cmd(ALPHA, 96, 0, 0x20).cmd(REPEAT, 1, 1, 0).cmd(ROT, -45, 4, 1)
 .cmd(SELECT, 3).cmd(ALPHA, 128, 0, 1).cmd(TEXT, 12)
 .cmd(SELECT, 4).cmd(ALPHA, 128, 0, 1).cmd(REPEAT, 5, 2, 0x50000).cmd(POS, 0, 0, 0, 0x1000).cmd(SCALE, 512, 2048, 6, 1)
 .cmd(19, "up").cmd(23, "down").cmd(27, "ok")
 .cmd(END)
 .cmd(LABEL, "in", 1, 30).cmd(SELECT, 1).cmd(ALPHA, 0, 0, 1).cmd(ALPHA, 128, 10, 0x401).cmd(POS, 20, 20, 10, 2)
 .cmd(SELECT, 4).cmd(REPEAT, -3, 4, 0x30000).cmd(DELETE).cmd(END)
 .cmd(LABEL, "up").cmd(SELECT, 1).cmd(POS, 0, -4, 2, 1).cmd(NOP, n=0)
 .cmd(LABEL, "down").cmd(SELECT, 1).cmd(POS, 0, 4, 2, 1).cmd(END)
 .cmd(LABEL, "ok").cmd(SELECT, 100).cmd(XFORM, 0, 0, 0, 0, 0, 8, 4).cmd(37, "x").cmd(END))
write("screen", screen.bytes())

# Odd command lengths, a stream running past its count and a bad opcode
# after the counted commands.
odd = Layout()
(odd.cmd(LABEL, "_RegistSprite_", 1, 0).cmd(NOP, n=0).cmd(NOP, n=-5).cmd(NOP, 1, 2, 3, n=3)
 .cmd(SPRITE, 7, 0, 0, 0, 8, 8, 0, "odd", 0, 0, 7).cmd(SELECT, 7).cmd(ALPHA, 128, 0, 1).cmd(REPEAT, 1, 1, 0)
 .cmd(END).cmd(LABEL, "tail").cmd(SELECT, 7).cmd(ROT, 30, 3, 1).cmd(200))
write("odd_lengths", odd.bytes(count=11))

# Many small labels.
many = Layout()
for i in range(40):
    many.cmd(LABEL, "L%d" % i, i & 1, i).cmd(SPRITE, i, 0, 0, 0, 4, 4, 0, "s%d" % i, 0, 0, i - 1)
    many.cmd(SELECT, i).cmd(ALPHA, 128, i % 5, 1 + (i % 4)).cmd(END)
write("many_labels", many.bytes())
