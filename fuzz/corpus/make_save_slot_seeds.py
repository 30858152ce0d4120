#!/usr/bin/env python3
"""Writes the synthetic seed files of the save slot fuzz target into
save_slot_fuzz/ beside this script: valid European, US and native slots that
hold a running event and a condition watch, and an event script whose
tables give two events a program. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_save_slot_seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

EUROPE = [414, 66, 8, 164, 80, 360, 5040, 3600, 3600, 2400, 484, 7136, 96, 508, 8, 6, 8, 20, 16, 16,
          132, 434, 16, 16, 44, 448, 64, 76, 2544, 24, 320, 780, 224, 462, 8, 112, 1, 1, 8, 12,
          11, 28, 12, 480, 20, 8, 12, 2560, 12288, 1028, 3604, 9728, 768, 2048, 688, 192, 7, 200, 16, 12]
USA = EUROPE[:20] + [136] + EUROPE[21:]
NATIVE = list(EUROPE)
for block, size in {7: 4800, 8: 7200, 27: 88, 28: 2640, 30: 384, 51: 10240, 54: 752, 55: 208}.items():
    NATIVE[block] = size


def slot(sizes, native):
    offsets = [sum(sizes[:b]) for b in range(61)]
    body = bytearray(offsets[60])
    struct.pack_into("<I", body, offsets[34], 12)
    run, watch = offsets[7], offsets[8]
    if native:
        struct.pack_into("<iIQ", body, run + 32, 5, 3, 16)
        struct.pack_into("<HhI", body, watch, 7, 9, 0)
        struct.pack_into("<Q", body, watch + 8, 4)
    else:
        struct.pack_into("<iII", body, run + 24, 5, 3, 16)
        struct.pack_into("<HhI", body, watch, 7, 9, 4)
    total = sum((b if b < 128 else b - 256) for b in body) & 0xFFFFFFFF
    return bytes(body) + struct.pack("<I", total)


def script():
    length = 28 + 7 * 7124 + 64
    out = bytearray(length)
    for t in range(7):
        table = 28 + 7124 * t
        struct.pack_into("<I", out, 4 * t, table)
        for e in range(1781):
            struct.pack_into("<I", out, table + 4 * e, length)
    struct.pack_into("<I", out, 28 + 7124 * 2 + 4 * 5, 28 + 7 * 7124)
    struct.pack_into("<I", out, 28 + 4 * 9, 28 + 7 * 7124 + 32)
    return bytes(out)


SEEDS = {
    "europe.bin": slot(EUROPE, False),
    "usa.bin": slot(USA, False),
    "native.bin": slot(NATIVE, True),
    "script.bin": script(),
}

if __name__ == "__main__":
    folder = os.path.join(HERE, "save_slot_fuzz")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
