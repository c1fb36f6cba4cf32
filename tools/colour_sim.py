#!/usr/bin/env python3
"""Shows a screenshot as a player with red-green colour blindness sees it:
writes a deuteranopia and a protanopia simulation beside the input (or into
--out), and prints, for each, how far apart the given sample colours end up.

    python3 tools/colour_sim.py shot.png [--out DIR] [--pair '#e0201e' '#1a8cd8' ...]

The simulation works in linear RGB with the dichromat matrices of Viénot,
Brettel and Mollon (1999); an image is read and written with Pillow when it
is installed, else as a PNG through the standard library only (8-bit RGB or
RGBA, no interlace), so it runs on a bare machine.
"""
import argparse
import os
import struct
import sys
import zlib

# Linear RGB -> linear RGB for the two dichromacies.
MATRICES = {
    "deuteranopia": ((0.29275, 0.70725, 0.0), (0.29275, 0.70725, 0.0), (-0.02234, 0.02234, 1.0)),
    "protanopia": ((0.10889, 0.89111, 0.0), (0.10889, 0.89111, 0.0), (0.00447, -0.00447, 1.0)),
}


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(max(c, 0.0), 1.0)
    c = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(c * 255))


LINEAR = [to_linear(float(i)) for i in range(256)]


def simulate(rgb, kind):
    m = MATRICES[kind]
    lin = [LINEAR[v] for v in rgb]
    return tuple(to_srgb(sum(m[r][k] * lin[k] for k in range(3))) for r in range(3))


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    w, h, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA PNGs without interlace")
    bpp = 3 if colour == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def hex_rgb(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("images", nargs="+")
    ap.add_argument("--out", help="folder for the simulations (default: beside each image)")
    ap.add_argument("--pair", nargs=2, action="append", default=[], metavar=("A", "B"),
                    help="two colours (#rrggbb) whose distance before and after is printed")
    args = ap.parse_args()
    cache = {}
    for path in args.images:
        w, h, rows = read_png(path)
        stem = os.path.splitext(os.path.basename(path))[0]
        folder = args.out or os.path.dirname(path) or "."
        os.makedirs(folder, exist_ok=True)
        for kind in MATRICES:
            out = []
            for row in rows:
                line = []
                for px in row:
                    key = (kind, px)
                    if key not in cache:
                        cache[key] = simulate(px, kind)
                    line.append(cache[key])
                out.append(line)
            target = os.path.join(folder, f"{stem}.{kind}.png")
            write_png(target, w, h, out)
            print(f"wrote {target}")
    for a, b in args.pair:
        ca, cb = hex_rgb(a), hex_rgb(b)
        line = f"{a} vs {b}: {distance(ca, cb):.0f}"
        for kind in MATRICES:
            line += f", {kind} {distance(simulate(ca, kind), simulate(cb, kind)):.0f}"
        print(line)


if __name__ == "__main__":
    main()
