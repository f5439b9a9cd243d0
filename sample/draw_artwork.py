#!/usr/bin/env python3
"""Draws the built-in default skin and the starter catalogue.

Writes skin/resources/default_skin.gif (256 x 256, GIF87a, 256-colour palette, no
transparent colour) and sample/catalogue/<Category>/... (content.txt with CR LF,
part pictures, accessory pictures and their alpha pictures). The six initial parts
are the default skin's own regions cut at their paint positions. Some part pictures
hold BMP data (24-bit, 8-bit, RLE8) under their ".gif" names, as the part import
writes them. Pure Python 3, no libraries; run from anywhere:

    python3 sample/draw_artwork.py
"""

import math
import os
import random
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIN_OUT = os.path.join(ROOT, "skin", "resources", "default_skin.gif")
CATALOGUE = os.path.join(ROOT, "sample", "catalogue")

# ---------------------------------------------------------------- palette
# Eight ramps of 32 colours, dark to light, through three key colours.
RAMP_KEYS = [
    ((10, 10, 12), (62, 62, 68), (205, 205, 210)),     # 0 grey (background, metal)
    ((74, 40, 26), (192, 132, 100), (252, 218, 192)),  # 1 skin
    ((6, 5, 6), (38, 35, 36), (132, 128, 130)),        # 2 black leather
    ((6, 22, 10), (30, 70, 36), (120, 168, 104)),      # 3 dark green
    ((4, 8, 26), (22, 38, 98), (110, 140, 210)),       # 4 dark blue
    ((26, 13, 5), (98, 58, 26), (206, 156, 94)),       # 5 brown (hair, belt)
    ((34, 5, 5), (156, 30, 28), (244, 140, 126)),      # 6 red (lips)
    ((110, 84, 24), (214, 180, 64), (255, 255, 255)),  # 7 gold to white
]
GREY, SKIN, LEATHER, GREEN, BLUE, BROWN, RED, LIGHT = range(8)


def ramp_colour(keys, t):
    a, b, c = keys
    if t < 0.5:
        u, p, q = t * 2, a, b
    else:
        u, p, q = (t - 0.5) * 2, b, c
    return tuple(int(round(p[i] + (q[i] - p[i]) * u)) for i in range(3))


PALETTE = [ramp_colour(keys, i / 31) for keys in RAMP_KEYS for i in range(32)]
assert len(PALETTE) == 256 and PALETTE[255] == (255, 255, 255)
WHITE_INDEX = 255
BACKGROUND = 0  # near-black


def ix(ramp, t):
    """Palette index of ramp `ramp` at lightness t in [0, 1]."""
    return ramp * 32 + max(0, min(31, int(round(t * 31))))


# ---------------------------------------------------------------- image
class Image:
    def __init__(self, w, h, fill=0):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, v):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = v

    def get(self, x, y):
        return self.px[y][x]

    def cut(self, x, y, w, h):
        out = Image(w, h)
        for j in range(h):
            out.px[j] = self.px[y + j][x:x + w]
        return out

    def remap(self, fn):
        out = Image(self.w, self.h)
        out.px = [[fn(v) for v in row] for row in self.px]
        return out

    def rgb(self):
        return [[PALETTE[v] for v in row] for row in self.px]


RNG = random.Random(1440)


def noise(amount):
    return (RNG.random() - 0.5) * amount


def shade_rect(img, x0, y0, x1, y1, ramp, fn, grain=0.06):
    """Fills [x0, x1) x [y0, y1) with ramp colours of lightness fn(x, y) plus grain."""
    for y in range(y0, y1):
        for x in range(x0, x1):
            img.set(x, y, ix(ramp, fn(x, y) + noise(grain)))


def ellipse(img, cx, cy, rx, ry, ramp, fn, grain=0.05):
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
            if d <= 1.0:
                img.set(x, y, ix(ramp, fn(x, y, d) + noise(grain)))


def line(img, x0, y0, x1, y1, value_fn, width=1):
    steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(steps + 1):
        t = i / steps
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t
        for dx in range(width):
            for dy in range(width):
                img.set(int(round(x)) + dx, int(round(y)) + dy, value_fn())


# ---------------------------------------------------------------- default skin
def draw_jacket(img):
    """Black leather jacket over x 0-127: front and back of the torso above,
    the two sleeves below."""
    # Torso front (x 0-63) and back (x 64-127), rows 0-127.
    def torso(x, y):
        local = (x % 64) / 63.0
        sheen = 0.18 * math.exp(-((local - 0.3) ** 2) / 0.02) + 0.10 * math.exp(-((local - 0.75) ** 2) / 0.015)
        return 0.30 + sheen - 0.10 * (y / 127.0) + 0.05 * math.sin(y * 0.21 + x * 0.05)
    shade_rect(img, 0, 0, 128, 128, LEATHER, torso, 0.07)
    # Sleeves (x 0-63 and 64-127), rows 128-255: round shading across each sleeve.
    def sleeve(x, y):
        local = (x % 64) / 63.0
        return 0.22 + 0.30 * math.sin(local * math.pi) ** 2 - 0.06 * ((y - 128) / 127.0)
    shade_rect(img, 0, 128, 128, 256, LEATHER, sleeve, 0.07)
    # Elbow creases.
    for s in (0, 64):
        for k, cy in enumerate((186, 191, 196)):
            for x in range(s + 10, s + 54):
                y = cy + int(2.5 * math.sin((x - s) * 0.15 + k))
                img.set(x, y, ix(LEATHER, 0.05))
                img.set(x, y + 1, ix(LEATHER, 0.45))
    # Ribbed cuffs at the sleeve ends, waistband at the torso bottom.
    for y in range(240, 256):
        for x in range(128):
            img.set(x, y, ix(LEATHER, 0.16 if x % 3 == 0 else 0.28 + noise(0.04)))
    for y in range(116, 128):
        for x in range(128):
            img.set(x, y, ix(LEATHER, 0.14 if x % 3 == 0 else 0.26 + noise(0.04)))
    # Seams: sides of the torso, centre back, yoke on the back, sleeve seams.
    for y in range(0, 128):
        for x in (0, 63, 64, 127):
            img.set(x, y, ix(LEATHER, 0.04))
        img.set(95, y, ix(LEATHER, 0.05))
        img.set(96, y, ix(LEATHER, 0.40))
    for x in range(64, 128):
        img.set(x, 30 + int(6 * math.sin((x - 64) / 63 * math.pi)), ix(LEATHER, 0.05))
    for y in range(128, 256):
        for x in (0, 63, 64, 127):
            img.set(x, y, ix(LEATHER, 0.04))
    # Collar: wide lapels on the front, a stand collar on the back.
    for y in range(0, 34):
        for x in range(0, 64):
            inside = abs(x - 31.5) < 30 - y * 0.62 and abs(x - 31.5) > 6 + y * 0.15
            if inside:
                img.set(x, y, ix(LEATHER, 0.50 - 0.006 * y + noise(0.05)))
        edge = 30 - y * 0.62
        img.set(int(31.5 - edge), y, ix(LEATHER, 0.02))
        img.set(int(31.5 + edge), y, ix(LEATHER, 0.02))
    shade_rect(img, 64, 0, 128, 9, LEATHER, lambda x, y: 0.40 - 0.02 * y, 0.05)
    for x in range(64, 128):
        img.set(x, 9, ix(LEATHER, 0.03))
    # Zip down the front.
    for y in range(12, 116):
        img.set(31, y, ix(GREY, 0.55 if y % 2 else 0.80))
        img.set(32, y, ix(GREY, 0.80 if y % 2 else 0.55))
        img.set(30, y, ix(LEATHER, 0.03))
        img.set(33, y, ix(LEATHER, 0.03))
    for y in range(40, 46):
        for x in range(30, 35):
            img.set(x, y, ix(GREY, 0.85 - 0.05 * (y - 40)))
    # Two slanted zip pockets on the front, a chest pocket.
    for side, x0 in ((-1, 8), (1, 40)):
        for i in range(18):
            x = x0 + i
            y = 84 + (i if side < 0 else 17 - i) // 3
            img.set(x, y, ix(GREY, 0.70 if i % 2 else 0.45))
            img.set(x, y + 1, ix(LEATHER, 0.02))
    for x in range(40, 56):
        img.set(x, 46, ix(GREY, 0.62 if x % 2 else 0.40))
        img.set(x, 47, ix(LEATHER, 0.02))
    # Stitching along the lapels and above the waistband.
    for x in range(1, 127, 2):
        img.set(x, 114, ix(LEATHER, 0.55))
    for y in range(128, 240, 2):
        img.set(3, y, ix(LEATHER, 0.50))
        img.set(124, y, ix(LEATHER, 0.50))


def draw_face(img):
    """Face at x 128-255, y 0-127: the front in the middle, the sides of the head
    with the ears left and right, hair on top and at the back."""
    ox = 128
    # Skin everywhere first, with soft round shading.
    def skin(x, y):
        lx = (x - ox) / 127.0
        return 0.58 + 0.10 * math.cos((lx - 0.5) * math.pi) - 0.12 * max(0, (y - 100) / 27.0)
    shade_rect(img, ox, 0, ox + 128, 128, SKIN, skin, 0.04)
    # Hair: across the top, down the sides at the back of the head.
    for x in range(ox, ox + 128):
        lx = x - ox
        top = 24 + 5 * math.sin(lx * 0.35) + (8 if lx < 28 or lx > 99 else 0)
        if lx < 14 or lx > 113:
            top = 78
        for y in range(0, int(top)):
            streak = 0.5 + 0.5 * math.sin(lx * 0.9 + y * 0.12)
            img.set(x, y, ix(BROWN, 0.18 + 0.16 * streak + noise(0.08)))
    # Ears on the sides of the head.
    for cx in (ox + 21, ox + 106):
        ellipse(img, cx, 60, 7, 12, SKIN, lambda x, y, d: 0.52 - 0.15 * d, 0.03)
        ellipse(img, cx, 60, 3, 7, SKIN, lambda x, y, d: 0.36, 0.02)
    # Eyebrows.
    for cx in (ox + 48, ox + 80):
        for i in range(-8, 9):
            y = 46 - int(2 * math.cos(i / 8 * 1.4))
            for t in (0, 1):
                img.set(cx + i, y + t, ix(BROWN, 0.15 + noise(0.06)))
    # Eyes: white, iris, pupil, highlight, upper lid line.
    for cx in (ox + 48, ox + 80):
        ellipse(img, cx, 55, 7.5, 3.6, LIGHT, lambda x, y, d: 0.93, 0.02)
        ellipse(img, cx, 55, 3.2, 3.2, BLUE, lambda x, y, d: 0.55 - 0.25 * d, 0.03)
        ellipse(img, cx, 55, 1.4, 1.4, GREY, lambda x, y, d: 0.0, 0.0)
        img.set(cx + 1, 54, ix(LIGHT, 1.0))
        for i in range(-8, 9):
            img.set(cx + i, 51 + (1 if abs(i) > 5 else 0), ix(BROWN, 0.10))
    # Nose: shadow on one side, highlight on the bridge, nostrils.
    for y in range(56, 78):
        w = 1 + (y - 56) // 8
        img.set(ox + 66 + w, y, ix(SKIN, 0.40))
        img.set(ox + 63, y, ix(SKIN, 0.70))
    for cx in (ox + 60, ox + 68):
        ellipse(img, cx, 78, 2.2, 1.3, SKIN, lambda x, y, d: 0.25, 0.0)
    # Mouth.
    for i in range(-10, 11):
        y = 90 + int(1.5 * (i / 10) ** 2)
        img.set(ox + 64 + i, y, ix(RED, 0.28))
        img.set(ox + 64 + i, y - 1, ix(RED, 0.45))
        if abs(i) < 8:
            img.set(ox + 64 + i, y + 1, ix(RED, 0.50))
            img.set(ox + 64 + i, y + 2, ix(SKIN, 0.48))
    # Jaw shadow and chin.
    for x in range(ox + 36, ox + 93):
        y = 104 + int(6 * ((x - ox - 64) / 28) ** 2)
        img.set(x, y, ix(SKIN, 0.40))
    # Shadow under the jaw, fading toward the sides of the neck.
    for x in range(ox + 30, ox + 99):
        u = (x - ox - 64) / 34.0
        jaw = 104 + int(6 * ((x - ox - 64) / 28) ** 2)
        for y in range(jaw + 1, 128):
            fade = max(0.0, 1 - u * u) * max(0.0, 1 - (y - jaw) / 18.0)
            img.set(x, y, ix(SKIN, skin(x, y) - 0.14 * fade + noise(0.03)))


def draw_pants(img):
    """Dark green pants at x 128-191, y 128-255: waistband, two legs."""
    ox, oy = 128, 128
    def cloth(x, y):
        leg = (x - ox) % 32
        return 0.38 + 0.14 * math.sin(leg / 31 * math.pi) + 0.03 * math.sin(y * 0.9)
    shade_rect(img, ox, oy, ox + 64, oy + 128, GREEN, cloth, 0.06)
    # Waistband with belt loops.
    shade_rect(img, ox, oy, ox + 64, oy + 10, GREEN, lambda x, y: 0.30, 0.04)
    for x in range(ox, ox + 64):
        img.set(x, oy + 10, ix(GREEN, 0.08))
    for lx in (4, 20, 43, 59):
        for y in range(oy, oy + 11):
            img.set(ox + lx, y, ix(GREEN, 0.48))
            img.set(ox + lx + 1, y, ix(GREEN, 0.45))
    # Leg seams, fly, knee creases, hems.
    for y in range(oy, oy + 128):
        img.set(ox + 31, y, ix(GREEN, 0.06))
        img.set(ox + 32, y, ix(GREEN, 0.06))
        img.set(ox, y, ix(GREEN, 0.10))
        img.set(ox + 63, y, ix(GREEN, 0.10))
    for y in range(oy + 11, oy + 40):
        img.set(ox + 36, y, ix(GREEN, 0.15))
    for leg in (0, 32):
        for k, cy in enumerate((oy + 66, oy + 70)):
            for i in range(6, 26):
                img.set(ox + leg + i, cy + int(1.5 * math.sin(i * 0.5 + k)), ix(GREEN, 0.18))
    for y in range(oy + 120, oy + 128):
        for x in range(ox, ox + 64):
            img.set(x, y, ix(GREEN, 0.26 + (0.1 if y == oy + 120 else 0) + noise(0.03)))


def draw_shoes(img):
    """Dark blue shoes at x 193-224, y 128-199: the upper with laces, the sole."""
    ox, oy = 193, 128
    def leather(x, y):
        lx = (x - ox) / 31.0
        return 0.36 + 0.16 * math.sin(lx * math.pi) - 0.10 * ((y - oy) / 71.0)
    shade_rect(img, ox, oy, ox + 32, oy + 72, BLUE, leather, 0.05)
    # Laces across the tongue.
    for k in range(6):
        y = oy + 10 + 6 * k
        for i in range(-6, 7):
            img.set(ox + 15 + i, y + abs(i) // 4, ix(LIGHT, 0.90 + noise(0.05)))
        img.set(ox + 8, y, ix(GREY, 0.70))
        img.set(ox + 22, y, ix(GREY, 0.70))
    # Toe cap seam and the sole.
    for i in range(0, 32):
        img.set(ox + i, oy + 50 + int(4 * math.sin(i / 31 * math.pi)), ix(BLUE, 0.12))
    shade_rect(img, ox, oy + 62, ox + 32, oy + 72, GREY, lambda x, y: 0.20 + 0.05 * ((x + y) % 2), 0.03)
    for x in range(ox, ox + 32):
        img.set(x, oy + 62, ix(GREY, 0.55))


def draw_hands(img):
    """Hands at x 224-255, y 128-199: the back of the hand above, the palm below."""
    ox, oy = 224, 128
    def skin(x, y):
        return 0.56 + 0.10 * math.sin((x - ox) / 31 * math.pi)
    shade_rect(img, ox, oy, ox + 32, oy + 72, SKIN, skin, 0.04)
    # Cuff edge of the sleeve at the wrist, knuckles, finger gaps, nails.
    for x in range(ox, ox + 32):
        img.set(x, oy, ix(LEATHER, 0.20))
        img.set(x, oy + 1, ix(LEATHER, 0.25))
    for half, y0 in ((0, oy + 2), (1, oy + 38)):
        for fx in (8, 15, 22):
            for y in range(y0 + 18, y0 + 34):
                img.set(ox + fx, y, ix(SKIN, 0.30))
        for fx in (4, 11, 18, 26):
            if half == 0:
                img.set(ox + fx, y0 + 16, ix(SKIN, 0.42))
                img.set(ox + fx + 1, y0 + 16, ix(SKIN, 0.42))
                for y in range(y0 + 30, y0 + 33):
                    img.set(ox + fx, y, ix(SKIN, 0.82))
                    img.set(ox + fx + 1, y, ix(SKIN, 0.82))
            else:
                for y in range(y0 + 10, y0 + 12):
                    img.set(ox + fx, y, ix(SKIN, 0.40))
        # Thumb along the outer edge.
        for y in range(y0 + 6, y0 + 24):
            img.set(ox + 30, y, ix(SKIN, 0.38))
    for x in range(ox + 2, ox + 30):  # palm crease
        img.set(x, oy + 48 + int(3 * math.sin((x - ox) * 0.2)), ix(SKIN, 0.40))


def draw_pocket(img):
    """Green patch pocket at x 228-255, y 201-228, with a buttoned flap."""
    ox, oy = 228, 201
    shade_rect(img, ox, oy, ox + 28, oy + 28, GREEN, lambda x, y: 0.42 - 0.08 * ((y - oy) / 27), 0.05)
    shade_rect(img, ox, oy, ox + 28, oy + 9, GREEN, lambda x, y: 0.30, 0.04)
    for x in range(ox, ox + 28):
        img.set(x, oy + 9, ix(GREEN, 0.08))
        img.set(x, oy + 27, ix(GREEN, 0.10))
    for y in range(oy, oy + 28):
        img.set(ox, y, ix(GREEN, 0.10))
        img.set(ox + 27, y, ix(GREEN, 0.10))
    for i in range(2, 26, 2):  # stitching
        img.set(ox + i, oy + 25, ix(GREEN, 0.75))
        img.set(ox + 2, oy + 10 + i % 14, ix(GREEN, 0.75))
        img.set(ox + 25, oy + 10 + i % 14, ix(GREEN, 0.75))
    ellipse(img, ox + 14, oy + 7, 2.5, 2.5, BROWN, lambda x, y, d: 0.35 - 0.1 * d, 0.0)


def draw_default_skin():
    img = Image(256, 256, BACKGROUND)
    draw_jacket(img)
    draw_face(img)
    draw_pants(img)
    draw_shoes(img)
    draw_hands(img)  # after the shoes: column 224 shows the hands
    draw_pocket(img)
    return img


# ---------------------------------------------------------------- writers
def lzw_encode(indices, min_code_size):
    clear = 1 << min_code_size
    eoi = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def reset():
        return {}, eoi + 1, min_code_size + 1

    table, next_code, size = reset()
    emit(clear, size)
    prefix = indices[0]
    for value in indices[1:]:
        key = (prefix, value)
        code = table.get(key)
        if code is not None:
            prefix = code
            continue
        emit(prefix, size)
        table[key] = next_code
        next_code += 1
        if next_code > (1 << size) and size < 12:
            size += 1
        if next_code == 4096:
            emit(clear, size)
            table, next_code, size = reset()
        prefix = value
    emit(prefix, size)
    if next_code + 1 > (1 << size) and size < 12:
        size += 1  # the decoder adds one more entry before it reads the end code
    emit(eoi, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif87a(width, height, rows, palette):
    """GIF87a with a global colour table of len(palette) (a power of two) colours."""
    depth = max(1, (len(palette) - 1).bit_length())
    assert len(palette) == 1 << depth
    data = bytearray(b"GIF87a")
    data += struct.pack("<HHBBB", width, height, 0x80 | ((depth - 1) << 4) | (depth - 1), 0, 0)
    for r, g, b in palette:
        data += bytes((r, g, b))
    data += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    min_code_size = max(2, depth)
    data.append(min_code_size)
    stream = lzw_encode([v for row in rows for v in row], min_code_size)
    for i in range(0, len(stream), 255):
        chunk = stream[i:i + 255]
        data.append(len(chunk))
        data += chunk
    data += b"\x00\x3b"
    return bytes(data)


def bmp_header(width, height, bits, palette_colours, image_size, compression=0):
    offset = 14 + 40 + 4 * palette_colours
    file_header = b"BM" + struct.pack("<IHHI", offset + image_size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, image_size,
                       2835, 2835, palette_colours, 0)
    return file_header + info


def bmp24(rgb_rows):
    h, w = len(rgb_rows), len(rgb_rows[0])
    stride = (w * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(rgb_rows):
        for r, g, b in row:
            body += bytes((b, g, r))
        body += b"\x00" * (stride - w * 3)
    return bmp_header(w, h, 24, 0, len(body)) + bytes(body)


def bmp_palette():
    return b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)


def bmp8(img):
    stride = (img.w + 3) & ~3
    body = bytearray()
    for row in reversed(img.px):
        body += bytes(row) + b"\x00" * (stride - img.w)
    return bmp_header(img.w, img.h, 8, 256, len(body)) + bmp_palette() + bytes(body)


def bmp_rle8(img):
    body = bytearray()
    for row in reversed(img.px):
        x = 0
        while x < img.w:
            run = 1
            while x + run < img.w and run < 255 and row[x + run] == row[x]:
                run += 1
            if run >= 3 or img.w - x < 3:
                body += bytes((run, row[x]))
                x += run
                continue
            # Absolute run up to the next repeat of three or more.
            end = x
            while end < img.w and end - x < 255:
                if end + 2 < img.w and row[end] == row[end + 1] == row[end + 2]:
                    break
                end += 1
            count = end - x
            if count < 3:
                body += bytes((1, row[x]))
                x += 1
                continue
            body += bytes((0, count)) + bytes(row[x:end])
            if count % 2:
                body.append(0)
            x = end
        body += b"\x00\x00"
    body += b"\x00\x01"
    return bmp_header(img.w, img.h, 8, 256, len(body), compression=1) + bmp_palette() + bytes(body)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def as_gif(img):
    return gif87a(img.w, img.h, img.px, PALETTE)


# ---------------------------------------------------------------- catalogue
REGIONS = {  # category: paint position and part size
    "Face": (128, 0, 128, 128),
    "Jacket": (0, 0, 128, 256),
    "Pants": (128, 128, 64, 128),
    "Pocket": (228, 201, 28, 28),
    "Shoes": (193, 128, 32, 72),
    "Hands": (224, 128, 32, 72),
}


def swap_ramp(mapping):
    """A remap that moves colours of ramp a to ramp b (t shifted and scaled)."""
    def fn(v):
        ramp, step = divmod(v, 32)
        if ramp in mapping:
            new_ramp, scale, shift = mapping[ramp]
            return ix(new_ramp, step / 31 * scale + shift)
        return v
    return fn


def tint_rgb(img, tint, lift=0.0):
    """24-bit version of `img` with every colour pushed toward `tint`."""
    rows = []
    for row in img.px:
        out = []
        for v in row:
            r, g, b = PALETTE[v]
            lum = (0.3 * r + 0.59 * g + 0.11 * b) / 255.0
            lum = min(1.0, lum * (1 + lift) + lift * 0.2)
            out.append(tuple(max(0, min(255, int(tint[i] * lum * 1.6))) for i in range(3)))
        rows.append(out)
    return rows


def face_accessories():
    """(name, accessory rows as palette indices, alpha rows 0 black / 1 white)."""
    def blank():
        return Image(128, 128, WHITE_INDEX), Image(128, 128, 1)

    result = []
    # glasses: thin dark rims, clear lenses, temples to the ears.
    acc, alpha = blank()
    for cx in (48, 80):
        for a in range(360):
            x = cx + 11 * math.cos(math.radians(a))
            y = 55 + 8 * math.sin(math.radians(a))
            for w in (0, 1):
                acc.set(int(x), int(y) + w, ix(GREY, 0.08))
                alpha.set(int(x), int(y) + w, 0)
    for x in list(range(58, 71)) + list(range(22, 38)) + list(range(91, 107)):
        acc.set(x, 53, ix(GREY, 0.10))
        alpha.set(x, 53, 0)
    result.append(("glasses", acc, alpha))
    # sunglasses: filled dark lenses with a glint.
    acc, alpha = blank()
    for cx in (48, 80):
        for y in range(47, 64):
            for x in range(cx - 12, cx + 13):
                d = ((x - cx) / 12.5) ** 2 + ((y - 55) / 8.5) ** 2
                if d <= 1:
                    acc.set(x, y, ix(BLUE, 0.05 + 0.25 * max(0, 0.4 - d) + (0.5 if x - cx == -5 + (y - 50) else 0)))
                    alpha.set(x, y, 0)
    for x in list(range(60, 69)) + list(range(22, 37)) + list(range(92, 107)):
        acc.set(x, 51, ix(GREY, 0.30))
        alpha.set(x, 51, 0)
    result.append(("sunglasses", acc, alpha))
    # beard: full beard along the jaw, the mouth left free.
    acc, alpha = blank()
    for y in range(72, 122):
        for x in range(26, 103):
            dx = (x - 64) / 38.0
            jaw = 80 + 26 * (1 - dx * dx)
            inside = abs(dx) <= 1 and y >= 74 + 20 * (1 - abs(dx)) ** 3 * 0 and y <= jaw
            mouth = abs(x - 64) < 11 and 87 <= y <= 93
            nose = abs(x - 64) < 9 and y < 84
            cheek = abs(dx) < 0.62 and y < 84
            if inside and not mouth and not nose and not cheek:
                acc.set(x, y, ix(BROWN, 0.20 + 0.18 * (0.5 + 0.5 * math.sin(x * 1.3 + y * 0.4)) + noise(0.1)))
                alpha.set(x, y, 0)
    result.append(("beard", acc, alpha))
    # moustache only.
    acc, alpha = blank()
    for x in range(50, 79):
        dx = (x - 64) / 14.0
        for y in range(int(83 + 3 * dx * dx), int(89 + 2 * dx * dx)):
            acc.set(x, y, ix(BROWN, 0.16 + noise(0.1)))
            alpha.set(x, y, 0)
    result.append(("moustache", acc, alpha))
    return result


def jacket_accessories():
    def blank():
        return Image(128, 256, WHITE_INDEX), Image(128, 256, 1)

    result = []
    # belt: brown leather belt round the waist, gold buckle at the front.
    acc, alpha = blank()
    for y in range(104, 114):
        for x in range(128):
            edge = y in (104, 113)
            acc.set(x, y, ix(BROWN, (0.12 if edge else 0.34) + noise(0.06)))
            alpha.set(x, y, 0)
    for y in range(102, 116):
        for x in range(24, 40):
            frame = x in (24, 25, 38, 39) or y in (102, 103, 114, 115)
            if frame or x == 31:
                acc.set(x, y, ix(LIGHT, 0.45 + 0.2 * ((x + y) % 2)))
                alpha.set(x, y, 0)  # the buckle stands out of the belt: opaque there too
    result.append(("belt", acc, alpha))
    # badge: a gold star on the left chest.
    acc, alpha = blank()
    cx, cy = 48, 38
    for y in range(cy - 9, cy + 10):
        for x in range(cx - 9, cx + 10):
            a = math.atan2(y - cy, x - cx)
            r = math.hypot(x - cx, y - cy)
            star = 4.2 + 4.6 * (0.5 + 0.5 * math.cos(5 * (a + math.pi / 2)))
            if r <= star:
                acc.set(x, y, ix(LIGHT, 0.30 + 0.35 * (1 - r / 9) + noise(0.05)))
                alpha.set(x, y, 0)
    result.append(("badge", acc, alpha))
    # chain: a silver chain hanging across the front from pocket to belt line.
    acc, alpha = blank()
    for i in range(0, 44):
        x = 10 + i
        y = 90 + int(10 * math.sin(i / 43 * math.pi))
        for dy in (0, 1):
            acc.set(x, y + dy, ix(GREY, 0.85 if (i + dy) % 3 else 0.45))
            alpha.set(x, y + dy, 0)
    result.append(("chain", acc, alpha))
    # stripes: white racing stripes down both sleeves.
    acc, alpha = blank()
    for y in range(128, 240):
        for x in (28, 29, 33, 34, 92, 93, 97, 98):
            acc.set(x, y, ix(LIGHT, 0.92 + noise(0.05)))
            alpha.set(x, y, 0)
    result.append(("stripes", acc, alpha))
    return result


def alpha_gif(mask):
    return gif87a(mask.w, mask.h, mask.px, [(0, 0, 0), (255, 255, 255)])


def write_catalogue(skin):
    parts = {name: skin.cut(*REGIONS[name]) for name in REGIONS}
    # Per category: (name, bytes), base lists in an order the lists will sort.
    files = {c: [] for c in list(REGIONS) + ["FaceAc", "JacketAc"]}

    face = parts["Face"]
    files["Face"] += [
        ("normal", as_gif(face)),
        ("pale", as_gif(face.remap(swap_ramp({SKIN: (SKIN, 0.35, 0.62)})))),
        ("tanned", as_gif(face.remap(swap_ramp({SKIN: (SKIN, 0.9, -0.08)})))),
        ("blonde", as_gif(face.remap(swap_ramp({BROWN: (BROWN, 0.7, 0.45)})))),
        ("redhead", bmp24(face.remap(swap_ramp({BROWN: (RED, 0.9, 0.05)})).rgb())),
        ("grey hair", as_gif(face.remap(swap_ramp({BROWN: (GREY, 0.9, 0.25)})))),
    ]
    jacket = parts["Jacket"]
    files["Jacket"] += [
        ("black", as_gif(jacket)),
        ("brown", as_gif(jacket.remap(swap_ramp({LEATHER: (BROWN, 0.9, 0.05)})))),
        ("red", as_gif(jacket.remap(swap_ramp({LEATHER: (RED, 0.9, 0.02)})))),
        ("white", bmp8(jacket.remap(swap_ramp({LEATHER: (GREY, 0.45, 0.55)})))),
        ("denim", bmp24(tint_rgb(jacket.remap(swap_ramp({LEATHER: (BLUE, 0.9, 0.15)})), (70, 100, 150)))),
    ]
    pants = parts["Pants"]
    files["Pants"] += [
        ("dark green", as_gif(pants)),
        ("black", as_gif(pants.remap(swap_ramp({GREEN: (LEATHER, 1.0, 0.05)})))),
        ("jeans", as_gif(pants.remap(swap_ramp({GREEN: (BLUE, 1.0, 0.1)})))),
        ("khaki", bmp24(tint_rgb(pants, (170, 150, 100), 0.5))),
        ("grey", bmp24(pants.remap(swap_ramp({GREEN: (GREY, 0.8, 0.12)})).rgb())),
    ]
    pocket = parts["Pocket"]
    files["Pocket"] += [
        ("dark green", as_gif(pocket)),
        ("black", bmp_rle8(pocket.remap(swap_ramp({GREEN: (LEATHER, 1.0, 0.05)})))),
        ("blue", as_gif(pocket.remap(swap_ramp({GREEN: (BLUE, 1.0, 0.1)})))),
        ("khaki", bmp24(tint_rgb(pocket, (170, 150, 100), 0.5))),
        ("red", as_gif(pocket.remap(swap_ramp({GREEN: (RED, 0.9, 0.05)})))),
    ]
    shoes = parts["Shoes"]
    files["Shoes"] += [
        ("dark blue", as_gif(shoes)),
        ("black", as_gif(shoes.remap(swap_ramp({BLUE: (LEATHER, 1.0, 0.05)})))),
        ("brown", as_gif(shoes.remap(swap_ramp({BLUE: (BROWN, 1.0, 0.0)})))),
        ("white", bmp24(shoes.remap(swap_ramp({BLUE: (GREY, 0.4, 0.6)})).rgb())),
        ("red", as_gif(shoes.remap(swap_ramp({BLUE: (RED, 0.9, 0.05)})))),
    ]
    hands = parts["Hands"]
    files["Hands"] += [
        ("normal", as_gif(hands)),
        ("pale", as_gif(hands.remap(swap_ramp({SKIN: (SKIN, 0.35, 0.62)})))),
        ("tanned", as_gif(hands.remap(swap_ramp({SKIN: (SKIN, 0.9, -0.08)})))),
        ("black gloves", as_gif(hands.remap(swap_ramp({SKIN: (LEATHER, 0.8, 0.1)})))),
        ("brown gloves", bmp24(hands.remap(swap_ramp({SKIN: (BROWN, 0.8, 0.1)})).rgb())),
    ]
    for name, acc, alpha in face_accessories():
        files["FaceAc"].append((name, as_gif(acc) if name != "moustache" else bmp24(acc.rgb())))
        files["FaceAc"].append((name + " alpha", alpha_gif(alpha)))
    for name, acc, alpha in jacket_accessories():
        files["JacketAc"].append((name, as_gif(acc)))
        files["JacketAc"].append((name + " alpha", alpha_gif(alpha)))

    for category, entries in files.items():
        folder = os.path.join(CATALOGUE, category)
        if os.path.isdir(folder):
            for old in os.listdir(folder):
                os.remove(os.path.join(folder, old))
        names = []
        for name, data in entries:
            write(os.path.join(folder, name + ".gif"), data)
            if not name.endswith(" alpha"):
                names.append(name)
        write(os.path.join(folder, "content.txt"), "".join(n + "\r\n" for n in names).encode())


def main():
    skin = draw_default_skin()
    write(SKIN_OUT, as_gif(skin))
    write_catalogue(skin)


if __name__ == "__main__":
    main()
