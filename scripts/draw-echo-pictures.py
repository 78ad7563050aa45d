#!/usr/bin/env python3
"""Draws the About panel's three small illustrations of historic echo units (a magnetic
drum echo, a tape echo and a rack digital delay) as PNG files, with the standard library
only. They are our own simple drawings, not pictures of any particular unit.

    scripts/draw-echo-pictures.py [output folder]     (default: resources/)
"""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT, SCALE = 480, 300, 3  # drawn at three times the size, then averaged down


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


class Canvas:
    def __init__(self, background):
        self.w, self.h = WIDTH * SCALE, HEIGHT * SCALE
        self.pixels = [list(hex_colour(background)) for _ in range(self.w * self.h)]

    def _paint(self, box, inside, colour, alpha=1.0):
        """Sets every sample inside the shape (a test on picture coordinates)."""
        r, g, b = hex_colour(colour) if isinstance(colour, str) else colour
        x0, y0, x1, y1 = box
        sx0, sy0 = max(0, int(x0 * SCALE)), max(0, int(y0 * SCALE))
        sx1, sy1 = min(self.w, int(math.ceil(x1 * SCALE))), min(self.h, int(math.ceil(y1 * SCALE)))
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / SCALE
            row = sy * self.w
            for sx in range(sx0, sx1):
                x = (sx + 0.5) / SCALE
                if inside(x, y):
                    p = self.pixels[row + sx]
                    if alpha >= 1.0:
                        p[0], p[1], p[2] = r, g, b
                    else:
                        p[0] += (r - p[0]) * alpha
                        p[1] += (g - p[1]) * alpha
                        p[2] += (b - p[2]) * alpha

    def rect(self, x, y, w, h, colour, radius=0.0, alpha=1.0):
        self._paint((x, y, x + w, y + h), lambda px, py: self._in_round_rect(px, py, x, y, w, h, radius), colour, alpha)

    def vertical_gradient(self, x, y, w, h, top, bottom, radius=0.0):
        steps = max(1, int(h))
        a, b = hex_colour(top), hex_colour(bottom)
        for i in range(steps):
            t = i / max(1, steps - 1)
            c = tuple(int(a[k] + (b[k] - a[k]) * t) for k in range(3))
            band_y = y + h * i / steps
            self._paint((x, band_y, x + w, band_y + h / steps + 0.01),
                        lambda px, py: self._in_round_rect(px, py, x, y, w, h, radius), c)

    @staticmethod
    def _in_round_rect(px, py, x, y, w, h, radius):
        dx = max(x + radius - px, 0.0, px - (x + w - radius))
        dy = max(y + radius - py, 0.0, py - (y + h - radius))
        return dx * dx + dy * dy <= radius * radius

    def circle(self, cx, cy, radius, colour, alpha=1.0):
        r2 = radius * radius
        self._paint((cx - radius, cy - radius, cx + radius, cy + radius),
                    lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r2, colour, alpha)

    def ring(self, cx, cy, radius, thickness, colour, alpha=1.0):
        outer, inner = (radius + thickness / 2) ** 2, max(0.0, radius - thickness / 2) ** 2
        box = (cx - radius - thickness, cy - radius - thickness, cx + radius + thickness, cy + radius + thickness)
        self._paint(box, lambda px, py: inner <= (px - cx) ** 2 + (py - cy) ** 2 <= outer, colour, alpha)

    def line(self, x0, y0, x1, y1, thickness, colour, alpha=1.0):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9
        half = thickness / 2

        def inside(px, py):
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
            ex, ey = x0 + t * dx - px, y0 + t * dy - py
            return ex * ex + ey * ey <= half * half

        box = (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half)
        self._paint(box, inside, colour, alpha)

    def knob(self, cx, cy, radius, angle_degrees, body="1c1c20", cap="3a3a42", pointer="e8e4d8"):
        self.circle(cx, cy + radius * 0.12, radius * 1.05, "050507", 0.5)
        self.circle(cx, cy, radius, body)
        self.circle(cx, cy, radius * 0.72, cap)
        a = math.radians(angle_degrees - 90)
        self.line(cx + math.cos(a) * radius * 0.2, cy + math.sin(a) * radius * 0.2,
                  cx + math.cos(a) * radius * 0.92, cy + math.sin(a) * radius * 0.92, max(1.5, radius * 0.16), pointer)

    def png(self, path):
        rows = []
        area = SCALE * SCALE
        for y in range(HEIGHT):
            row = bytearray([0])
            for x in range(WIDTH):
                acc = [0.0, 0.0, 0.0]
                for sy in range(y * SCALE, y * SCALE + SCALE):
                    base = sy * self.w + x * SCALE
                    for p in self.pixels[base:base + SCALE]:
                        acc[0] += p[0]
                        acc[1] += p[1]
                        acc[2] += p[2]
                row += bytes(int(round(c / area)) for c in acc)
            rows.append(bytes(row))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
            f.write(chunk(b"IEND", b""))


def new_picture():
    c = Canvas("0b0d14")
    c.vertical_gradient(0, 0, WIDTH, HEIGHT, "1d2233", "0b0d14")
    c.rect(0, 250, WIDTH, 50, "07080c", alpha=0.6)  # the surface the unit stands on
    return c


def cabinet(c, x, y, w, h, top, bottom, radius):
    """A unit's case with its shadow below and to the right."""
    c.rect(x + 6, y + 12, w - 8, h, "050507", radius=radius, alpha=0.5)
    c.vertical_gradient(x, y, w, h, top, bottom, radius=radius)


def drum_echo(path):
    c = new_picture()
    # A valve-era cabinet with a round window onto the spinning drum.
    cabinet(c, 34, 40, 412, 206, "8a6a48", "5b4230", 14)
    c.rect(50, 56, 380, 174, "2a2b30", radius=8)
    c.rect(50, 56, 380, 10, "3a3b42", radius=4)
    # The drum: a metal disc with its record, playback and erase heads around the rim.
    c.circle(150, 143, 70, "141518")
    c.circle(150, 143, 62, "9ea3ad")
    c.ring(150, 143, 54, 2.5, "c9ced6")
    c.ring(150, 143, 38, 1.5, "7b8089")
    c.circle(150, 143, 12, "3e4148")
    c.circle(150, 143, 5, "c9ced6")
    for k in range(6):
        a = math.radians(-150 + k * 36)
        hx, hy = 150 + math.cos(a) * 70, 143 + math.sin(a) * 70
        c.circle(hx, hy, 8, "d8b25a" if k else "d94f3a")
        c.circle(hx, hy, 3.5, "2a2b30")
    # Rotation marks.
    for k in range(3):
        a = math.radians(20 + k * 120)
        c.line(150 + math.cos(a) * 20, 143 + math.sin(a) * 20, 150 + math.cos(a) * 50, 143 + math.sin(a) * 50, 3, "c9ced6")
    # Head selector, knobs and a pilot lamp.
    for i, angle in enumerate((-100, -20, 40, 110)):
        c.knob(262 + (i % 2) * 62, 110 + (i // 2) * 70, 20, angle,
               body="1e1a16", cap="4a3b2a", pointer="f2e6c8")
    c.knob(390, 110, 16, 60, body="1e1a16", cap="4a3b2a", pointer="f2e6c8")
    c.circle(390, 182, 10, "3b0c06")
    c.circle(390, 182, 7, "ff7a3a")
    c.circle(388, 180, 2.5, "ffd9b0")
    # Feet.
    for x in (70, 390):
        c.rect(x, 246, 26, 8, "141414", radius=3)
    c.png(path)


def tape_echo(path):
    c = new_picture()
    # The case, a smoked lid over the tape path, and a panel of knobs under it.
    cabinet(c, 30, 36, 420, 212, "353a40", "1d2024", 12)
    c.rect(44, 48, 392, 108, "0f1114", radius=6)
    # The endless tape loop around its guides, the heads and the capstan.
    guides = [(90, 78), (200, 70), (380, 86), (392, 124), (96, 128)]
    for (x0, y0), (x1, y1) in zip(guides, guides[1:] + guides[:1]):
        c.line(x0, y0, x1, y1, 5, "6b3f22")
    for x, y in guides:
        c.circle(x, y, 9, "b8bcc4")
        c.circle(x, y, 3, "2a2d33")
    for i, x in enumerate((232, 262, 292, 322)):
        c.rect(x - 10, 112, 20, 26, "c33b2e" if i == 0 else "aab0ba", radius=3)
        c.rect(x - 3, 108, 6, 6, "3a3d44")
    c.circle(352, 126, 6, "dfe3ea")
    c.circle(352, 140, 10, "22262c")
    # VU meter.
    c.rect(60, 170, 110, 64, "d8cfa8", radius=4)
    c.rect(60, 170, 110, 64, "1a1a1a", radius=4, alpha=0.08)
    for k in range(9):
        a = math.radians(-140 + k * 12.5)
        c.line(115 + math.cos(a) * 38, 226 + math.sin(a) * 38, 115 + math.cos(a) * 46, 226 + math.sin(a) * 46, 1.6,
               "c33b2e" if k > 5 else "2a2a2a")
    a = math.radians(-72)
    c.line(115, 226, 115 + math.cos(a) * 50, 226 + math.sin(a) * 50, 2, "1a1a1a")
    # Knobs: mode selector, repeat rate, intensity, echo and reverb volumes.
    for i, angle in enumerate((-60, 30, 100, -10, 70)):
        c.knob(208 + i * 48, 202, 17, angle, body="101114", cap="2b2e34", pointer="f3f0e6")
    c.circle(424, 176, 5, "2a0606")
    c.circle(424, 176, 3.5, "ff3b30")
    c.png(path)


def seven_segment(c, x, y, digit_segments, colour="ff3b2f", height=30):
    w, t = height * 0.55, height * 0.12
    h2 = height / 2
    segs = {
        "a": (x + t, y, w - 2 * t, t), "d": (x + t, y + height - t, w - 2 * t, t), "g": (x + t, y + h2 - t / 2, w - 2 * t, t),
        "f": (x, y + t, t, h2 - 1.5 * t), "b": (x + w - t, y + t, t, h2 - 1.5 * t),
        "e": (x, y + h2 + t / 2, t, h2 - 1.5 * t), "c": (x + w - t, y + h2 + t / 2, t, h2 - 1.5 * t),
    }
    for name, (sx, sy, sw, sh) in segs.items():
        lit = name in digit_segments
        c.rect(sx, sy, sw, sh, colour if lit else "3a0d0a", radius=t / 2, alpha=1.0 if lit else 0.6)


def digital_delay(path):
    c = new_picture()
    # A 19-inch rack unit, two units high, with its ears and screws.
    cabinet(c, 20, 100, 440, 96, "2c2f36", "17191e", 4)
    for x in (20, 430):
        c.rect(x, 100, 30, 96, "3b3f47", radius=4)
        for y in (114, 178):
            c.rect(x + 9, y - 4, 12, 8, "0c0d10", radius=4)
    c.line(54, 104, 426, 104, 1.2, "4a4e58")
    # The delay-time read-out: "1024" in red segments behind a dark window.
    c.rect(64, 120, 132, 52, "090303", radius=4)
    digits = ["bc", "abcdef", "abdeg", "bcfg"]  # 1 0 2 4
    for i, segments in enumerate(digits):
        seven_segment(c, 74 + i * 30, 131, segments)
    c.rect(64, 176, 132, 4, "ff3b2f", alpha=0.15)
    # Range buttons with their lamps, then the knobs: delay, feedback, modulation, mix.
    for i in range(3):
        c.rect(212 + i * 26, 150, 18, 22, "c9cdd4" if i != 1 else "8f949c", radius=3)
        c.circle(221 + i * 26, 136, 3, "3a0d0a" if i != 1 else "ff3b2f")
    for i, angle in enumerate((-90, 20, 120, -30)):
        c.knob(310 + i * 34, 148, 13, angle, body="0d0e11", cap="30333a", pointer="e8f0ff")
    # A second rack unit below, only its front edge in view.
    c.vertical_gradient(20, 200, 440, 44, "24272d", "121317", radius=4)
    c.rect(60, 214, 360, 3, "3c4048")
    c.png(path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    drum_echo(os.path.join(folder, "DrumEcho.png"))
    tape_echo(os.path.join(folder, "TapeEcho.png"))
    digital_delay(os.path.join(folder, "DigitalDelay.png"))


if __name__ == "__main__":
    main()
