"""Drawing helpers of the card-art generator: anti-aliased polygon fills, outlined figure layers, resampling,
and PNG and baseline JPEG writers (standard library only).

The canvas is the tile-art generator's, extended here; shapes are lists of contours, each contour a list of
(x, y) points, filled with the even-odd rule so that a ring is its outer and inner contour.
"""

import importlib.util
import math
import pathlib
import struct
import zlib

_TILE_ART = pathlib.Path(__file__).resolve().parents[1] / "tile_art" / "make_tile_art.py"
_spec = importlib.util.spec_from_file_location("make_tile_art", _TILE_ART)
_tile_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_tile_art)
Canvas = _tile_art.Canvas

SUBSAMPLES = 4  # sub-scanlines per pixel row


# --- shapes ------------------------------------------------------------------------------------------------

def ellipse(cx, cy, rx, ry, steps=48, start=0.0, end=2 * math.pi):
    """An ellipse (or, with start and end, an arc of its rim as an open run of points)."""
    full = abs(end - start - 2 * math.pi) < 1e-9
    count = steps if full else max(2, int(steps * abs(end - start) / (2 * math.pi)) + 1)
    div = count if full else count - 1
    return [(cx + rx * math.cos(start + (end - start) * i / div), cy + ry * math.sin(start + (end - start) * i / div))
            for i in range(count)]


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def capsule(x0, y0, x1, y1, r0, r1=None, steps=10):
    """A stroke from (x0, y0) to (x1, y1) with round ends of radius r0 and r1 (tapering when they differ)."""
    r1 = r0 if r1 is None else r1
    angle = math.atan2(y1 - y0, x1 - x0)
    points = []
    for i in range(steps + 1):  # cap around the end point
        a = angle - math.pi / 2 + math.pi * i / steps
        points.append((x1 + r1 * math.cos(a), y1 + r1 * math.sin(a)))
    for i in range(steps + 1):  # cap around the start point
        a = angle + math.pi / 2 + math.pi * i / steps
        points.append((x0 + r0 * math.cos(a), y0 + r0 * math.sin(a)))
    return points


def star(cx, cy, outer, inner, points, rotation=-math.pi / 2):
    return [(cx + (outer if i % 2 == 0 else inner) * math.cos(rotation + math.pi * i / points),
             cy + (outer if i % 2 == 0 else inner) * math.sin(rotation + math.pi * i / points))
            for i in range(points * 2)]


def ring(cx, cy, outer, inner, steps=56):
    return [ellipse(cx, cy, outer, outer, steps), ellipse(cx, cy, inner, inner, steps)]


def arc_band(cx, cy, outer, inner, start, end, steps=32):
    """A band between two radii, from angle `start` to `end`."""
    return ellipse(cx, cy, outer, outer, steps, start, end) + ellipse(cx, cy, inner, inner, steps, end, start)


def moved(contour, dx=0.0, dy=0.0, scale=1.0, cx=0.0, cy=0.0):
    """The contour scaled about (cx, cy), then moved."""
    return [(cx + (x - cx) * scale + dx, cy + (y - cy) * scale + dy) for x, y in contour]


def rotated(contour, angle, cx, cy):
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in contour]


def mirrored(contour, axis_x):
    return [(2 * axis_x - x, y) for x, y in reversed(contour)]


def heart(cx, cy, size, steps=56):
    points = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + x * size / 32, cy - (y + 2) * size / 32))
    return points


def suit_shape(suit, cx, cy, size):
    """The pieces (each a list of contours) of a suit symbol `size` high, centred on (cx, cy)."""
    h = size / 2
    if suit == "hearts":
        return [[heart(cx, cy, size * 1.08)]]
    if suit == "diamonds":
        return [[[(cx, cy - h), (cx + h * 0.72, cy), (cx, cy + h), (cx - h * 0.72, cy)]]]
    if suit == "clubs":
        r = size * 0.24
        return [[ellipse(cx, cy - h + r, r, r)], [ellipse(cx - r * 1.05, cy - h * 0.05 + r * 0.4, r, r)],
                [ellipse(cx + r * 1.05, cy - h * 0.05 + r * 0.4, r, r)],
                [[(cx - r * 0.3, cy), (cx + r * 0.3, cy), (cx + r * 0.9, cy + h), (cx - r * 0.9, cy + h)]]]
    if suit == "spades":
        body = [(x, 2 * (cy - h * 0.12) - y) for x, y in heart(cx, cy - h * 0.12, size * 0.92)]
        return [[body], [[(cx - size * 0.06, cy + h * 0.1), (cx + size * 0.06, cy + h * 0.1),
                          (cx + size * 0.24, cy + h), (cx - size * 0.24, cy + h)]]]
    return [[ellipse(cx, cy, h * 0.8, h * 0.8)]]


# --- canvas --------------------------------------------------------------------------------------------------

class CardCanvas(Canvas):
    def fill(self, contours, color, alpha=1.0):
        """Fills the contours (even-odd) with anti-aliased edges."""
        edges = []
        top, bottom = math.inf, -math.inf
        for points in contours:
            for i, (x0, y0) in enumerate(points):
                x1, y1 = points[(i + 1) % len(points)]
                if y0 == y1:
                    continue
                if y0 > y1:
                    x0, y0, x1, y1 = x1, y1, x0, y0
                edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0)))
                top, bottom = min(top, y0), max(bottom, y1)
        if not edges:
            return
        width = self.width
        weight = 1.0 / SUBSAMPLES
        for y in range(max(0, int(top)), min(self.height, math.ceil(bottom))):
            cover = [0.0] * (width + 1)
            steps = [0.0] * (width + 2)
            left, right = width, 0
            for s in range(SUBSAMPLES):
                sy = y + (s + 0.5) * weight
                xs = sorted(x0 + (sy - y0) * slope for y0, y1, x0, slope in edges if y0 <= sy < y1)
                for i in range(0, len(xs) - 1, 2):
                    xa, xb = max(0.0, min(width, xs[i])), max(0.0, min(width, xs[i + 1]))
                    if xb <= xa:
                        continue
                    ia, ib = int(xa), int(xb)
                    left, right = min(left, ia), max(right, ib)
                    if ia == ib:
                        cover[ia] += (xb - xa) * weight
                    else:
                        cover[ia] += (ia + 1 - xa) * weight
                        steps[ia + 1] += weight
                        steps[ib] -= weight
                        cover[ib] += (xb - ib) * weight
            run = sum(steps[: left + 1]) if left > 0 else 0.0
            for x in range(left, min(right + 1, width)):
                if x > left:
                    run += steps[x]
                c = cover[x] + run
                if c > 0.003:
                    self.blend(x, y, color, alpha * min(1.0, c))

    def paint(self, pieces, color, alpha=1.0):
        """Fills each piece (a list of contours) in turn: their union."""
        for contours in pieces:
            self.fill(contours, color, alpha)

    def gradient(self, top_color, bottom_color, y0=0, y1=None):
        y1 = self.height if y1 is None else y1
        for y in range(self.height):
            t = min(1.0, max(0.0, (y - y0) / max(1, y1 - y0)))
            color = [round(a + (b - a) * t) for a, b in zip(top_color, bottom_color)] + [255]
            for x in range(self.width):
                self.pixels[y * self.width + x] = list(color)

    def glow(self, cx, cy, radius, color, strength=1.0):
        """A soft radial light, strongest at the centre."""
        for y in range(max(0, int(cy - radius)), min(self.height, int(cy + radius) + 1)):
            for x in range(max(0, int(cx - radius)), min(self.width, int(cx + radius) + 1)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
                if d < 1:
                    self.blend(x, y, color, strength * (1 - d) ** 2)

    def compose(self, layer, outline=None, outline_width=3):
        """Lays a transparent layer over this canvas, first ringed by `outline` of the given width."""
        w, h = self.width, self.height
        alpha = [px[3] for px in layer.pixels]
        if outline is not None:
            r = outline_width
            rows = []
            for y in range(h):
                line = alpha[y * w:(y + 1) * w]
                rows.append([max(line[max(0, x - r):x + r + 1]) for x in range(w)])
            for x in range(w):
                column = [rows[y][x] for y in range(h)]
                for y in range(h):
                    a = max(column[max(0, y - r):y + r + 1])
                    if a:
                        self.blend(x, y, outline, a / 255)
        for i, px in enumerate(layer.pixels):
            if px[3]:
                self.blend(i % w, i // w, px, 1.0)

    def rgb_rows(self):
        return [bytes(max(0, min(255, v)) for px in self.pixels[y * self.width:(y + 1) * self.width] for v in px[:3])
                for y in range(self.height)]

    def save_png(self, path):
        """Writes an opaque RGB PNG, each row with the filter that packs it best."""
        write_png(path, self.width, self.height, self.rgb_rows())

    def save_jpeg(self, path, quality=92):
        write_jpeg(path, self.width, self.height, self.rgb_rows(), quality)

    def resampled(self, width, height):
        """This picture scaled to cover width x height and cut to it, as the views draw it (area average)."""
        scale = max(width / self.width, height / self.height)
        sx0 = (self.width - width / scale) / 2
        sy0 = (self.height - height / scale) / 2
        out = CardCanvas(width, height, (0, 0, 0, 255))
        step = 1 / scale
        for y in range(height):
            ya, yb = sy0 + y * step, sy0 + (y + 1) * step
            for x in range(width):
                xa, xb = sx0 + x * step, sx0 + (x + 1) * step
                total, acc = 0.0, [0.0, 0.0, 0.0]
                for py in range(int(ya), min(self.height, math.ceil(yb))):
                    wy = min(yb, py + 1) - max(ya, py)
                    for qx in range(int(xa), min(self.width, math.ceil(xb))):
                        wgt = wy * (min(xb, qx + 1) - max(xa, qx))
                        px = self.pixels[py * self.width + qx]
                        acc[0] += px[0] * wgt
                        acc[1] += px[1] * wgt
                        acc[2] += px[2] * wgt
                        total += wgt
                out.pixels[y * width + x] = [round(c / total) for c in acc] + [255]
        return out

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                if 0 <= left + x < self.width and 0 <= top + y < self.height:
                    self.pixels[(top + y) * self.width + left + x] = list(other.pixels[y * other.width + x])


# --- PNG -----------------------------------------------------------------------------------------------------

def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def _filtered(kind, row, previous, bpp):
    if kind == 0:
        return row
    out = bytearray(len(row))
    for i, v in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = previous[i]
        if kind == 1:
            out[i] = (v - a) & 0xFF
        elif kind == 2:
            out[i] = (v - b) & 0xFF
        elif kind == 3:
            out[i] = (v - ((a + b) >> 1)) & 0xFF
        else:
            c = previous[i - bpp] if i >= bpp else 0
            out[i] = (v - _paeth(a, b, c)) & 0xFF
    return bytes(out)


def write_png(path, width, height, rows):
    raw = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        candidates = [_filtered(kind, row, previous, 3) for kind in range(5)]
        kind = min(range(5), key=lambda k: sum(v if v < 128 else 256 - v for v in candidates[k]))
        raw.append(kind)
        raw.extend(candidates[kind])
        previous = row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


# --- baseline JPEG (4:4:4, the standard tables) -------------------------------------------------------------

_ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,
           7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
           39, 46, 53, 60, 61, 54, 47, 55, 62, 63]
_LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22,
           29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87,
           103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
_CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66,
             99, 99, 99, 99, 99, 99] + [99] * 32
_DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
_DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
_AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435"
    "363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798"
    "999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4"
    "f5f6f7f8f9fa"))
_AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a"
    "35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a9293949596"
    "9798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4"
    "f5f6f7f8f9fa"))


def _huffman_codes(table):
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def _scaled_table(base, quality):
    scale = 5000 // quality if quality < 50 else 200 - quality * 2
    return [max(1, min(255, (q * scale + 50) // 100)) for q in base]


_COS = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1.0) for x in range(8)]
        for u in range(8)]


def _dct(block):
    rows = [[sum(block[y * 8 + x] * _COS[u][x] for x in range(8)) / 2 for u in range(8)] for y in range(8)]
    return [sum(rows[y][u] * _COS[v][y] for y in range(8)) / 2 for v in range(8) for u in range(8)]


class _Bits:
    def __init__(self):
        self.out, self.acc, self.count = bytearray(), 0, 0

    def put(self, code, length):
        self.acc = (self.acc << length) | code
        self.count += length
        while self.count >= 8:
            byte = (self.acc >> (self.count - 8)) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
            self.count -= 8
        self.acc &= (1 << self.count) - 1

    def flush(self):
        if self.count:
            self.put((1 << (8 - self.count)) - 1, 8 - self.count)


def _magnitude(value):
    size = abs(value).bit_length()
    return size, (value if value >= 0 else value + (1 << size) - 1)


def write_jpeg(path, width, height, rows, quality):
    tables = [_scaled_table(_LUMA_Q, quality), _scaled_table(_CHROMA_Q, quality)]
    dc_codes = [_huffman_codes(_DC_LUMA), _huffman_codes(_DC_CHROMA)]
    ac_codes = [_huffman_codes(_AC_LUMA), _huffman_codes(_AC_CHROMA)]
    planes = [[], [], []]
    for row in rows:
        for c in range(3):
            planes[c].append([])
        for x in range(width):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            planes[0][-1].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            planes[1][-1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2][-1].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    bits, last_dc = _Bits(), [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                block = [planes[c][min(height - 1, by + y)][min(width - 1, bx + x)] for y in range(8) for x in range(8)]
                q = tables[0 if c == 0 else 1]
                coeffs = _dct(block)
                quantised = [round(coeffs[_ZIGZAG[i]] / q[_ZIGZAG[i]]) for i in range(64)]
                diff = quantised[0] - last_dc[c]
                last_dc[c] = quantised[0]
                size, value = _magnitude(diff)
                bits.put(*dc_codes[0 if c == 0 else 1][size])
                if size:
                    bits.put(value, size)
                run, ac = 0, ac_codes[0 if c == 0 else 1]
                for i in range(1, 64):
                    if quantised[i] == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*ac[0xF0])
                        run -= 16
                    size, value = _magnitude(quantised[i])
                    bits.put(*ac[(run << 4) | size])
                    bits.put(value, size)
                    run = 0
                if run:
                    bits.put(*ac[0x00])
    bits.flush()

    def segment(marker, data):
        return bytes([0xFF, marker]) + struct.pack(">H", len(data) + 2) + data

    out = b"\xff\xd8" + segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    for index, table in enumerate(tables):
        out += segment(0xDB, bytes([index]) + bytes(table[_ZIGZAG[i]] for i in range(64)))
    out += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for cls_id, table in ((0x00, _DC_LUMA), (0x10, _AC_LUMA), (0x01, _DC_CHROMA), (0x11, _AC_CHROMA)):
        out += segment(0xC4, bytes([cls_id]) + bytes(table[0]) + bytes(table[1]))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    out += bytes(bits.out) + b"\xff\xd9"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(out)
