#!/usr/bin/env python3
"""Draws the page's icons (icon-192.png, icon-512.png and icon.svg) into web/: three lanes on the
game's night blue with a burning note in the middle lane. Plain Python, no imaging library."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BG = (20, 24, 38)
LANE = (42, 48, 80)
EDGE = (70, 80, 130)
FIRE = (255, 180, 0)
CORE = (255, 236, 170)


def shade(x, y):
    """Colour at (x, y) in the unit square (y down)."""
    # Rounded square: outside it is transparent.
    r = 0.18
    cx, cy = min(max(x, r), 1 - r), min(max(y, r), 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return None
    colour = BG
    for i, left in enumerate((0.17, 0.41, 0.65)):
        if left <= x <= left + 0.18 and 0.1 <= y <= 0.95:
            colour = LANE
            if abs(x - left) < 0.012 or abs(x - left - 0.18) < 0.012:
                colour = EDGE
    # The note: a flame (a circle with a pointed top) over the middle lane.
    fx, fy = 0.5, 0.62
    d = math.hypot(x - fx, y - fy)
    top = fy - 0.34
    if y < fy:
        # Width narrows linearly to the tip.
        half = 0.15 * (y - top) / (fy - top) if y > top else -1
        inside = abs(x - fx) <= half
    else:
        inside = d <= 0.15
    if inside:
        colour = FIRE
        if math.hypot(x - fx, (y - fy) * 0.8) < 0.07 or (y < fy and y > fy - 0.12 and abs(x - fx) < 0.035):
            colour = CORE
    return colour


def png(size, path):
    ss = 4
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    c = shade((px + (sx + 0.5) / ss) / size, (py + (sy + 0.5) / ss) / size)
                    if c is not None:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 255
            n = ss * ss
            a = acc[3] / n
            if a > 0:
                row += bytes([int(acc[0] * 255 / acc[3]), int(acc[1] * 255 / acc[3]), int(acc[2] * 255 / acc[3]), int(a)])
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


SVG = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<rect width="100" height="100" rx="18" fill="#141826"/>
<g fill="#2a3050" stroke="#46508a" stroke-width="2.4">
<rect x="17" y="10" width="18" height="85"/><rect x="41" y="10" width="18" height="85"/><rect x="65" y="10" width="18" height="85"/>
</g>
<path d="M50 28 L65 62 A15 15 0 1 1 35 62 Z" fill="#ffb400"/>
<ellipse cx="50" cy="62" rx="7" ry="8.75" fill="#ffecaa"/>
</svg>
"""

if __name__ == "__main__":
    png(192, os.path.join(HERE, "icon-192.png"))
    png(512, os.path.join(HERE, "icon-512.png"))
    with open(os.path.join(HERE, "icon.svg"), "w") as f:
        f.write(SVG)
