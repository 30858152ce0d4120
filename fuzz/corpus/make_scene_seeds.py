#!/usr/bin/env python3
"""Writes the synthetic seeds of scene_fuzz into the folder beside this script:
a whole scene, the same in PAL mode, and one whose counts and sizes overrun
their files. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_scene_seeds.py"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scene_fuzz")


def pad(b, n=16):
    return b + bytes(-len(b) % n)


def pk4(entries):
    head = struct.pack("<iiii", 0, 1, len(entries), 0)
    table_at = len(head)
    out = bytearray(pad(head + bytes(4 * len(entries))))
    for i, data in enumerate(entries):
        out = bytearray(pad(bytes(out)))
        struct.pack_into("<i", out, table_at + 4 * i, len(out))
        out += pad(struct.pack("<II", 32, len(data)) + str(i).encode() + b"\0", 32)[:32] + data
    return pad(bytes(out))


def vec(*v):
    return struct.pack("<4f", *v)


def header(chars, furns, room=b"rs101", room2=b"rre01n"):
    out = bytes(4) + room.ljust(6, b"\0") + room2.ljust(6, b"\0") + bytes(2)
    out += struct.pack("<hhhhBxBBBB", len(chars), 0, len(furns), 0, 1, 1, 1, 0, 0)
    for group in (chars, [], furns, []):
        out = pad(out + b"".join(n.ljust(8, b"\0") for n in group))
    return pad(out + b"".join(struct.pack("<I", 1) for _ in chars))


def camera(frames, payload=None, claimed=None):
    out = struct.pack("<8xIi", 2, frames if claimed is None else claimed) + vec(0, 1, 2, 1) + vec(0, 0, 5, 1) + struct.pack("<4f", 10, 45, 0, 0)
    for k in range(frames):
        items = vec(k, 0, 0, 1) + struct.pack("<f", 40 + k)
        size = len(items) if payload is None or k < frames - 1 else payload
        out += struct.pack("<II6B2x", 0, size, 1, 0, 0, 1, 0, 0) + items
    return out


def light(frames, count=None):
    lights = [(1, 3, 1, b"room_lamp"), (2, 2, 1, b"f023_spot1"), (3, 2, 0, b"hand_spot")]
    n = len(lights) if count is None else count
    out = struct.pack("<12xi3ii32x", frames, 7, 8, 9, n + 1)
    for lid, typ, anim, name in lights:
        out += struct.pack("<BBBx", lid, typ, anim) + name.ljust(28, b"\0")
    out += bytes(16) + vec(0.1, 0.1, 0.1, 0)
    for lid, typ, _, _ in lights:
        out += struct.pack("<I12x", lid) + vec(1, 1, 1, 1) + vec(5, 5, 5, 1)
        if typ == 2:
            out += vec(0, 0, 0, 1) + struct.pack("<f12x", 30)
    for k in range(frames):
        body = struct.pack("<Ii4B4x", 0, 3, 1, 1, 0, 0) + vec(k, 0, 0, 1) + vec(k, k, k, 1)
        body += struct.pack("<Ii4B4x", 0, 2, 0, 0, 1, 1) + vec(k, 0, 0, 1) + struct.pack("<f", 20 + k)
        out += struct.pack("<II8x", 0, 16 + len(body)) + body
    return out


def settings(records, count=None):
    n = len(records) if count is None else count
    out = struct.pack("<i12x", n)
    for typ, name, mode in records:
        out += struct.pack("<xBxx", typ) + name.ljust(28, b"\0") + vec(1, 0, 0, 1) + vec(0, 1, 0, 1)
        out += bytes(48) + struct.pack("<i8xf8xf4x", mode, 120, 0.5)
    out += struct.pack("<4f3i4x", 1, 2, 3, 4, 16, 16, 16)
    for i in range(6):
        out += struct.pack("<3f", i, i, i) + (b"AMB\0" if i % 2 == 0 else b"XXX\0")
    return out


def volume(records, count=None):
    n = len(records) if count is None else count
    return b"VOL\0" + struct.pack("<i", n) + b"".join(name + bytes(2) + struct.pack("<h", v) for name, v in records)


def package(cam, lit):
    motions = pk4([bytes(16), bytes(32)])
    shapes = pk4([b"ch012".ljust(8, b"\0"), bytes(16)])
    furns = pk4([bytes(16), bytes(16)])
    return pk4([header([b"ch012"], [b"f023"]), cam, lit, motions, shapes, furns, pk4([bytes(16)]), pk4([bytes(16)])])


def seed(flags, pack, sets, vol):
    return struct.pack("<BHHH", flags, len(pack), len(sets), len(vol)) + pack + sets + vol


def main():
    os.makedirs(HERE, exist_ok=True)
    whole = package(camera(4), light(3))
    sets = settings([(3, b"room_lamp", 1), (2, b"f023_spot1", 2)])
    vol = volume([(b"0020", 80), (b"0070", 60)])
    seeds = {
        "whole.bin": seed(0, whole, sets, vol),
        "pal.bin": seed(1, whole, sets, vol),
        "overrun.bin": seed(0, package(camera(4, payload=4096), light(3, count=40)), settings([(3, b"x", 0)], count=5),
                            volume([(b"0010", 1)], count=99)),
        "tracks_only.bin": seed(1, camera(30) + light(2), b"", b""),
        # The lowest light count word, and the highest frame count.
        "count_limits.bin": seed(0, package(camera(3, claimed=0x7FFFFFFF), light(2, count=-2**31 - 1)), b"", b""),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


main()
