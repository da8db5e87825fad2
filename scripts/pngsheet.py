#!/usr/bin/env python3
"""Lays PNG pictures out on a sheet (a grid, left to right, top to bottom), optionally scaled down.

    pngsheet.py OUT.png --columns 4 [--shrink 2] IN1.png IN2.png ...

Standard library only: reads 8-bit RGB or RGBA PNGs (as `lanes --screenshot` writes them).
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, width, height, channels = 8, [], 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA PNGs are read (depth {depth}, colour {colour})")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        if channels == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(rgb)
        else:
            rows.append(line)
        previous = line
    return width, height, rows


def shrink(image, factor):
    """Averages each factor × factor block into one pixel."""
    width, height, rows = image
    if factor <= 1:
        return image
    w, h = width // factor, height // factor
    area = factor * factor
    out = []
    for y in range(h):
        sums = [0] * (w * 3)
        for dy in range(factor):
            src = rows[y * factor + dy]
            for dx in range(factor):
                for c in range(3):
                    column = src[dx * 3 + c::3 * factor][:w]
                    for i, v in enumerate(column):
                        sums[i * 3 + c] += v
        out.append(bytearray(v // area for v in sums))
    return w, h, out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def sheet(out, inputs, columns, factor, gap=4, background=(24, 24, 32)):
    images = [shrink(read_png(p), factor) for p in inputs]
    cell_w = max(i[0] for i in images)
    cell_h = max(i[1] for i in images)
    rows_n = (len(images) + columns - 1) // columns
    width = columns * cell_w + (columns + 1) * gap
    height = rows_n * cell_h + (rows_n + 1) * gap
    canvas = [bytearray(bytes(background) * width) for _ in range(height)]
    for n, (w, h, rows) in enumerate(images):
        x0 = gap + (n % columns) * (cell_w + gap)
        y0 = gap + (n // columns) * (cell_h + gap)
        for y in range(h):
            canvas[y0 + y][x0 * 3:(x0 + w) * 3] = rows[y]
    write_png(out, width, height, canvas)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("inputs", nargs="+")
    parser.add_argument("--columns", type=int, default=4)
    parser.add_argument("--shrink", type=int, default=1, help="average N × N pixels into one (default 1)")
    args = parser.parse_args()
    sheet(args.out, args.inputs, max(1, args.columns), max(1, args.shrink))
    return 0


if __name__ == "__main__":
    sys.exit(main())
