#!/usr/bin/env python3
"""Writes the synthetic seed files of the event script fuzz target into
event_script_fuzz/ beside this script: the smallest valid file (all seven
tables one table whose entries all name one end marker) and a file whose
root and a few sub-events carry conditions, IF_ blocks, waits, state and
timer requests and a reboot. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_event_seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
EVENTS = 1781


def table(entries, default):
    return b"".join(struct.pack("<I", entries.get(e, default)) for e in range(EVENTS))


def smallest():
    end = 28 + 4 * EVENTS
    return struct.pack("<7I", *([28] * 7)) + table({}, end) + b"\xff\xff\xff\xff"


def rec(code, length, **fields):
    out = bytearray(length)
    out[0] = code
    for at, (size, value) in fields.items():
        out[int(at[1:]):int(at[1:]) + size] = value.to_bytes(size, "little", signed=value < 0)
    return bytes(out)


def scripted():
    true_, false_, sep = rec(47, 4), rec(46, 4), rec(48, 4)
    ev_state = lambda e, s: rec(26, 4, b1=(1, s), b2=(2, e))
    streams = {
        # event: (open, init, exec, close, end, parents, subs)
        0: (b"", rec(189, 4, b2=(2, 5)), rec(147, 4) + ev_state(1, 0) + rec(11, 4) + rec(149, 4) + true_ +
            rec(12, 4) + rec(148, 4) + rec(13, 4) + rec(150, 4) + rec(114, 8, b4=(4, 2)) + rec(113, 8, b1=(1, 1), b2=(2, 3), b4=(4, 1)),
            ev_state(2, 5) + sep + true_, rec(112, 4, b1=(1, 6), b2=(2, 3)), [], [1, 2, 3]),
        1: (rec(38, 4, b1=(1, 2)) + true_, b"", rec(114, 8, b4=(4, 1)), b"", b"", [0], [4]),
        2: (false_ + sep + rec(28, 4, b2=(2, 50)), b"", rec(153, 4, b1=(1, 4)), sep, b"", [0], []),
        3: (rec(0, 8, b1=(1, 1), b4=(4, 7)), b"", rec(119, 4, b1=(1, 0), b2=(1, 1)), b"", b"", [0], []),
        4: (b"", b"", b"", b"", b"", [1], []),
    }
    head = 28
    tables_at = [head + k * 4 * EVENTS for k in range(7)]
    body = bytearray()
    base = head + 7 * 4 * EVENTS
    empty = base
    body += b"\xff\xff\xff\xff"
    entries = [dict() for _ in range(7)]
    for e, s in streams.items():
        for k in range(5):
            entries[k][e] = base + len(body)
            body += s[k] + b"\xff"
        for k in (5, 6):
            entries[k][e] = base + len(body)
            body += b"".join(struct.pack("<I", n) for n in s[k]) + b"\xff\xff\xff\xff"
    out = struct.pack("<7I", *tables_at)
    for k in range(7):
        out += table(entries[k], empty)
    return out + bytes(body)


def main():
    folder = os.path.join(HERE, "event_script_fuzz")
    os.makedirs(folder, exist_ok=True)
    for name, data in (("smallest.bin", smallest()), ("scripted.bin", scripted())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
