#!/usr/bin/env python3
"""Writes the synthetic seeds of tim2_rgba_fuzz (save slot pictures and a
room table) into fuzz/corpus/tim2_rgba_fuzz/. Nothing here comes from game
data. Run it again after changing it."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tim2_rgba_fuzz")


def tim2(image_type, width, height, image, clut=b"", colours=0, clut_type=3, alignment=0):
    at = 128 if alignment else 16
    head = bytearray(48)
    struct.pack_into("<IIIHH", head, 0, 48 + len(image) + len(clut), len(clut), len(image), 48, colours)
    head[18] = clut_type
    head[19] = image_type
    struct.pack_into("<HH", head, 20, width, height)
    out = bytearray(b"TIM2" + bytes([4, alignment, 1, 0]) + bytes(at - 8))
    return bytes(out + head + image + clut)


def room_table(records):
    out = bytearray(b"ecb" + bytes(5) + struct.pack("<II", len(records), 12) + bytes(16))
    for area, chapter, index in records:
        out += struct.pack("<IBBhhH", 0, area, 0, chapter, index, 0)
    return bytes(out)


SEEDS = {
    "direct16": tim2(1, 4, 2, bytes(range(16))),
    "direct24": tim2(2, 2, 2, bytes(range(12))),
    "direct32_aligned": tim2(3, 2, 2, bytes(range(16)), alignment=1),
    "indexed4": tim2(4, 4, 2, bytes([0x21, 0x43, 0x65, 0x87]), bytes(range(64)), 16),
    "indexed8": tim2(5, 4, 1, bytes([8, 16, 24, 255]), bytes(range(256)) * 3, 256, 0x02),
    "indexed8_plain": tim2(5, 2, 1, bytes([8, 16]), bytes(512), 256, 0x81),
    "rooms": room_table([(200, 3, 2), (5, 1, -1), (7, 2, 0), (7, 2, 1)]),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
