#!/usr/bin/env python3
"""Writes the synthetic seed files of the save archive fuzz target into
save_archive_fuzz/ beside this script: one small save directory as a PSU,
an Action Replay MAX (its body coded as LZARI literals), an X-Port and a
CodeBreaker archive. Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_save_archive_seeds.py"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DIRECTORY = b"BESLES-71942MURA-BD"
FILES = [(b"Mura3Play0", bytes(range(40)) * 3), (b"empty", b""), (b"icon.sys", b"PS2D" + bytes(60))]
STAMP = bytes([0, 5, 4, 3, 2, 1]) + struct.pack("<H", 2026)
CBS_STATE = bytes.fromhex(
    "5f1f856f31aa3b1821b9ce1c074c9cb481b8ef9859aef926e380a3292d7351627c6446f4341af6e1ba3a0d82790a5c1671498eac8c9f351945943f560c91000b"
    "d7b0dd3966a176521357f3bb4ee5dcf06584b2d6df153c631d8914bdd236feb1ca8ba4c69e674737426d6a039270057d962f4090c4f13e3d01f7681ec3fc72b5"
    "54cfe741e44d835512220978fadea7060823bf0fccc19761c54ae6a011c2ea740287d5d19db77e386053958d2577105e9b7fd86edaa22e204fcd8fcbbe5ae0ed"
    "2c9ad4e2afd0a9e8ad7abca8f2eeebf5a69928246c2b755df8d38617fbc07bb358dbc74bff0450e98869c92aabfd5b1b8ad9ec27440e33c86b933248b63043a5")


def name_field(name):
    return name + bytes(32 - len(name))


def entry(mode, length, name):
    e = bytearray(512)
    struct.pack_into("<HHI", e, 0, mode, 0, length)
    e[8:16] = STAMP
    e[24:32] = STAMP
    e[64:64 + len(name)] = name
    return bytes(e)


def psu():
    n = len(FILES) + 2
    out = entry(0x8427, n, DIRECTORY) + entry(0x8427, n, b".") + entry(0x8427, n, b"..")
    for name, data in FILES:
        out += entry(0x8497, len(data), name) + data + bytes((1024 - len(data) % 1024) % 1024)
    return out


def lzari_literals(body):
    """An LZARI stream of literals only, coded as the archive reader decodes."""
    q1, q2, q3, q4 = 1 << 15, 2 << 15, 3 << 15, 4 << 15
    freq = [0] + [1] * 314
    cum = [314 - k for k in range(315)]
    char_to_sym = [s + 1 for s in range(314)]
    sym_to_char = [0] + [s - 1 for s in range(1, 315)]
    bits, state = [], {"low": 0, "high": q4, "pending": 0}

    def emit(bit):
        bits.append(bit)
        bits.extend([bit ^ 1] * state["pending"])
        state["pending"] = 0

    for c in body:
        s = char_to_sym[c]
        low, high = state["low"], state["high"]
        rng = high - low
        high = low + rng * cum[s - 1] // cum[0]
        low = low + rng * cum[s] // cum[0]
        while True:
            if high <= q2:
                emit(0)
            elif low >= q2:
                emit(1)
                low, high = low - q2, high - q2
            elif low >= q1 and high <= q3:
                state["pending"] += 1
                low, high = low - q1, high - q1
            else:
                break
            low, high = 2 * low, 2 * high
        state["low"], state["high"] = low, high
        if cum[0] >= 32767:
            total = 0
            for i in range(314, 0, -1):
                cum[i] = total
                freq[i] = (freq[i] + 1) // 2
                total += freq[i]
            cum[0] = total
        i = s
        while freq[i] == freq[i - 1]:
            i -= 1
        if i < s:
            ci, cs = sym_to_char[i], sym_to_char[s]
            sym_to_char[i], sym_to_char[s] = cs, ci
            char_to_sym[ci], char_to_sym[cs] = s, i
        freq[i] += 1
        for k in range(i):
            cum[k] += 1
    state["pending"] += 1
    emit(0 if state["low"] < q1 else 1)
    bits.extend([0] * 7)
    bits.extend([0] * (-len(bits) % 8))
    return bytes(int("".join(map(str, bits[k:k + 8])), 2) for k in range(0, len(bits), 8))


def max_archive():
    body = b""
    for name, data in FILES:
        body += struct.pack("<I", len(data)) + name_field(name) + data
        end = len(body)
        body += bytes(((end + 23) // 16 * 16 - 8) - end)
    stream = lzari_literals(body)
    head = bytearray(b"Ps2PowerSave" + bytes(80))
    head[16:48] = name_field(DIRECTORY)
    head[48:80] = name_field(DIRECTORY)
    struct.pack_into("<III", head, 80, len(stream) + 4, len(FILES), len(body))
    out = bytearray(head + stream)
    struct.pack_into("<I", out, 12, zlib.crc32(out))
    return bytes(out)


def xport():
    def descriptor(e):
        d = bytearray(250)
        struct.pack_into("<H", d, 0, 250)
        for at in (2, 114, 178):
            d[at:at + 32] = e[64:96]
        d[66:70] = e[4:8]
        d[78], d[79] = e[1], e[0]
        d[82:90] = e[8:16]
        d[90:98] = e[24:32]
        return bytes(d)

    body = descriptor(entry(0x8427, len(FILES) + 2, DIRECTORY))
    for name, data in FILES:
        body += descriptor(entry(0x8497, len(data), name)) + data
    s = 0
    for b in body:
        s = (s + (b << (s % 24))) & 0xFFFFFFFF
    return (struct.pack("<I", 13) + b"SharkPortSave" + struct.pack("<II", 0, len(DIRECTORY)) + DIRECTORY +
            struct.pack("<III", 0, 0, len(body)) + body + struct.pack("<I", s))


def cbs_crypt(data):
    s, i, j, out = list(CBS_STATE), 0, 0, bytearray()
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def cbs():
    body = b""
    for name, data in FILES:
        body += STAMP + STAMP + struct.pack("<II", len(data), 0x8497) + bytes(8) + name_field(name) + data
    packed = cbs_crypt(zlib.compress(body, 9))
    head = bytearray(296)
    head[0:4] = b"CFU\0"
    struct.pack_into("<IIII", head, 4, 8000, 296, len(body), 296 + len(packed))
    head[20:52] = name_field(DIRECTORY)
    head[52:60] = STAMP
    head[60:68] = STAMP
    struct.pack_into("<I", head, 76, 0x8427)
    head[92:124] = name_field(DIRECTORY)
    return bytes(head) + packed


def main():
    folder = os.path.join(HERE, "save_archive_fuzz")
    os.makedirs(folder, exist_ok=True)
    for name, data in (("psu.bin", psu()), ("max.bin", max_archive()), ("xport.bin", xport()), ("cbs.bin", cbs())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
