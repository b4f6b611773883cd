#!/usr/bin/env python3
"""Writes the project seeds (a data file and an archive holding it) into the folders given."""
import io
import struct
import sys
import zipfile


def i32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def counted(b):
    return i32(len(b)) + b


def marked(b):
    return b"\x01" + counted(b)


def marked_wide(b):
    return b"\x01\x00" + counted(b)


def data_file():
    d = b"TRELVAN7" + marked(b"game.rom") + marked(b"game.rom") + i32(65001 * 4 + 3 + (1 << 24)) + i32(1)
    d += i32(1) + marked(b"Main")
    d += i32(1) + marked(b"Text") + marked(b"standard.tpl")
    d += i32(1) + i32(4) + i32(0) + i32(1) + i32(0x8000) + i32(2) + counted(b"\xF0")
    d += i32(1) + i32(0x80) + i32(0x40)
    d += i32(1) + marked_wide(b"List") + i32(0) + i32(0) + i32(-1) + i32(0)
    d += i32(0) + i32(0) + i32(2) + i32(1) + i32(1) + i32(2) + i32(0)
    d += b"".join(i32(v) for v in (0x80000080, 0, 2, 0, 1, 1, 0, 0, 3))
    d += i32(1) + i32(1) + i32(1) + i32(0) + marked(b"Len") + i32(0) + i32(1) + i32(2)
    d += i32(2)
    d += i32(0x10) + i32(0x40) + i32(0) + i32(0x80000000) + i32(0x10) + i32(0)
    d += i32(0) + i32(0) + counted(b"\x05\x00") + i32(1)
    d += i32(0x12) + i32(0x48) + i32(0) + i32(0x80000001) + i32(0x12) + i32(0)
    d += i32(0) + i32(-1) + counted(b"") + i32(2)
    return d


def archive(data):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Main.tbl", b"48=H\r\n49=I\r\n4B=K\r\n4F=O\r\nends\r\nFF\r\n")
        z.writestr("Text.txt", b"\xEF\xBB\xBFHallo\r\n{END}\r\n\r\nJa\r\n{END}\r\n\r\n{END}\r\n\r\n")
        z.writestr("p.tdt", data)
        z.comment = b"\xEF\xBB\xBF[Project]\r\nEmulator=\r\nDOS_FNames=0\r\n\r\n"
    return out.getvalue()


if __name__ == "__main__":
    data = data_file()
    with open(sys.argv[1] + "/hand_made.tdt", "wb") as f:
        f.write(data)
    with open(sys.argv[2] + "/hand_made.tpx", "wb") as f:
        f.write(archive(data))
