#!/usr/bin/env python3
"""Writes the synthetic seed packages of the "phf" fuzz target into
phf_fuzz/ beside this script. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_phf_seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def package(members):
    base = 16 + 32 * len(members)
    table, data = b"", b""
    for name, body in members:
        table += name.encode()[:24].ljust(24, b"\0") + struct.pack("<ii", len(data), len(body))
        data += body
    return b"phf\0\0\0\0\0" + struct.pack("<ii", len(members), base) + table + data


def tim2(psm, w, h, tw, th, pixels, clut):
    clut_bytes = b"".join(struct.pack("<I", c) for c in clut)
    tex0 = psm << 20 | tw << 26 | th << 30
    pic = struct.pack("<IIIHHBBBBHHQQII", 48 + len(pixels) + len(clut_bytes), len(clut_bytes), len(pixels),
                      48, len(clut), 0, 1, 3, 5, w, h, tex0, 0, 0, 0)
    return b"TIM2\x04\x00\x01\x00" + b"\0" * 8 + pic + pixels + clut_bytes


def main():
    out = os.path.join(HERE, "phf_fuzz")
    os.makedirs(out, exist_ok=True)
    t8 = tim2(0x13, 8, 8, 3, 3, bytes(i % 8 for i in range(64)), [0x80000000 | i for i in range(256)])
    t4 = tim2(0x14, 8, 4, 3, 2, bytes(range(16)), [0x80000000 | i for i in range(16)])
    seeds = {
        "empty": package([]),
        "textures": package([("a.tm2", t8), ("b.tm2", t4), ("lay.b2d", b"\0" * 16)]),
        "shared": package([("a.tm2", t8), ("a.tm2", t4)]),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
