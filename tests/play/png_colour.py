#!/usr/bin/env python3
"""Share of a PNG screenshot's pixels (sampled on a grid) near a colour, within a box.

usage: png_colour.py FILE RRGGBB [x0 y0 x1 y1]   (the box in fractions of the picture, default all)
Prints the share from 0 to 1.
"""
import struct
import sys
import zlib


def pixels(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected pixel format"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    path, hex_colour = sys.argv[1], sys.argv[2]
    box = [float(v) for v in sys.argv[3:7]] if len(sys.argv) >= 7 else [0, 0, 1, 1]
    want = [int(hex_colour[i:i + 2], 16) for i in (0, 2, 4)]
    width, height, channels, rows = pixels(path)
    near = total = 0
    for y in range(int(box[1] * height), int(box[3] * height), 8):
        for x in range(int(box[0] * width), int(box[2] * width), 8):
            px = rows[y][x * channels:x * channels + 3]
            total += 1
            near += all(abs(px[i] - want[i]) <= 24 for i in range(3))
    print(f"{near / max(total, 1):.3f}")


if __name__ == "__main__":
    main()
