#!/usr/bin/env python3
"""Draws the shop's UI sprites into assets/images/ui/: the "+" button in a circle, its grey
twin for a purchase the balance does not cover, and the coin of the price badges.

    tools/make-ui-icons.py            # from the repository root; commit the PNGs it writes

Pure Python (zlib only), 4x4 supersampled edges, straight (not premultiplied) alpha."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "images", "ui")
SS = 4  # samples per pixel side


def write_png(path, size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # filter: none
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    u = (x + (sx + 0.5) / SS) / size * 2 - 1  # -1..1, left to right
                    v = (y + (sy + 0.5) / SS) / size * 2 - 1  # -1..1, top to bottom
                    r, g, b, a = pixel(u, v)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            rgb = [c / acc[3] if acc[3] > 0 else 0 for c in acc[:3]]
            rows += bytes(int(round(max(0, min(1, c)) * 255)) for c in rgb + [a])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def plus_icon(disc, rim, cross):
    def pixel(u, v):
        d = math.hypot(u, v)
        if d > 0.96:
            return (0, 0, 0, 0)
        arm, half = 0.56, 0.14  # the cross's half length and half thickness
        if (abs(u) <= arm and abs(v) <= half) or (abs(v) <= arm and abs(u) <= half):
            return cross + (1,)
        if d > 0.84:
            return rim + (1,)
        shade = 1.08 - 0.16 * (v + 1) / 2  # lighter at the top
        return tuple(c * shade for c in disc) + (1,)
    return pixel


def coin(u, v):
    d = math.hypot(u, v)
    if d > 0.96:
        return (0, 0, 0, 0)
    if d > 0.8:
        return (0.72, 0.5, 0.08, 1)  # rim
    if 0.52 < d < 0.6:
        return (0.85, 0.62, 0.12, 1)  # inner ring
    glint = max(0.0, 0.35 - math.hypot(u + 0.3, v + 0.3)) * 1.2
    return (min(1, 1.0 + glint), min(1, 0.8 + glint), min(1, 0.22 + glint), 1)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "plus.png"), 128,
              plus_icon((0.22, 0.72, 0.32), (0.1, 0.42, 0.16), (1.0, 1.0, 1.0)))
    write_png(os.path.join(OUT, "plus_desaturated.png"), 128,
              plus_icon((0.42, 0.43, 0.45), (0.27, 0.28, 0.3), (0.72, 0.73, 0.75)))
    write_png(os.path.join(OUT, "coin.png"), 64, coin)
