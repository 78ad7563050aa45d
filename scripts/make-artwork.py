#!/usr/bin/env python3
"""Draws the editor's header logo and background chevron artwork into PNG files.

    scripts/make-artwork.py [resources-folder]

Only the standard library is used: shapes are rasterised from distance fields with a
one-pixel soft edge and written as 8-bit RGB PNGs through zlib. The editor crops and scales
both images by fixed fractions, so the places below matter:
  logo    2048 x 430: the wordmark lies inside (40, 60)-(1027, 309), the part the header
          shows; the echo taps to its right fall into the part that it fades out.
  chevron 2048 x 1354: nothing above row 118; the chevron apexes lie on columns 277 and
          1770 (the centres of the editor's left and right control columns).
"""
import math
import os
import struct
import sys
import zlib

BACKGROUND = (0x05, 0x09, 0x13)
CYAN = (0x24, 0xD6, 0xFF)
MAGENTA = (0xEF, 0x3E, 0xFF)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def write_png(path, width, height, rows):
    """rows: list of bytearrays of RGB bytes, one per image row."""
    raw = bytearray()
    previous = bytearray(width * 3)
    for row in rows:
        # Per row, the PNG filter whose output is smallest in absolute terms (the usual
        # heuristic): Up for the smooth gradients, Sub or Paeth for the diagonal lines.
        candidates = []
        n = len(row)
        up = bytes((row[i] - previous[i]) & 0xFF for i in range(n))
        candidates.append((2, up))
        sub = bytes((row[i] - (row[i - 3] if i >= 3 else 0)) & 0xFF for i in range(n))
        candidates.append((1, sub))
        paeth = bytearray(n)
        for i in range(n):
            a = row[i - 3] if i >= 3 else 0
            b = previous[i]
            c = previous[i - 3] if i >= 3 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            predictor = a if (pa <= pb and pa <= pc) else (b if pb <= pc else c)
            paeth[i] = (row[i] - predictor) & 0xFF
        candidates.append((4, bytes(paeth)))
        kind, data = min(candidates, key=lambda item: sum(v if v < 128 else 256 - v for v in item[1]))
        raw.append(kind)
        raw.extend(data)
        previous = row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[list(colour) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if alpha <= 0.0:
            return
        alpha = min(alpha, 1.0)
        p = self.pixels[y][x]
        for i in range(3):
            p[i] += (colour[i] - p[i]) * alpha

    def rows(self):
        return [bytearray(max(0, min(255, int(round(c)))) for p in row for c in p) for row in self.pixels]


# --- distance primitives ---------------------------------------------------------------

def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(px - qx, py - qy)


def right_arc_distance(px, py, cx, cy, radius):
    """Distance to the right half of a circle (from its top point round to its bottom)."""
    if px >= cx:
        return abs(math.hypot(px - cx, py - cy) - radius)
    return min(math.hypot(px - cx, py - (cy - radius)), math.hypot(px - cx, py - (cy + radius)))


# --- logo ----------------------------------------------------------------------------

def letter_strokes(letter, x, top, width, height):
    """Centre lines of a geometric letter: ('s', ax, ay, bx, by) or ('a', cx, cy, r)."""
    bottom = top + height
    right = x + width
    middle = x + width / 2
    if letter == "T":
        return [("s", x, top, right, top), ("s", middle, top, middle, bottom)]
    if letter == "O":
        r = width / 2
        return [("o", middle, top + r, middle, bottom - r, r)]
    if letter == "V":
        return [("s", x, top, middle, bottom), ("s", right, top, middle, bottom)]
    if letter == "R":
        bowl = height * 0.27
        knee = right - bowl
        return [("s", x, top, x, bottom), ("s", x, top, knee, top),
                ("a", knee, top + bowl, bowl), ("s", knee, top + 2 * bowl, x, top + 2 * bowl),
                ("s", knee - bowl * 0.35, top + 2 * bowl, right, bottom)]
    if letter == "A":
        return [("s", x, bottom, middle, top), ("s", middle, top, right, bottom),
                ("s", x + width * 0.24, top + height * 0.64, right - width * 0.24, top + height * 0.64)]
    if letter == "N":
        return [("s", x, bottom, x, top), ("s", x, top, right, bottom), ("s", right, bottom, right, top)]
    if letter == "I":
        return [("s", x, top, x, bottom)]
    raise ValueError(letter)


def stroke_distance(stroke, px, py):
    kind = stroke[0]
    if kind == "s":
        return segment_distance(px, py, *stroke[1:])
    if kind == "a":
        return right_arc_distance(px, py, *stroke[1:])
    # "o": a stadium ring round a vertical segment
    _, ax, ay, bx, by, r = stroke
    return abs(segment_distance(px, py, ax, ay, bx, by) - r)


def draw_logo(path):
    width, height = 2048, 430
    canvas = Canvas(width, height, BACKGROUND)

    top, letter_height = 104, 168
    half_stroke = 13.0
    widths = {"T": 118, "O": 122, "V": 128, "R": 114, "A": 132, "N": 116, "I": 0}
    gap = 32
    word = "TOVRANI"
    extra_gap_before_i = 20  # two upright strokes side by side look closer than they are
    total = sum(widths[c] for c in word) + gap * (len(word) - 1) + extra_gap_before_i
    x = 40 + (987 - total) / 2  # centred in the part the header shows
    word_left, word_right = x, x + total

    for letter in word:
        if letter == "I":
            x += extra_gap_before_i
        w = widths[letter]
        strokes = letter_strokes(letter, x, top, w, letter_height)
        glow = 26
        x0, x1 = int(x - half_stroke - glow), int(x + w + half_stroke + glow) + 1
        y0, y1 = int(top - half_stroke - glow), int(top + letter_height + half_stroke + glow) + 1
        for py in range(max(0, y0), min(height, y1)):
            for px in range(max(0, x0), min(width, x1)):
                d = min(stroke_distance(s, px + 0.5, py + 0.5) for s in strokes)
                t = (px - word_left) / (word_right - word_left)
                colour = mix(CYAN, MAGENTA, max(0.0, min(1.0, t)))
                edge = d - half_stroke
                if edge < 0.5:
                    canvas.blend(px, py, colour, min(1.0, 0.5 - edge))
                elif edge < glow:
                    canvas.blend(px, py, colour, 0.22 * math.exp(-edge / 7.0))
        x += w + gap

    # Echo taps to the right of the word that shrink and fade like the repeats of a delay;
    # the header fades this part out towards the right.
    centre_y = top + letter_height / 2
    taps = [(1085 + i * 56, 0.62 * 0.82 ** i) for i in range(12)]
    for py in range(0, height):
        for px in range(0, width):
            alpha = 0.0
            colour = MAGENTA
            if px > 1040:
                for tx, level in taps:
                    if abs(px + 0.5 - tx) < 12:
                        half = letter_height / 2 * level
                        d = segment_distance(px + 0.5, py + 0.5, tx, centre_y - half, tx, centre_y + half)
                        if d < 8.5:
                            alpha = max(alpha, min(1.0, 8.5 - d) * (0.25 + 0.6 * level))
            if alpha > 0.0:
                canvas.blend(px, py, colour, alpha)

    write_png(path, width, height, canvas.rows())


# --- chevron -------------------------------------------------------------------------

def draw_chevron(path):
    width, height = 2048, 1354
    first_row = 118
    apexes = (277, 1770)
    valley = (apexes[0] + apexes[1]) / 2
    slope = 0.42
    period = 64.0
    rows = []
    blank = bytearray(bytes(BACKGROUND) * width)
    for y in range(height):
        if y < first_row:
            rows.append(bytearray(blank))
            continue
        depth = (y - first_row) / (height - first_row)
        row = bytearray(width * 3)
        base = mix(BACKGROUND, (0x16, 0x11, 0x2c), depth)
        for x in range(width):
            near = min(abs(x - apexes[0]), abs(x - apexes[1]))
            side = 0.0 if x < valley else 1.0
            # Stacked chevrons rising to a point over each column centre and meeting in a
            # valley over the display: one line per period of this field.
            field = (y - first_row) + slope * near
            phase = (field / period) % 1.0
            # Soft lines a few pixels wide, so they stay whole when the editor scales
            # the artwork down cheaply.
            distance = abs(phase - 0.5) * period
            line = math.exp(-(distance * distance) / 4.5) if distance < 6.0 else 0.0
            fade = 0.35 + 0.65 * math.exp(-near / 520.0)
            colour = mix(CYAN, MAGENTA, side * 0.8 + depth * 0.2)
            alpha = line * fade * (0.45 + 0.25 * depth)
            # A soft beam down each column centre.
            beam = math.exp(-near / 38.0) * 0.22 * (1.0 - 0.6 * depth)
            r, g, b = base
            a = min(1.0, alpha + beam)
            r += (colour[0] - r) * a
            g += (colour[1] - g) * a
            b += (colour[2] - b) * a
            i = 3 * x
            row[i] = int(r + 0.5)
            row[i + 1] = int(g + 0.5)
            row[i + 2] = int(b + 0.5)
        rows.append(row)
    write_png(path, width, height, rows)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    draw_logo(os.path.join(folder, "TovraniLogo.png"))
    draw_chevron(os.path.join(folder, "TovraniChevron.png"))


if __name__ == "__main__":
    main()
