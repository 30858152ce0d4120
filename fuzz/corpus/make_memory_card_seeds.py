#!/usr/bin/env python3
"""Writes the seed files of the memory card fuzz target into
memory_card_fuzz/ beside this script: every flags byte with no patch, and a
few single patches over the written card (superblock, allocation table, the
root directory and a file's data). Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_memory_card_seeds.py"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "memory_card_fuzz")


def patch(offset, data):
    return struct.pack("<I", offset)[:3] + bytes([len(data)]) + data


SEEDS = {f"flags{f}": bytes([f]) for f in range(8)}
SEEDS["superblock_end"] = bytes([0]) + patch(0x38, struct.pack("<I", 8200))
SEEDS["fat_link"] = bytes([0]) + patch(9 * 1024 + 4 * 4, struct.pack("<I", 0x80000002))
SEEDS["root_count"] = bytes([3]) + patch(41 * 1024 + 4, struct.pack("<I", 7))
SEEDS["file_data"] = bytes([1]) + patch(50 * 1056, b"\x00\x01\x02\x03")

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
