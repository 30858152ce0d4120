#!/usr/bin/env python3
"""Writes the synthetic seed inputs of the fuzz targets into the folders
beside this script (one per target). Nothing here comes from game data.
Run it again after changing it: python3 fuzz/corpus/make_seeds.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    os.makedirs(os.path.join(HERE, target), exist_ok=True)
    with open(os.path.join(HERE, target, name), "wb") as f:
        f.write(data)


def u32(*values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def at(buf, offset, data):
    """buf with data written at offset, grown with zeros when needed."""
    if len(buf) < offset + len(data):
        buf += bytes(offset + len(data) - len(buf))
    return buf[:offset] + data + buf[offset + len(data):]


# --- LZSS (4096-byte ring of zeros written from 4078, 3..18-byte matches) ---

def lzss_encode(data):
    out = bytearray()
    group, items, flags = bytearray(), 0, 0
    i = 0
    while i < len(data):
        best_len, best_from = 0, 0
        for j in range(max(0, i - 4000), i):
            n = 0
            while n < 18 and i + n < len(data) and data[j + n] == data[i + n]:
                n += 1
            if n > best_len:
                best_len, best_from = n, j
        if best_len >= 3:
            pos = (4078 + best_from) & 4095
            group += bytes([pos & 0xFF, ((pos >> 4) & 0xF0) | (best_len - 3)])
            i += best_len
        else:
            flags |= 1 << items
            group.append(data[i])
            i += 1
        items += 1
        if items == 8:
            out += bytes([flags]) + group
            group, items, flags = bytearray(), 0, 0
    if items:
        out += bytes([flags]) + group
    return bytes(out)


def pad16(b):
    return b + bytes(-len(b) % 16)


def cmp_seeds():
    text = b"the quick brown fox jumps over the lazy dog; " * 6
    write("cmp_fuzz", "stream", lzss_encode(text))
    # A stream that starts with a match into the zero window, then a run.
    write("cmp_fuzz", "window_and_run", bytes([0x02, 0xEB, 0xF0, ord("a"), 0xEE, 0xFF, 0xEE, 0xFF]))
    # A container: an LZSS block and a stored tail block.
    block = 128
    decoded = text[:block] + text[block:block + 40]
    packed0 = lzss_encode(decoded[:block])
    stored1 = decoded[block:]
    table_offset = 28
    data_offset = 48
    header = i32(len(decoded), 0, block, 2, data_offset, table_offset, 0)
    table = struct.pack("<HHHH", 1, len(packed0), 0, len(stored1))
    c = at(header + table, data_offset, pad16(packed0) + stored1)
    write("cmp_fuzz", "container", c)
    # A block table over the header's initialised flag.
    write("cmp_fuzz", "table_over_flag", at(i32(168, 0, 128, 2, 48, 22, 0) + u32(1), 48, b"="))
    write("cmp_fuzz", "container_one_stored", at(i32(4, 0, 16, 1, 32, 28, 1) + struct.pack("<HH", 0, 4), 32, b"abcd"))


def pack_seeds():
    write("pack_fuzz", "pk2", at(at(at(i32(3), 16, i32(28, 30, 36)), 28, b"ab\x00cdefgh"), 39, b"\x00"))
    pk4 = bytearray(i32(0, 1, 2, 0) + i32(24, 48))
    pk4 = at(bytes(pk4), 24, u32(16, 4) + b"first\x00\x00\x00" + u32(0x11223344))
    pk4 = at(pk4, 48, u32(12, 2) + b"b\x00\x00\x00" + b"\x07\x08")
    write("pack_fuzz", "pk4_headers", pk4)
    write("pack_fuzz", "pk4_plain", at(i32(0, 0, 2, 0) + i32(24, 28), 28, b"data"))
    records = bytes(range(18))
    ecb = at(i32(0, 0, 3, 6, 50, 60, 0, 0), 32, records)
    ecb = at(ecb, 50, bytes([0xAA, 0xBB, 0xFE, 0xFF, 1, 2, 3, 4, 5, 6]))
    write("pack_fuzz", "ecb", ecb)


def file_table(count, files, image_flag=1, overlap=False):
    """A "MURA3.FHD": files maps a number to (size, stored word, sector,
    label, directory, name); every other file is absent."""
    sizes = 48
    if overlap:
        # One array serves as size, stored-size and sector table.
        labels, cmp, names, sectors = 0, sizes, 0, sizes
        strings = sizes + 4 * count
    else:
        labels = sizes + 4 * count
        cmp = labels + ((count + 3) & ~3)
        names = cmp + 4 * count
        sectors = names + 8 * count
        strings = sectors + 4 * count
    t = u32(0x46484400, 0, 0, count, sizes, labels, cmp, names, sectors, image_flag, 0, 0)
    t = at(t, strings, b"")
    for i in range(count):
        t = at(t, sizes + 4 * i, u32(0xFFFFFFFF))
    for i, (size, word, sector, label, d, n) in sorted(files.items()):
        t = at(t, sizes + 4 * i, u32(size))
        if not overlap:
            t = at(t, labels + i, bytes([label]))
            t = at(t, cmp + 4 * i, u32(word))
            t = at(t, sectors + 4 * i, u32(sector))
            dir_at = len(t)
            t += d + b"\x00"
            name_at = len(t)
            t += n + b"\x00"
            t = at(t, names + 8 * i, u32(dir_at, name_at))
    return t


def filetable_seeds():
    files = {
        0: (1, (100 << 1) | 1, 7, 3, b"movie/", b"op.pss"),
        1: (16, 16 << 1, 9, 0, b"a/", b"same.bin"),
        2: (2049, 2049 << 1, 11, 255, b"b/", b"same.bin"),
        4: (0x7FFFFFF0, 0, 0, 0, b"", b"large"),
    }
    write("filetable_fuzz", "small", struct.pack("<Q", 64 * 2048) + file_table(8, files))
    write("filetable_fuzz", "small_unflagged", struct.pack("<Q", 64 * 2048) + file_table(8, files, image_flag=0))
    # The whole edition's count with its tables overlapping: each present
    # file's size doubles as its stored-size word and its start sector.
    full = file_table(7724, {3: (0x20, 0, 0, 0, b"", b""), 7000: (0x10, 0, 0, 0, b"", b"")}, overlap=True)
    write("filetable_fuzz", "edition", struct.pack("<Q", 0x20 * 2048 + 0x10) + full)


def dir_record(name, block, size, directory):
    ident = name
    length = 33 + len(ident)
    length += length & 1
    rec = bytearray(length)
    rec[0] = length
    rec[2:6] = u32(block)
    rec[6:10] = struct.pack(">I", block)
    rec[10:14] = u32(size)
    rec[14:18] = struct.pack(">I", size)
    rec[25] = 2 if directory else 0
    rec[28] = 1
    rec[32] = len(ident)
    rec[33:33 + len(ident)] = ident
    return bytes(rec)


def iso_image(block_size, sub_size=2048):
    """An ISO 9660 image from byte 32768 on (the fuzz target adds the system
    area): a primary descriptor, a terminator, the root holding IMG_BD.BIN,
    MURA3.FHD;1 and a folder SUB (of sub_size bytes) holding Deep.txt;1."""
    per_sector = 2048 // block_size
    root_block = 19 * per_sector
    sub_block = root_block + per_sector
    files_block = sub_block + per_sector
    contents = [b"image data", b"table", b"deep"]
    blocks = [files_block + i for i in range(len(contents))]

    def directory(self_block, parent_block, entries):
        d = dir_record(b"\x00", self_block, 2048, True) + dir_record(b"\x01", parent_block, 2048, True)
        for e in entries:
            d += dir_record(*e)
        return d + bytes(2048 - len(d))

    root = directory(root_block, root_block, [
        (b"IMG_BD.BIN;1", blocks[0], len(contents[0]), False),
        (b"MURA3.FHD;1", blocks[1], len(contents[1]), False),
        (b"SUB", sub_block, sub_size, True),
    ])
    sub = directory(sub_block, root_block, [(b"Deep.txt;1", blocks[2], len(contents[2]), False)])
    pvd = bytearray(2048)
    pvd[0] = 1
    pvd[1:6] = b"CD001"
    pvd[6] = 1
    pvd[128:130] = struct.pack("<H", block_size)
    pvd[130:132] = struct.pack(">H", block_size)
    pvd[156:190] = dir_record(b"\x00", root_block, 2048, True)
    term = bytearray(2048)
    term[0] = 255
    term[1:6] = b"CD001"
    term[6] = 1
    image = bytes(pvd) + bytes(term)  # sectors 16 and 17
    image = at(image, root_block * block_size - 32768, root)
    image = at(image, sub_block * block_size - 32768, sub)
    for b, c in zip(blocks, contents):
        image = at(image, b * block_size - 32768, c)
    return image


def iso_seeds():
    write("iso9660_fuzz", "blocks_2048", iso_image(2048))
    write("iso9660_fuzz", "blocks_512", iso_image(512))
    # A folder whose extent claims 16 MiB, far past the image's end.
    write("iso9660_fuzz", "folder_past_end", iso_image(2048, sub_size=16 << 20))


def rml_seeds():
    write("vantor_rml_fuzz", "styled.rml", b"""<rml><head><style>
body { width: 100%; font-size: 14px; color: #ffcc00; }
div { height: 1px; } .c { height: 2px; } div.c { height: 4px; } #i { height: 3px !important; }
#p > .k { width: 11px; } #p .m { margin: 2px 4dp; } * { padding: 1px; }
#p div:hover, #p div:focus { background-color: rgba(10, 20, 30, 128); }
span { display: block; } .hidden { display: none; }
</style></head><body><div id="p" class="c"><div class="k">text</div>
<div><div class="m" style="height: 7px">more &amp; text</div><span>s</span></div></div>
<div id="i" class="c hidden"></div><img src="x.png"/></body></rml>
""")
    write("vantor_rml_fuzz", "nested.rml", b"""<rml><head><style>.x div div { height: 1px; }</style>
<style>div { width: 2px; }</style></head><body class="x"><div><div><div><p>a</p></div></div></div></body></rml>
""")


if __name__ == "__main__":
    cmp_seeds()
    pack_seeds()
    filetable_seeds()
    iso_seeds()
    rml_seeds()
