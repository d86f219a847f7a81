#!/usr/bin/env python3
"""Draws the board's tile art and the card-art placeholder as PNG files (standard library only).

    python3 tools/tile_art/make_tile_art.py

Writes assets/tile_art/<folder>/<name>.png for the thirteen terrain and upgrade folders, and
assets/placeholder.png. Tiles are drawn at 120 x 100 pixels, twice the board's 60 x 50 cell, with bold
shapes and clearly different colours so that each terrain still reads when the board shows it at half
size. A folder may hold several variants; the board picks one per cell. Upgrade pictures (the wooden
bridge and the bush) are drawn on a transparent background, as they are laid over the terrain.
Drawing is seeded, so running the script again gives the same files.
"""

import math
import pathlib
import random
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART_DIR = ROOT / "assets" / "tile_art"
WIDTH, HEIGHT = 120, 100


class Canvas:
    def __init__(self, width=WIDTH, height=HEIGHT, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def blend(self, x, y, color, alpha=1.0):
        """Paints over a pixel; `color` may carry its own alpha (0-255) on top of `alpha`."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b = color[:3]
        a = alpha * (color[3] / 255 if len(color) > 3 else 1.0)
        if a <= 0:
            return
        px = self.pixels[y * self.width + x]
        dst_a = px[3] / 255
        out_a = a + dst_a * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            px[i] = round((c * a + px[i] * dst_a * (1 - a)) / out_a)
        px[3] = round(out_a * 255)

    def shade(self, fn):
        for y in range(self.height):
            for x in range(self.width):
                self.pixels[y * self.width + x] = list(fn(x, y))

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        for y in range(max(0, int(y0)), min(self.height, int(y1))):
            for x in range(max(0, int(x0)), min(self.width, int(x1))):
                self.blend(x, y, color, alpha)

    def disc(self, cx, cy, rx, ry, color, alpha=1.0):
        for y in range(max(0, int(cy - ry - 1)), min(self.height, int(cy + ry + 2))):
            for x in range(max(0, int(cx - rx - 1)), min(self.width, int(cx + rx + 2))):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d <= 1.0:
                    edge = min(1.0, (1.0 - d) * rx)  # soft rim
                    self.blend(x, y, color, alpha * edge)

    def line(self, x0, y0, x1, y1, color, width=2.0, alpha=1.0):
        length = max(1.0, math.hypot(x1 - x0, y1 - y0))
        steps = int(length * 2)
        half = width / 2
        done = set()
        for i in range(steps + 1):
            t = i / steps
            cx, cy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for y in range(int(cy - half), int(cy + half) + 1):
                for x in range(int(cx - half), int(cx + half) + 1):
                    if (x, y) not in done and math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= half:
                        done.add((x, y))
                        self.blend(x, y, color, alpha)

    def save(self, path):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for x in range(self.width):
                raw.extend(max(0, min(255, v)) for v in self.get(x, y))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png)


def noise_field(rng, cells=6):
    """Smooth value noise in 0..1, sampled by (x, y) in pixels."""
    grid = [[rng.random() for _ in range(cells + 2)] for _ in range(cells + 2)]

    def sample(x, y):
        gx, gy = x / WIDTH * cells, y / HEIGHT * cells
        ix, iy = int(gx), int(gy)
        fx, fy = gx - ix, gy - iy
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = grid[iy][ix] * (1 - fx) + grid[iy][ix + 1] * fx
        bottom = grid[iy + 1][ix] * (1 - fx) + grid[iy + 1][ix + 1] * fx
        return top * (1 - fy) + bottom * fy

    return sample


def tinted(base, amount):
    return tuple(max(0, min(255, round(c * amount))) for c in base[:3]) + (255,)


def mottled(canvas, rng, base, spread=0.18, cells=6, grain=10):
    field = noise_field(rng, cells)
    canvas.shade(lambda x, y: tinted(base, 1 - spread / 2 + spread * field(x, y) + rng.uniform(-grain, grain) / 255))


# --- terrains ----------------------------------------------------------------------------------------

def grass(rng):
    c = Canvas()
    mottled(c, rng, (86, 150, 62))
    for _ in range(70):
        x, y = rng.uniform(0, WIDTH), rng.uniform(6, HEIGHT)
        lean = rng.uniform(-3, 3)
        c.line(x, y, x + lean, y - rng.uniform(5, 9), (52, 104, 38), width=1.6, alpha=0.85)
    for _ in range(6):
        c.disc(rng.uniform(8, WIDTH - 8), rng.uniform(8, HEIGHT - 8), 2.2, 2.2,
               rng.choice([(236, 220, 96), (240, 240, 240)]), 0.9)
    return c


def stone_floor(rng):
    c = Canvas()
    c.shade(lambda x, y: (92, 92, 98, 255))  # mortar
    rows = 4
    row_h = HEIGHT / rows
    for r in range(rows):
        offset = (r % 2) * 20 + rng.uniform(-4, 4)
        x = -40 + offset
        while x < WIDTH:
            w = rng.uniform(30, 44)
            shade = rng.uniform(0.88, 1.08)
            base = tinted((168, 164, 156), shade)
            c.rect(x + 2, r * row_h + 2, x + w - 1, (r + 1) * row_h - 1, base)
            c.rect(x + 2, r * row_h + 2, x + w - 1, r * row_h + 4, tinted(base, 1.12))  # lit top edge
            x += w
    field = noise_field(rng, 8)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if field(x, y) > 0.72:
                c.blend(x, y, (70, 70, 74), 0.25)
    return c


def blocked(rng):
    c = Canvas()
    mottled(c, rng, (70, 60, 54), spread=0.3)
    for _ in range(3):
        cx, cy = rng.uniform(20, WIDTH - 20), rng.uniform(20, HEIGHT - 20)
        c.disc(cx, cy, rng.uniform(18, 26), rng.uniform(14, 20), (104, 94, 86))
        c.disc(cx - 5, cy - 5, 8, 6, (132, 122, 112), 0.7)
    c.line(14, 14, WIDTH - 14, HEIGHT - 14, (28, 22, 20), width=7)
    c.line(WIDTH - 14, 14, 14, HEIGHT - 14, (28, 22, 20), width=7)
    return c


def hazard(rng):
    c = Canvas()
    mottled(c, rng, (60, 24, 18), spread=0.25)
    for i in range(-HEIGHT, WIDTH, 30):
        for t in range(HEIGHT):
            for dx in range(12):
                c.blend(i + t + dx, t, (236, 150, 32), 0.85)
    for _ in range(10):
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        c.disc(x, y, 3, 3, (255, 226, 120), 0.9)
    return c


def waves(c, rng, color, count, amplitude=3.0, length=18, width=2.0, alpha=0.8):
    for _ in range(count):
        x, y = rng.uniform(-5, WIDTH - 10), rng.uniform(6, HEIGHT - 4)
        points = [(x + i * 3, y - amplitude * math.sin(i / 6 * math.pi)) for i in range(7)]
        span = length / 18
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            c.line(x + (ax - x) * span, ay, x + (bx - x) * span, by, color, width=width, alpha=alpha)


def water(rng):
    c = Canvas()
    mottled(c, rng, (58, 128, 196), spread=0.2)
    waves(c, rng, (178, 218, 244), 12)
    return c


def river(rng):
    c = Canvas()
    mottled(c, rng, (52, 150, 170), spread=0.16, cells=4)
    # The river runs across the board (west to east): long current streaks.
    for _ in range(14):
        x, y = rng.uniform(-20, WIDTH), rng.uniform(8, HEIGHT - 8)
        c.line(x, y, x + rng.uniform(20, 40), y, (196, 236, 236), width=2.2, alpha=0.75)
    for y in list(range(0, 5)) + list(range(HEIGHT - 5, HEIGHT)):  # muddy banks
        for x in range(WIDTH):
            c.blend(x, y, (112, 96, 62), 0.75)
    return c


def planks(c, rng, x0, x1, y0, y1, base=(150, 102, 58)):
    """Wooden planks between the bounds, each running west to east, with dark gaps between them."""
    y = y0
    while y < y1:
        h = rng.uniform(11, 14)
        c.rect(x0, y, x1, min(y + h - 2, y1), tinted(base, rng.uniform(0.85, 1.08)))
        c.rect(x0, y + h - 2, x1, min(y + h, y1), (64, 40, 22))
        for nx in (x0 + 5, x1 - 6):
            c.disc(nx, y + h / 2 - 1, 1.4, 1.4, (48, 30, 16))
        y += h


def bridge(rng):
    c = river(rng)
    planks(c, rng, 14, WIDTH - 14, 0, HEIGHT)
    c.rect(10, 0, 16, HEIGHT, (84, 54, 28))
    c.rect(WIDTH - 16, 0, WIDTH - 10, HEIGHT, (84, 54, 28))
    return c


def coast(rng):
    c = Canvas()
    mottled(c, rng, (222, 200, 146), spread=0.14)
    shore = noise_field(rng, 3)
    for y in range(HEIGHT):
        edge = 78 + 18 * shore(0, y)
        for x in range(WIDTH):
            if x > edge:
                c.blend(x, y, (64, 140, 186), 0.95)
            elif x > edge - 5:
                c.blend(x, y, (246, 250, 252), 0.9)  # surf line
    for _ in range(8):
        c.disc(rng.uniform(6, 60), rng.uniform(6, HEIGHT - 6), 2.4, 1.8, (176, 150, 110), 0.8)
    return c


def ocean(rng):
    c = Canvas()
    mottled(c, rng, (24, 58, 120), spread=0.22, cells=5)
    waves(c, rng, (92, 140, 200), 8, amplitude=4, length=22, width=2.4, alpha=0.7)
    for _ in range(5):
        x, y = rng.uniform(10, WIDTH - 20), rng.uniform(10, HEIGHT - 10)
        c.line(x, y, x + 8, y - 2, (236, 244, 250), width=2, alpha=0.9)
    return c


def river_ocean(rng):
    c = Canvas()
    ocean_part = ocean(rng)
    river_part = river(rng)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            t = min(1.0, max(0.0, (x - 30) / 60))  # river on the west, sea on the east
            a, b = river_part.get(x, y), ocean_part.get(x, y)
            c.pixels[y * WIDTH + x] = [round(a[i] * (1 - t) + b[i] * t) for i in range(3)] + [255]
    waves(c, rng, (220, 240, 248), 4, amplitude=2, length=14, width=1.8, alpha=0.8)
    return c


def leafy_clumps(c, rng, count, centre_band, dark=(34, 92, 40), light=(86, 160, 70)):
    for _ in range(count):
        cx = rng.uniform(*centre_band[0])
        cy = rng.uniform(*centre_band[1])
        r = rng.uniform(12, 18)
        c.disc(cx, cy + 3, r, r * 0.85, (18, 40, 20), 0.45)  # shadow
        c.disc(cx, cy, r, r * 0.85, dark)
        for _ in range(5):
            c.disc(cx + rng.uniform(-r / 2, r / 2), cy + rng.uniform(-r / 2, r / 3), r / 2.6, r / 3, light, 0.9)
        for _ in range(3):
            c.disc(cx + rng.uniform(-r / 2, r / 2), cy + rng.uniform(-r / 2, r / 2), 2, 2, (200, 60, 60), 0.9)


def bush_terrain(rng):
    c = Canvas()
    mottled(c, rng, (62, 112, 48), spread=0.2)
    leafy_clumps(c, rng, 4, ((18, WIDTH - 18), (20, HEIGHT - 20)))
    return c


# --- upgrades (transparent, laid over the terrain) ----------------------------------------------------

def upgrade_wood_bridge(rng):
    c = Canvas()
    # Crosses the river from north to south: planks laid side to side, rails on both edges.
    planks(c, rng, 22, WIDTH - 22, 0, HEIGHT, base=(166, 114, 64))
    for x in (16, WIDTH - 22):
        c.rect(x, 0, x + 6, HEIGHT, (92, 58, 30))
        for y in range(6, HEIGHT, 24):
            c.rect(x - 2, y, x + 8, y + 6, (70, 44, 22))
    return c


def upgrade_bush(rng):
    c = Canvas()
    leafy_clumps(c, rng, 3, ((38, WIDTH - 38), (40, HEIGHT - 34)))
    return c


# --- card-art placeholder -----------------------------------------------------------------------------

def placeholder():
    w, h = 240, 336
    c = Canvas(w, h)
    c.shade(lambda x, y: (round(44 + 30 * y / h), round(34 + 10 * y / h), round(70 + 40 * y / h), 255))
    for inset, color in ((8, (212, 180, 96)), (14, (120, 96, 52))):
        c.rect(inset, inset, w - inset, inset + 3, color)
        c.rect(inset, h - inset - 3, w - inset, h - inset, color)
        c.rect(inset, inset, inset + 3, h - inset, color)
        c.rect(w - inset - 3, inset, w - inset, h - inset, color)
    cx, cy = w / 2, h / 2
    for r, color in ((70, (212, 180, 96)), (62, (60, 44, 92))):
        for y in range(int(cy - r), int(cy + r) + 1):
            span = r - abs(y - cy)
            c.rect(cx - span, y, cx + span, y + 1, color)
    c.disc(cx, cy, 20, 20, (212, 180, 96))
    c.disc(cx, cy, 12, 12, (60, 44, 92))
    return c


TERRAINS = {
    "grass": (grass, 3),
    "stone_floor": (stone_floor, 2),
    "blocked": (blocked, 2),
    "hazard": (hazard, 2),
    "water": (water, 2),
    "river": (river, 2),
    "bridge": (bridge, 2),
    "coast": (coast, 2),
    "ocean": (ocean, 2),
    "river_ocean": (river_ocean, 1),
    "bush": (bush_terrain, 2),
    "upgrade_wood_bridge": (upgrade_wood_bridge, 1),
}


def main():
    for folder, (draw, variants) in TERRAINS.items():
        target = ART_DIR / folder
        for old in target.glob("*.png"):
            old.unlink()
        for index in range(variants):
            rng = random.Random(f"{folder}-{index}")
            draw(rng).save(target / f"{folder}_{index + 1}.png")
    bush_dir = ART_DIR / "upgrade_bush"
    for old in bush_dir.glob("*.png"):
        old.unlink()
    upgrade_bush(random.Random("upgrade_bush")).save(bush_dir / "bush.png")  # loaded by name
    placeholder().save(ROOT / "assets" / "placeholder.png")
    print("tile art written to", ART_DIR)


if __name__ == "__main__":
    main()
