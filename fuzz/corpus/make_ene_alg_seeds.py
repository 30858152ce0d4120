#!/usr/bin/env python3
"""Writes the seeds of ene_alg_fuzz: small algorithm files whose three offset
levels lead every kind's types 0-3 to action scripts 0-3 (0 the blink
script) with loops, waits, calls and linked-ghost jobs."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "ene_alg_fuzz")


def build(scripts):
    """scripts: 4 byte strings (actions 0-3) shared by all kinds and types;
    their jump targets are file offsets."""
    head = 6 + 3 * 8 + 4 * 2  # level 1, level 2 (4 types per kind), one level-3 table
    l3 = 6 + 3 * 8
    base = head
    out = bytearray(struct.pack("<3H", 6, 14, 22))
    out += struct.pack("<4H", l3, l3, l3, l3) * 3
    offsets, code = [], bytearray()
    for s in scripts:
        offsets.append(base + len(code))
        code += s
    out += struct.pack("<4H", *offsets)
    out += code
    return bytes(out)


def u16(v):
    return struct.pack("<H", v)


def main():
    os.makedirs(OUT, exist_ok=True)
    base = 6 + 3 * 8 + 4 * 2
    blink = bytes([5, 0, 1]) + u16(base)  # sway, wait 1, loop
    act1 = bytes([0x2A, 0, 1, 0x2B, 0, 1, 0x05]) + u16(30) + bytes([0x23, 255, 0, 1, 0x01, 1, 0x03])
    act2 = bytes([0x09]) + u16(base + len(blink) + len(act1) + 4) + bytes([0x03, 0x0A])
    act3 = bytes([0x20, 2, 1, 0x24, 1, 2, 3, 4, 0x44, 0, 0x42]) + u16(base) + bytes([0x01, 255])
    seeds = {
        "scripts.bin": build([blink, act1, act2, act3]),
        "self_jump.bin": build([bytes([1]) + u16(base), bytes([0x00]) + u16(base + 3), b"\x03", b"\x03"]),
        "deep_calls.bin": build([b"\x00\x00", bytes([0x09]) + u16(base + 2), b"\x03", b"\x03"]),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
