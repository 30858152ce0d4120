#!/usr/bin/env python3
"""Writes the synthetic seeds of ingame_data_fuzz into the folder beside this
script. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_ingame_data_seeds.py"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ingame_data_fuzz")


def ecb(record_size, records, count=None):
    body = b"".join(r[:record_size].ljust(record_size, b"\0") for r in records)
    n = len(records) if count is None else count
    head = struct.pack("<8xii4xi8x", n, record_size, 32 + len(body))
    return head + body


def door(number, area, mark, angle):
    return struct.pack("<iiihh4xHh12xf3f3f", number, area, 3, 1, mark, angle, 0, 90.0, 0, 0, 5, 0, 0, 0)


def row(room, kind, number, sub):
    return struct.pack("<hhh4B", room, kind, number, 1, 0, 1, 0) + bytes(5) + struct.pack("<BBBh", 0, 128, 10, sub)


def area(number, camera):
    return struct.pack("<BBBx", number, 0, camera) + bytes(32)


def seed(name, doors, furniture, areas, names):
    os.makedirs(HERE, exist_ok=True)
    data = struct.pack("<HHH", len(doors), len(furniture), len(areas)) + doors + furniture + areas + names
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


NAMES = b"\0".join([b"f123", b"d007", b"f1x2", b"fx12", b"e_no15", b"f001_zN-045", b"f001_zQ100", b"f049",
                    b"area_pos", b"e" + b"9" * 40])

seed("tables_and_names",
     ecb(64, [door(7, 6, 2, 30), door(1000, 5, 2, 0), door(8, 5, 3, 330)]),
     ecb(40, [row(5, 1, 123, 0), row(5, 0, 15, 2)]),
     ecb(36, [area(5, 1), area(6, 2), area(5, 0)]),
     NAMES)
seed("counts_past_the_blocks",
     ecb(64, [door(7, 6, 2, 30)], count=0x7FFFFFFF),
     ecb(40, [row(5, 1, 1, 0)], count=400),
     ecb(36, [area(5, 1)], count=71),
     b"d999_zl-001")
seed("records_too_small",
     ecb(16, [b"\7\0\0\0"] * 3),
     ecb(8, [b"\5\0\1\0\1\0"] * 3),
     ecb(40, [area(5, 1)]),
     b"_z\0_zF\0_no")
seed("records_out_of_line",
     ecb(66, [door(7, 6, 2, 30)] * 2),
     ecb(42, [row(5, 1, 1, 0)] * 3),
     ecb(36, [area(5, 1)]),
     b"f1")
