#!/usr/bin/env python3
"""Writes the synthetic seed files of the camera path fuzz target into
camera_path_fuzz/ beside this script: straight, Bezier and Hermite paths and
one whose point count overruns its bytes. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_camera_path_seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def path(frames, kind, weights, points, count=None):
    n = len(points) if count is None else count
    out = struct.pack("<4xHHhHHH", frames, n, kind, *weights)
    for pos, tgt, roll, fov in points:
        out += struct.pack("<4f4f2f8x", *pos, 1.0, *tgt, 1.0, roll, fov)
    return out


def line(n):
    return [((10.0 * i, -5.0, 3.0 * i), (10.0 * i, 0.0, 100.0), 0.1 * i, 0.5 + 0.05 * i) for i in range(n)]


SEEDS = {
    "straight.bin": path(40, 0, (1, 2, 1), line(2)),
    "bezier.bin": path(30, 1, (0, 1, 0), line(5)),
    "hermite.bin": path(20, 2, (3, 0, 1), line(4)),
    "overrun.bin": path(10, 0, (1, 1, 1), line(2), count=3),
}

if __name__ == "__main__":
    out = os.path.join(HERE, "camera_path_fuzz")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
