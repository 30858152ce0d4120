#!/usr/bin/env python3
"""Writes the seed files of the memory card fuzz target into
memory_card_fuzz/ beside this script: every flags byte with no patch, and a
few single patches over the written card (superblock, allocation table, the
root directory and a file's data), read alone and read and written. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_memory_card_seeds.py"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "memory_card_fuzz")


def patch(offset, data):
    return struct.pack("<I", offset)[:3] + bytes([len(data)]) + data


def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def written(seed):
    """The seed with up to 3 unread bytes after it, so that the target runs
    the writer on it (flags bit 3 and the top four bits of its hash clear)."""
    for n in range(1 << 24):
        tail = n.to_bytes(3, "little")
        for length in range(4):
            candidate = seed + tail[:length]
            if fnv1a(candidate) >> 28 == 0:
                return candidate
    raise RuntimeError("no tail found")


# Flags bit 3 asks for the writer too.
SEEDS = {f"flags{f}": bytes([f]) for f in range(8)}
SEEDS.update({f"flags{f}": written(bytes([f])) for f in range(8, 16)})
for write, suffix in ((0, ""), (8, "_written")):
    make = written if write else bytes
    SEEDS["superblock_end" + suffix] = make(bytes([write]) + patch(0x38, struct.pack("<I", 8200)))
    SEEDS["fat_link" + suffix] = make(bytes([write]) + patch(9 * 1024 + 4 * 4, struct.pack("<I", 0x80000002)))
    SEEDS["root_count" + suffix] = make(bytes([3 | write]) + patch(41 * 1024 + 4, struct.pack("<I", 7)))
    SEEDS["file_data" + suffix] = make(bytes([1 | write]) + patch(50 * 1056, b"\x00\x01\x02\x03"))

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
