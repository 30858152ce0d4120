#!/usr/bin/env python3
"""Writes the synthetic seed files of the room files fuzz target into
room_files_fuzz/ beside this script: a height file, a region file, a
collision ("rcb") file and a position file. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_room_seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def height():
    # One 2 x 1 grid over 0..10 by -10..0 with one flat square floor at 3.
    xb, zb = [0.0, 5.0, 10.0], [-10.0, 0.0]
    verts = [(-1, 3, -11), (-1, 3, 1), (11, 3, -11), (11, 3, 1)]
    tris = [(0, 1, 2), (2, 1, 3)]
    cells = [[0, 1], [0, 1]]
    at_xb = 64
    at_zb = at_xb + 4 * len(xb)
    at_cells = at_zb + 4 * len(zb)
    at_lists = at_cells + 8 * len(cells)
    at_tris = at_lists + 4 * sum(len(c) for c in cells)
    at_verts = at_tris + 16 * len(tris)
    out = b"\0" * 16 + struct.pack("<iiiiIIIII", 2, 1, len(verts), len(tris), at_xb, at_zb, at_cells, at_tris,
                                   at_verts) + b"\0" * 12
    out += b"".join(struct.pack("<f", x) for x in xb + zb)
    lists = at_lists
    for c in cells:
        out += struct.pack("<iI", len(c), lists)
        lists += 4 * len(c)
    out += b"".join(struct.pack("<i", t) for c in cells for t in c)
    out += b"".join(struct.pack("<iiii", *t, 0) for t in tris)
    out += b"".join(struct.pack("<ffff", *v, 1) for v in verts)
    return out


def region():
    # File 12: an outline, two camera zones, a pass-flagged line blocker.
    def square(st, x0, z0, x1, z1):
        corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        return struct.pack("<HHi", 0, 80, st) + b"\0" * 8 + b"".join(struct.pack("<ffff", x, 5, z, 0)
                                                                     for x, z in corners)
    camera = struct.pack("<i9f", 3, 1, 2, 3, 4, 5, 6, 0.5, 0.25, 7) + b"\0" * 8
    sections = [(1, 12000, camera), (1, 12001, camera), (6, 12002, b""), (24, 12003, struct.pack("<i", 1))]
    rects = [square(0, 0, 0, 12, 10), square(1, 8, 0, 20, 10), square(2, 0, 0, 20, 10), square(3, 4, 0, 5, 10)]
    at_rects = 48
    at_st = at_rects + 80 * len(rects)
    out = struct.pack("<IiiIiIiI4f", 0, 12, 0, 0, len(rects), at_rects, len(sections), at_st, 0, 0, 0, 0)
    out += b"".join(rects)
    out += b"".join(struct.pack("<HHI", kind, 8 + len(data), label) + data for kind, label, data in sections)
    return out


def rcb():
    names = ["hit_0", "se_1_0_5", "kai_0_2", "change_0_1", "mot_1", "tourou_0"]
    verts, objs, quads = [], [], []
    for i, name in enumerate(names):
        x = 3.0 * i
        first = len(verts)
        verts += [(x, 0, 0), (x + 2, 0, 0), (x + 2, 0, 2), (x, 0, 2)]
        quads.append((first, first + 1, first + 2, first + 3))
    at_verts = 32
    at_objs = at_verts + 16 * len(verts)
    at_quads = at_objs + 64 * len(names)
    out = b"rcb\0" + b"\0" * 4 + struct.pack("<iI", 1, 16)
    out += struct.pack("<iIiI", len(verts), at_verts, len(names), at_objs)
    out += b"".join(struct.pack("<ffff", *v, 0) for v in verts)
    for i, name in enumerate(names):
        out += name.encode().ljust(32, b"\0") + b"\0" * 20 + struct.pack("<iiI", 0, 1, at_quads + 16 * i)
    out += b"".join(struct.pack("<iiii", *q) for q in quads)
    return out


def position():
    entries = ["r.area_pos", "a.light1", "b.lightning", "light.a"]
    out = struct.pack("<Ii8x", 0, len(entries))
    for i, name in enumerate(entries):
        out += struct.pack("<4f", i, 0, i, 1) + b"\0" * 36 + name.encode().ljust(28, b"\0")
    return out


def light_sequences():
    # Two sequences of float records (five floats each) behind a 32-byte
    # header: a marker (-1) opens each; rise to a peak over frames, hold,
    # fall, stay low.
    recs = [(-1, 0, 0, 0, 0), (60, 4, 3, 5, 2), (40, 2, 1, 1, 6), (-1, 0, 0, 0, 0), (90, 1, 8, 2, 1)]
    out = struct.pack("<8xii4xi8x", len(recs), 20, 32 + 20 * len(recs))
    for r in recs:
        out += struct.pack("<5f", *r)
    return out


def main():
    out = os.path.join(HERE, "room_files_fuzz")
    os.makedirs(out, exist_ok=True)
    for name, data in (("height", height()), ("region", region()), ("rcb", rcb()), ("position", position()),
                       ("light_sequences", light_sequences())):
        with open(os.path.join(out, name + ".bin"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
