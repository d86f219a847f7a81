"""The figures and emblems of the card pictures, drawn on a transparent layer of 200 x 240 pixels.

Every function takes the layer, the card's palette `p` (a dict of colours) and a variant number where the
shape has variants. Figures stand on the ground line at y = 208 and keep their heads below y = 44, so that
the board's landscape cell and the hand's portrait card both show them whole.
"""

import math

from raster import (arc_band, capsule, ellipse, mirrored, moved, rect, ring, rotated, star, suit_shape)

CX = 100
GROUND = 208

STEEL = (208, 214, 224)
GOLD = (240, 196, 64)
BONE = (230, 222, 198)
WOOD = (122, 80, 44)
FIRE = (255, 140, 32)
FIRE_CORE = (255, 230, 120)


def shade(color, amount):
    return tuple(max(0, min(255, round(c * amount))) for c in color[:3])


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a[:3], b[:3]))


# --- weapons and attack marks -----------------------------------------------------------------------------

def flame(L, cx, cy, size, color=FIRE, core=FIRE_CORE):
    s = size / 40
    outer = [(cx, cy - 40 * s), (cx + 8 * s, cy - 22 * s), (cx + 16 * s, cy - 28 * s), (cx + 20 * s, cy - 6 * s),
             (cx + 16 * s, cy + 10 * s), (cx, cy + 18 * s), (cx - 16 * s, cy + 10 * s), (cx - 20 * s, cy - 8 * s),
             (cx - 12 * s, cy - 20 * s), (cx - 8 * s, cy - 12 * s)]
    L.fill([outer], color)
    L.fill([[(cx, cy - 18 * s), (cx + 9 * s, cy + 2 * s), (cx, cy + 13 * s), (cx - 9 * s, cy + 2 * s)]], core)


def bolt(L, cx, cy, size, color=(255, 236, 80)):
    s = size / 40
    L.fill([[(cx + 6 * s, cy - 40 * s), (cx - 14 * s, cy + 2 * s), (cx - 1 * s, cy + 2 * s), (cx - 8 * s, cy + 40 * s),
             (cx + 16 * s, cy - 8 * s), (cx + 3 * s, cy - 8 * s), (cx + 14 * s, cy - 40 * s)]], color)


def eye(L, cx, cy, size, color=(255, 140, 220), iris=(60, 10, 70)):
    s = size / 2
    upper = ellipse(cx, cy + s * 0.55, s, s * 1.1, 20, math.pi * 1.18, math.pi * 1.82)
    lower = ellipse(cx, cy - s * 0.55, s, s * 1.1, 20, math.pi * 0.18, math.pi * 0.82)
    L.fill([upper + lower], color)
    L.fill([ellipse(cx, cy, s * 0.34, s * 0.34)], iris)


def orb(L, cx, cy, r, color, core=(255, 255, 255)):
    L.fill([ellipse(cx, cy, r * 1.5, r * 1.5)], color, 0.35)
    L.fill([ellipse(cx, cy, r, r)], color)
    L.fill([ellipse(cx - r * 0.3, cy - r * 0.3, r * 0.4, r * 0.4)], core, 0.9)


def void_orb(L, cx, cy, r):
    L.fill(ring(cx, cy, r * 1.45, r * 1.15), (170, 110, 255), 0.8)
    L.fill([ellipse(cx, cy, r, r)], (34, 10, 54))
    L.fill([ellipse(cx + r * 0.35, cy - r * 0.2, r * 0.7, r * 0.7, 32, -1.9, 1.9)
            + ellipse(cx + r * 0.05, cy - r * 0.2, r * 0.55, r * 0.62, 32, 1.9, -1.9)], (190, 140, 255))


def droplet(L, cx, cy, size, color):
    s = size / 2
    body = ellipse(cx, cy + s * 0.35, s * 0.62, s * 0.62, 32, -0.35, math.pi + 0.35)
    L.fill([body + [(cx, cy - s)]], color)


def sword(L, x, y, angle, length, p, blade=STEEL, width=5.5):
    """A sword held at (x, y), pointing along `angle` (radians, 0 = right, -pi/2 = up)."""
    dx, dy = math.cos(angle), math.sin(angle)
    nx, ny = -dy, dx
    tip = (x + dx * length, y + dy * length)
    base = (x + dx * 10, y + dy * 10)
    L.fill([[(base[0] + nx * width, base[1] + ny * width), (tip[0] - dx * 14 + nx * width, tip[1] - dy * 14 + ny * width),
             tip, (tip[0] - dx * 14 - nx * width, tip[1] - dy * 14 - ny * width),
             (base[0] - nx * width, base[1] - ny * width)]], blade)
    L.fill([[(base[0] + nx * 2, base[1] + ny * 2), (tip[0] - dx * 16, tip[1] - dy * 16),
             (base[0] - nx * 0.5, base[1] - ny * 0.5)]], shade(blade, 0.72))
    L.fill([capsule(x + dx * 9 + nx * 14, y + dy * 9 + ny * 14, x + dx * 9 - nx * 14, y + dy * 9 - ny * 14, 3.5)], GOLD)
    L.fill([capsule(x - dx * 10, y - dy * 10, x + dx * 8, y + dy * 8, 3.5)], WOOD)
    L.fill([ellipse(x - dx * 13, y - dy * 13, 5, 5)], GOLD)


def spear(L, x, y, p):
    L.fill([capsule(x - 8, y + 52, x + 10, y - 96, 3)], WOOD)
    L.fill([[(x + 10.5, y - 120), (x + 18, y - 98), (x + 10, y - 88), (x + 3, y - 98)]], STEEL)


def bow(L, x, y, p):
    L.fill([arc_band(x - 24, y - 14, 52, 45, -1.05, 1.05, 28)], WOOD)
    top = (x - 24 + 52 * math.cos(-1.05), y - 14 + 52 * math.sin(-1.05))
    bottom = (x - 24 + 52 * math.cos(1.05), y - 14 + 52 * math.sin(1.05))
    L.fill([capsule(top[0], top[1], bottom[0], bottom[1], 1.2)], (240, 240, 230))
    L.fill([capsule(x - 30, y - 14, x + 34, y - 14, 1.8)], WOOD)
    L.fill([[(x + 44, y - 14), (x + 32, y - 21), (x + 32, y - 7)]], STEEL)


def hammer(L, x, y, p):
    L.fill([capsule(x, y + 22, x + 6, y - 58, 3.5)], WOOD)
    head = rotated(rect(x - 16, y - 76, x + 28, y - 52), 0.08, x + 6, y - 64)
    L.fill([head], STEEL)
    L.fill([rotated(rect(x - 16, y - 76, x + 28, y - 70), 0.08, x + 6, y - 64)], shade(STEEL, 1.12))


def staff(L, x, y, p):
    L.fill([capsule(x, y + 56, x + 2, y - 70, 3)], WOOD)
    L.fill([arc_band(x + 2, y - 78, 12, 8, math.pi * 0.9, math.pi * 2.1, 20)], GOLD)
    orb(L, x + 2, y - 82, 10, p["light"])


def dagger(L, x, y, p):
    sword(L, x, y, -math.pi / 2.6, 48, p, blade=(170, 230, 120), width=4)
    for i, (dx, dy) in enumerate(((20, -30), (27, -12), (14, -4))):
        droplet(L, x + dx, y + dy, 9 - i, (120, 220, 70))


def banner(L, x, y, p):
    L.fill([capsule(x, y + 50, x, y - 96, 2.8)], WOOD)
    L.fill([[(x, y - 94), (x + 40, y - 90), (x + 32, y - 74), (x + 40, y - 58), (x, y - 62)]], p["accent"])
    L.paint(suit_shape(p["suit"], x + 17, y - 76, 16), p["light"])


def weapon(L, kind, x, y, p, ranged=False, left=False):
    """The weapon or mark of an attack kind, held at (x, y); `left` mirrors it for the off hand."""
    if left:
        sub = type(L)(L.width, L.height)
        weapon(sub, kind, 200 - x, y, p, ranged)
        for yy in range(L.height):
            row = sub.pixels[yy * L.width:(yy + 1) * L.width]
            for xx, px in enumerate(reversed(row)):
                if px[3]:
                    L.blend(xx, yy, px)
        return
    if kind == "slash":
        sword(L, x, y, -math.pi / 2.9, 74, p)
    elif kind == "stab":
        bow(L, x, y, p) if ranged else spear(L, x, y, p)
    elif kind == "crush":
        hammer(L, x, y, p)
    elif kind == "fire":
        flame(L, x + 4, y - 26, 34)
    elif kind == "magic":
        staff(L, x, y, p)
    elif kind == "void":
        void_orb(L, x + 4, y - 24, 13)
    elif kind == "psychic":
        eye(L, x + 4, y - 28, 30)
    elif kind == "poison":
        dagger(L, x, y, p)
    elif kind == "shock":
        bolt(L, x + 6, y - 30, 30)
    else:
        banner(L, x, y, p)


def claw_marks(L, cx, cy, color):
    for i in range(3):
        L.fill([capsule(cx - 14 + i * 11, cy - 22, cx - 2 + i * 11, cy + 20, 3.2, 1.2)], color)


def beast_mark(L, kind, p):
    """What a beast attacks with, floating over its back."""
    x, y = 62, 96
    if kind in ("slash", "stab"):
        claw_marks(L, x, y, STEEL)
    elif kind == "crush":
        L.fill([star(x, y, 20, 9, 6)], STEEL)
    elif kind == "fire":
        flame(L, x, y, 34)
    elif kind == "magic":
        orb(L, x, y, 11, p["light"])
    elif kind == "void":
        void_orb(L, x, y, 12)
    elif kind == "psychic":
        eye(L, x, y, 30)
    elif kind == "poison":
        for dx, dy, s in ((-8, -6, 16), (8, 4, 13), (-2, 16, 10)):
            droplet(L, x + dx, y + dy, s, (120, 220, 70))
    elif kind == "shock":
        bolt(L, x, y, 30)


# --- head gear ---------------------------------------------------------------------------------------------

def crown(L, cx, top, width, points, color=GOLD):
    """A crown `width` wide standing on y = top + 18 with `points` peaks (1 jack, 3 queen, 5 king)."""
    half = width / 2
    outline = [(cx - half, top + 18)]
    for i in range(points):
        x0 = cx - half + width * i / points
        x1 = cx - half + width * (i + 0.5) / points
        outline += [(x0, top + 8), (x1, top)]
    outline += [(cx + half, top + 8), (cx + half, top + 18)]
    L.fill([outline], color)
    for i in range(points):
        L.fill([ellipse(cx - half + width * (i + 0.5) / points, top, 2.6, 2.6)], (255, 244, 200))
    L.fill([rect(cx - half, top + 12, cx + half, top + 15)], shade(color, 0.7))


def horns(L, cx, cy, color=BONE, spread=12, height=24):
    left = [(cx - spread + 4, cy), (cx - spread - 10, cy - height * 0.6), (cx - spread - 4, cy - height),
            (cx - spread - 2, cy - height * 0.55), (cx - spread + 8, cy - 6)]
    L.fill([left], color)
    L.fill([mirrored(left, cx)], color)


def halo(L, cx, cy):
    L.fill([ellipse(cx, cy, 20, 6, 40)] + [ellipse(cx, cy, 14, 3.4, 40)], GOLD)


# --- bodies ------------------------------------------------------------------------------------------------

def knight(L, p, variant, weapons, ranged, shield=False, cape=False, head_crown=0):
    body, dark, accent = p["body"], p["shade"], p["accent"]
    if cape:
        L.fill([[(76, 96), (124, 96), (146, 204), (54, 204)]], accent)
    L.fill([rect(83, 158, 97, 200)], dark)
    L.fill([rect(103, 158, 117, 200)], dark)
    L.fill([rect(78, 196, 98, GROUND)], shade(dark, 0.7))
    L.fill([rect(102, 196, 122, GROUND)], shade(dark, 0.7))
    L.fill([[(73, 96), (127, 96), (121, 164), (79, 164)]], body)
    L.fill([rect(93, 100, 107, 166)], accent)
    L.fill([rect(78, 146, 122, 154)], shade(dark, 0.8))
    for sx in (71, 129):
        L.fill([ellipse(sx, 102, 14, 11)], dark)
    L.fill([capsule(70, 106, 62, 146, 7)], body)
    L.fill([capsule(130, 106, 140, 146, 7)], body)
    L.fill([ellipse(100, 77, 15, 18)], body)
    if variant % 4 == 3 and not head_crown:  # open helm: a face under a brow
        L.fill([ellipse(100, 81, 9, 10)], p["skin"])
        L.fill([rect(87, 66, 113, 72)], dark)
    else:
        L.fill([rect(88, 75, 112, 80)], (20, 16, 24))
        L.fill([ellipse(94, 77.5, 2.6, 1.8)], p["eye"])
        L.fill([ellipse(106, 77.5, 2.6, 1.8)], p["eye"])
    if head_crown:
        crown(L, 100, 46, 30, head_crown)
    elif variant % 4 == 0:  # plume
        L.fill([capsule(100, 60, 112, 46, 5, 3)], accent)
        L.fill([capsule(112, 46, 128, 44, 3, 1.5)], accent)
    elif variant % 4 == 1:
        horns(L, 100, 66)
    elif variant % 4 == 2:  # crest
        L.fill([[(93, 62), (100, 40), (107, 62)]], accent)
    if shield:
        shield_outline = [(44, 118), (80, 118), (80, 150), (62, 172), (44, 150)]
        L.fill([shield_outline], p["mid"])
        L.fill([moved(shield_outline, scale=0.72, cx=62, cy=142)], p["light"])
        L.paint(suit_shape(p["suit"], 62, 140, 18), p["mid"])
    hands(L, p, weapons, ranged, shield, 140, 150, 60, 150)


def hands(L, p, weapons, ranged, shield, rx, ry, lx, ly):
    main = weapons[0] if weapons else None
    weapon(L, main, rx, ry, p, ranged)
    if len(weapons) > 1 and not shield:
        weapon(L, weapons[1], lx, ly, p, ranged, left=True)
    L.fill([ellipse(rx, ry, 6, 6)], p["shade"])
    if not shield:
        L.fill([ellipse(lx, ly, 6, 6)], p["shade"])


def robed(L, p, variant, weapons, ranged, head_crown=0):
    body, dark, accent = p["body"], p["shade"], p["accent"]
    L.fill([[(100, 88), (76, 100), (62, GROUND), (138, GROUND), (124, 100)]], body)
    L.fill([[(96, 100), (104, 100), (110, GROUND), (90, GROUND)]], accent)
    L.fill([rect(64, GROUND - 8, 136, GROUND)], accent)
    L.fill([capsule(78, 106, 60, 146, 8, 6)], body)
    L.fill([capsule(122, 106, 140, 146, 8, 6)], body)
    hood = {0: [(100, 46), (118, 74), (116, 98), (84, 98), (82, 74)],
            1: ellipse(100, 78, 18, 21),
            2: [(100, 56), (120, 70), (118, 98), (82, 98), (80, 70)],
            3: [(100, 56), (120, 70), (118, 98), (82, 98), (80, 70)]}[variant % 4]
    L.fill([hood], body)
    L.fill([ellipse(100, 82, 9, 11)], (16, 12, 20))
    L.fill([ellipse(96, 81, 2.4, 1.8)], p["eye"])
    L.fill([ellipse(104, 81, 2.4, 1.8)], p["eye"])
    if head_crown:
        crown(L, 100, 44, 30, head_crown)
    elif variant % 4 == 2:
        horns(L, 100, 66, spread=14)
    elif variant % 4 == 3:  # tall mitre
        L.fill([[(86, 64), (100, 30), (114, 64)]], accent)
        L.fill([rect(98, 38, 102, 62)], GOLD)
    hands(L, p, weapons, ranged, False, 140, 148, 60, 148)


def brute(L, p, variant, weapons, ranged):
    body, dark, accent = p["body"], p["shade"], p["accent"]
    L.fill([capsule(84, 166, 80, 202, 12)], dark)
    L.fill([capsule(116, 166, 120, 202, 12)], dark)
    L.fill([ellipse(100, 128, 46, 42)], body)
    L.fill([ellipse(100, 142, 28, 22)], dark)
    for sx in (58, 142):
        L.fill([ellipse(sx, 104, 17, 14)], dark)
    L.fill([capsule(60, 108, 48, 158, 13)], body)
    L.fill([capsule(140, 108, 152, 158, 13)], body)
    L.fill([ellipse(100, 88, 15, 14)], body)
    L.fill([ellipse(94, 88, 2.6, 2.2)], p["eye"])
    L.fill([ellipse(106, 88, 2.6, 2.2)], p["eye"])
    if variant % 4 == 0:
        horns(L, 100, 80, spread=11, height=20)
    elif variant % 4 == 1:  # shoulder spikes
        for sx in (58, 142):
            L.fill([[(sx - 8, 96), (sx, 74), (sx + 8, 96)]], BONE)
    elif variant % 4 == 2:  # stitches across the chest
        for i in range(5):
            L.fill([capsule(78 + i * 11, 120, 84 + i * 11, 132, 1.6)], accent)
    else:  # tusks
        L.fill([[(92, 96), (88, 84), (95, 94)]], BONE)
        L.fill([[(108, 96), (112, 84), (105, 94)]], BONE)
    weapon(L, weapons[0] if weapons else None, 154, 164, p, ranged)
    L.fill([ellipse(46, 164, 12, 11)], dark)
    L.fill([ellipse(154, 164, 12, 11)], dark)


def spectre(L, p, variant, weapons, ranged):
    body = p["body"]
    outline = [(100, 52), (124, 62), (132, 90), (138, 130), (146, 178), (146, 198), (134, 184), (126, 204),
               (114, 186), (100, 206), (86, 186), (74, 204), (66, 184), (54, 198), (54, 178), (62, 130), (68, 90),
               (76, 62)]
    if variant % 2:
        outline = [(x, y) if y < 100 else (CX + (x - CX) * 1.12, y) for x, y in outline]
    L.fill([outline], body, 0.92)
    L.fill([capsule(126, 108, 152, 136, 7, 4)], body, 0.92)
    L.fill([capsule(74, 108, 48, 136, 7, 4)], body, 0.92)
    L.fill([ellipse(100, 84, 11, 13)], (12, 8, 18))
    L.fill([ellipse(95, 84, 3, 2.2)], p["eye"])
    L.fill([ellipse(105, 84, 3, 2.2)], p["eye"])
    if variant % 4 == 2:
        for i in range(4):
            L.fill([ring(72 + i * 18, 150 + (i % 2) * 4, 6, 3.4)[0], ring(72 + i * 18, 150 + (i % 2) * 4, 6, 3.4)[1]],
                   STEEL)
    elif variant % 4 == 3:
        crown(L, 100, 40, 28, 3, (200, 190, 150))
    weapon(L, weapons[0] if weapons else None, 154, 138, p, ranged)


def skeleton(L, p, variant, weapons, ranged):
    bone, accent = BONE, p["accent"]
    lean = 8 if variant % 4 == 1 else 0
    if variant % 4 == 2:  # tattered cloak
        L.fill([[(84, 92), (116, 92), (132, 196), (120, 184), (108, 200), (96, 186), (82, 200), (70, 190)]],
               shade(accent, 0.6))
    L.fill([capsule(100 + lean, 94, 100, 150, 3.2)], bone)
    for i, y in enumerate((106, 117, 128)):
        w = 17 - i * 2
        L.fill([capsule(100 + lean * (1 - i / 3) - w, y, 100 + lean * (1 - i / 3) + w, y, 3.4)], bone)
    L.fill([[(87, 146), (113, 146), (117, 160), (83, 160)]], bone)
    L.fill([capsule(86 + lean, 100, 72, 126, 3.6)], bone)
    L.fill([capsule(72, 126, 62, 148, 3.2)], bone)
    L.fill([capsule(114 + lean, 100, 132, 124, 3.6)], bone)
    L.fill([capsule(132, 124, 140, 148, 3.2)], bone)
    L.fill([capsule(92, 160, 88, 184, 4)], bone)
    L.fill([capsule(88, 184, 88, GROUND - 2, 3.6)], bone)
    L.fill([capsule(108, 160, 112, 184, 4)], bone)
    L.fill([capsule(112, 184, 112, GROUND - 2, 3.6)], bone)
    hx = 100 + lean * 1.6
    L.fill([ellipse(hx, 75, 14, 15), ellipse(hx - 5, 76, 4, 5), ellipse(hx + 5, 76, 4, 5)], bone)
    L.fill([rect(hx - 8, 84, hx + 8, 95)], bone)
    L.fill([ellipse(hx - 5, 76, 1.6, 1.6)], p["eye"])
    L.fill([ellipse(hx + 5, 76, 1.6, 1.6)], p["eye"])
    for i in range(3):
        L.fill([rect(hx - 6 + i * 5, 88, hx - 4.6 + i * 5, 95)], (40, 30, 30))
    if variant % 4 == 3:
        crown(L, hx, 50, 26, 3, (196, 170, 90))
    elif variant % 4 == 0:  # rusted helm
        L.fill([ellipse(hx, 66, 16, 10, 40, math.pi, 2 * math.pi)], shade(STEEL, 0.7))
    hands(L, p, weapons, ranged, False, 140, 150, 62, 150)


def wings(L, p, feathered, span=1.0, y=100):
    color = p["wing"]
    if feathered:
        for i in range(6):
            a = -0.25 - i * 0.2
            length = (70 - i * 6) * span
            for side in (1, -1):
                x0 = CX + side * 14
                x1 = x0 + side * length * math.cos(a)
                y1 = y + length * math.sin(a)
                L.fill([capsule(x0, y + 6, x1, y1, 8, 5)], shade(color, 1.0 - i * 0.04))
    else:
        right = [(CX + 10, y - 2), (CX + 44 * span, y - 44 * span), (CX + 86 * span, y - 36 * span),
                 (CX + 76 * span, y + 2), (CX + 62 * span, y - 6 * span), (CX + 54 * span, y + 22 * span),
                 (CX + 40 * span, y + 8 * span), (CX + 26, y + 34)]
        L.fill([right], color)
        L.fill([mirrored(right, CX)], color)


def winged(L, p, variant, weapons, ranged, feathered):
    wings(L, p, feathered)
    if variant % 2:
        robed(L, p, 1 if feathered else 2, weapons, ranged)
    else:
        knight(L, p, 3 if feathered else 1, weapons, ranged)
    if feathered:
        halo(L, 100, 50)


def beast(L, p, variant, weapons, ranged, winged_beast=False):
    body, dark = p["body"], p["shade"]
    kind = variant % 3
    if winged_beast:
        right = [(CX - 4, 140), (CX + 18, 70), (CX + 60, 52), (CX + 50, 80), (CX + 36, 96), (CX + 20, 132)]
        L.fill([moved(right, dx=-34)], p["wing"])
    for x0, x1 in ((70, 66), (84, 86), (118, 116), (132, 136)):
        L.fill([capsule(x0, 166, x1, GROUND - 4, 6)], dark)
    if kind == 1:  # long thin tail
        L.fill([capsule(58, 162, 22, 196, 4, 1.5)], dark)
    else:  # bushy tail raised
        L.fill([capsule(58, 152, 28, 122, 9, 4)], body)
    L.fill([ellipse(96, 156, 44, 22)], body)
    L.fill([ellipse(128, 146, 20, 22)], body)
    L.fill([ellipse(146, 124, 17, 15)], body)
    if winged_beast:  # beak
        L.fill([[(156, 116), (182, 126), (160, 138)]], GOLD)
        L.fill([[(134, 112), (140, 96), (148, 110)]], body)
    else:
        L.fill([[(152, 116), (178, 128), (174, 138), (150, 138)]], body)
        L.fill([ellipse(177, 131, 3, 3)], (20, 16, 20))
        if kind == 1:  # round ears
            L.fill([ellipse(140, 108, 7, 7)], body)
        else:
            L.fill([[(134, 116), (138, 92), (148, 112)]], body)
            L.fill([[(146, 112), (154, 92), (158, 114)]], dark)
        if kind == 2:
            horns(L, 146, 110, spread=7, height=18)
    L.fill([ellipse(152, 122, 2.8, 2.2)], p["eye"])
    if not winged_beast:  # a wing takes the place over the back
        beast_mark(L, weapons[0] if weapons else None, p)


def dragon(L, p, weapons):
    """A creature of two by two cells: its wings span the whole picture."""
    body, dark, wing = p["body"], p["shade"], p["wing"]
    right = [(CX + 6, 118), (CX + 40, 48), (CX + 96, 30), (CX + 94, 62), (CX + 84, 104), (CX + 70, 92),
             (CX + 62, 124), (CX + 46, 112), (CX + 30, 142)]
    L.fill([right], wing)
    L.fill([mirrored(right, CX)], wing)
    for i in range(3):
        L.fill([capsule(CX + 40, 50, CX + 70 + i * 8 - 10, 110 - i * 6, 1.6)], dark)
        L.fill([capsule(CX - 40, 50, CX - 70 - i * 8 + 10, 110 - i * 6, 1.6)], dark)
    L.fill([capsule(72, 180, 20, 204, 10, 3)], body)
    for x0, x1 in ((78, 72), (122, 128)):
        L.fill([capsule(x0, 176, x1, GROUND - 4, 10)], dark)
    L.fill([ellipse(100, 158, 42, 34)], body)
    L.fill([ellipse(100, 166, 24, 20)], p["light"], 0.5)
    L.fill([capsule(106, 140, 124, 96, 15, 11)], body)
    L.fill([ellipse(128, 86, 19, 14)], body)
    L.fill([[(136, 78), (170, 90), (166, 100), (134, 98)]], body)
    horns(L, 124, 78, spread=6, height=22)
    L.fill([ellipse(132, 82, 3, 2.4)], p["eye"])
    if "fire" in weapons:
        flame(L, 182, 98, 30)


# --- structures ----------------------------------------------------------------------------------------------

def totem(L, p):
    for i, y in enumerate((168, 132, 96)):
        L.fill([rect(80, y, 120, y + 36)], shade(WOOD, 1.0 + 0.12 * (i % 2)))
        L.fill([ellipse(91, y + 13, 4, 3), ellipse(109, y + 13, 4, 3)], (30, 16, 10))
        L.fill([rect(90, y + 23, 110, y + 27)], (30, 16, 10))
    L.fill([[(80, 102), (52, 94), (58, 112), (80, 116)]], p["accent"])
    L.fill([mirrored([(80, 102), (52, 94), (58, 112), (80, 116)], CX)], p["accent"])
    flame(L, 100, 72, 40)


def barricade(L, p):
    stone = p["body"]
    for row, y in enumerate((180, 154, 128)):
        offset = 0 if row % 2 == 0 else 14
        for x in range(34 + offset - (row % 2) * 28, 166, 28):
            x0, x1 = max(36, x), min(164, x + 25)
            if x1 - x0 > 8:
                L.fill([rect(x0, y, x1, y + 23)], shade(stone, 0.92 + 0.1 * ((x // 28 + row) % 2)))
    for x in (46, 78, 110, 142):
        L.fill([[(x, 130), (x + 6, 100), (x + 12, 130)]], STEEL)


def rampart(L, p):
    """A stretch of castle wall: courses of stone, a crenellated top and a dark arrow slit."""
    stone = p["body"]
    L.fill([rect(30, 92, 170, GROUND)], shade(stone, 0.62))  # the mortar behind the stones
    for row, y in enumerate(range(182, 92, -22)):
        offset = 0 if row % 2 == 0 else 16
        for x in range(30 - offset, 170, 32):
            x0, x1 = max(32, x + 2), min(168, x + 30)
            if x1 - x0 > 8:
                L.fill([rect(x0, y + 2, x1, y + 20)], shade(stone, 0.9 + 0.12 * ((x // 32 + row) % 2)))
    for x in (30, 66, 102, 138):
        L.fill([rect(x, 66, x + 32 - 8, 94)], shade(stone, 0.96))
        L.fill([rect(x + 2, 68, x + 32 - 10, 74)], shade(stone, 1.08))
    L.fill([rect(94, 126, 106, 166)], (24, 20, 26))
    L.fill([rect(24, GROUND - 6, 176, GROUND + 4)], shade(stone, 0.55))


def bulwark(L, p):
    outline = [(52, 66), (148, 66), (148, 150), (100, 196), (52, 150)]
    L.fill([outline], p["body"])
    L.fill([moved(outline, scale=0.8, cx=100, cy=128)], p["mid"])
    L.paint(suit_shape(p["suit"], 100, 118, 44), p["light"])
    for x in (68, 132):
        L.fill(ring(x, 190, 16, 7), (70, 46, 26))


def obelisk(L, p):
    L.fill([[(84, GROUND), (116, GROUND), (110, 84), (100, 62), (90, 84)]], p["body"])
    L.fill([[(100, 62), (110, 84), (116, GROUND), (104, GROUND)]], p["shade"])
    eye(L, 100, 122, 30, p["light"], (20, 10, 30))
    L.fill([rect(76, 196, 124, GROUND)], p["shade"])


def castle(L, p, rank_points, variant):
    stone, dark = p["body"], p["shade"]
    L.fill([rect(62, 96, 138, 204)], stone)
    for x in range(62, 138, 13):
        L.fill([rect(x, 86, x + 8, 98)], stone)
    for tx in (34, 146):
        L.fill([rect(tx, 112, tx + 22, 204)], dark)
        if variant % 2:
            L.fill([[(tx - 4, 114), (tx + 11, 80), (tx + 26, 114)]], p["accent"])
        else:
            for x in range(tx - 2, tx + 22, 8):
                L.fill([rect(x, 104, x + 5, 114)], dark)
        L.fill([rect(tx + 8, 130, tx + 14, 142)], (24, 18, 20))
    L.fill([ellipse(100, 176, 18, 20, 40, math.pi, 2 * math.pi) + [(118, 204), (82, 204)]], (28, 20, 18))
    for x in (76, 116):
        L.fill([rect(x, 118, x + 8, 134)], (30, 24, 26))
    L.fill([capsule(100, 86, 100, 44, 2)], WOOD)
    L.fill([[(101, 44), (130, 50), (101, 58)]], p["accent"])
    crown(L, 100, 144, 26, rank_points)


# --- emblems -------------------------------------------------------------------------------------------------

def glyph(L, name, cx, cy, size, color, p):
    """A spell or socket emblem by name, about `size` across."""
    s = size / 60
    if name == "cross":
        L.fill([rect(cx - 9 * s, cy - 28 * s, cx + 9 * s, cy + 28 * s)], color)
        L.fill([rect(cx - 28 * s, cy - 9 * s, cx + 28 * s, cy + 9 * s)], color)
    elif name == "crosses":
        for dx, dy, k in ((-16, 8, 0.6), (16, 8, 0.6), (0, -14, 0.7)):
            glyph(L, "cross", cx + dx * s, cy + dy * s, size * k, color, p)
    elif name == "drops":
        for dx, dy in ((-16, -10), (14, -16), (0, 14)):
            droplet(L, cx + dx * s, cy + dy * s, 24 * s, color)
    elif name == "sun":
        L.fill([star(cx, cy, 30 * s, 17 * s, 12)], color)
        L.fill([ellipse(cx, cy, 15 * s, 15 * s)], (255, 255, 240))
    elif name == "flame":
        flame(L, cx, cy + 6 * s, 50 * s)
    elif name == "bolt":
        bolt(L, cx, cy, 56 * s, color)
    elif name == "skull":
        L.fill([ellipse(cx, cy - 4 * s, 22 * s, 22 * s), ellipse(cx - 8 * s, cy - 2 * s, 6 * s, 7 * s),
                ellipse(cx + 8 * s, cy - 2 * s, 6 * s, 7 * s)], color)
        L.fill([rect(cx - 11 * s, cy + 12 * s, cx + 11 * s, cy + 26 * s)], color)
    elif name == "down":
        for i in range(2):
            y = cy - 14 * s + i * 22 * s
            L.fill([[(cx - 28 * s, y), (cx - 16 * s, y), (cx, y + 16 * s), (cx + 16 * s, y), (cx + 28 * s, y),
                     (cx, y + 28 * s)]], color)
    elif name == "up":
        for i in range(2):
            y = cy + 14 * s - i * 22 * s
            L.fill([[(cx - 28 * s, y), (cx - 16 * s, y), (cx, y - 16 * s), (cx + 16 * s, y), (cx + 28 * s, y),
                     (cx, y - 28 * s)]], color)
    elif name == "fast":
        for i in range(3):
            x = cx - 26 * s + i * 18 * s
            L.fill([[(x, cy - 22 * s), (x + 10 * s, cy - 22 * s), (x + 26 * s, cy), (x + 10 * s, cy + 22 * s),
                     (x, cy + 22 * s), (x + 16 * s, cy)]], color)
    elif name == "shield":
        outline = [(cx - 24 * s, cy - 26 * s), (cx + 24 * s, cy - 26 * s), (cx + 24 * s, cy + 4 * s),
                   (cx, cy + 30 * s), (cx - 24 * s, cy + 4 * s)]
        L.fill([outline, moved(outline, scale=0.62, cx=cx, cy=cy)], color)
        L.fill([moved(outline, scale=0.45, cx=cx, cy=cy)], color)
    elif name == "shatter":
        L.fill([capsule(cx - 24 * s, cy - 24 * s, cx + 24 * s, cy + 24 * s, 6 * s)], color)
        L.fill([capsule(cx + 24 * s, cy - 24 * s, cx - 24 * s, cy + 24 * s, 6 * s)], color)
        for a in range(4):
            ang = math.pi / 4 + a * math.pi / 2
            L.fill([star(cx + 30 * s * math.cos(ang + 0.8), cy + 30 * s * math.sin(ang + 0.8), 6 * s, 2 * s, 4)], color)
    elif name == "swap":
        L.fill([arc_band(cx, cy, 28 * s, 20 * s, math.pi * 1.1, math.pi * 1.9)], color)
        L.fill([[(cx + 30 * s, cy - 24 * s), (cx + 30 * s, cy - 2 * s), (cx + 12 * s, cy - 10 * s)]], color)
        L.fill([arc_band(cx, cy, 28 * s, 20 * s, math.pi * 0.1, math.pi * 0.9)], color)
        L.fill([[(cx - 30 * s, cy + 24 * s), (cx - 30 * s, cy + 2 * s), (cx - 12 * s, cy + 10 * s)]], color)
    elif name == "leaf":
        blade = ellipse(cx, cy, 16 * s, 30 * s, 40, -math.pi / 2, math.pi / 2) + [(cx, cy + 30 * s)]
        L.fill([rotated(blade + mirrored(blade, cx), 0.5, cx, cy)], color)
        L.fill([rotated([capsule(cx, cy - 26 * s, cx, cy + 36 * s, 1.6 * s)][0], 0.5, cx, cy)], p["dark"])
    elif name == "bridge":
        L.fill([arc_band(cx, cy + 16 * s, 34 * s, 24 * s, math.pi, 2 * math.pi)], color)
        L.fill([rect(cx - 36 * s, cy - 22 * s, cx + 36 * s, cy - 14 * s)], color)
        for i in range(5):
            x = cx - 30 * s + i * 15 * s
            L.fill([rect(x - 2 * s, cy - 14 * s, x + 2 * s, cy + 4 * s)], color)
    elif name == "pillar":
        L.fill([rect(cx - 12 * s, cy - 10 * s, cx + 12 * s, cy + 30 * s)], color)
        L.fill([rect(cx - 18 * s, cy + 24 * s, cx + 18 * s, cy + 32 * s)], color)
        flame(L, cx, cy - 18 * s, 30 * s)
    elif name == "wall":
        for row in range(3):
            for col in range(3 - row % 2):
                x = cx - 30 * s + col * 21 * s + (row % 2) * 10 * s
                y = cy + 14 * s - row * 15 * s
                L.fill([rect(x, y, x + 18 * s, y + 12 * s)], color)
    elif name == "ghost":
        L.fill([[(cx, cy - 30 * s), (cx + 18 * s, cy - 18 * s), (cx + 22 * s, cy + 28 * s), (cx + 10 * s, cy + 18 * s),
                 (cx, cy + 30 * s), (cx - 10 * s, cy + 18 * s), (cx - 22 * s, cy + 28 * s), (cx - 18 * s, cy - 18 * s)]],
               color)
        L.fill([ellipse(cx - 7 * s, cy - 10 * s, 4 * s, 5 * s), ellipse(cx + 7 * s, cy - 10 * s, 4 * s, 5 * s)],
               p["dark"])
    elif name == "cards":
        for i, a in enumerate((-0.4, 0.0, 0.4)):
            card = rotated(rect(cx - 13 * s, cy - 20 * s, cx + 13 * s, cy + 18 * s), a, cx, cy + 30 * s)
            L.fill([card], (250, 246, 236))
            L.paint([[rotated(c, a, cx, cy + 30 * s) for c in piece]
                     for piece in suit_shape(("hearts", "spades", "diamonds")[i], cx, cy - 2 * s, 14 * s)],
                    (200, 40, 40) if i != 1 else (30, 30, 40))
    elif name == "scales":
        L.fill([rect(cx - 2.5 * s, cy - 26 * s, cx + 2.5 * s, cy + 26 * s)], color)
        L.fill([rect(cx - 30 * s, cy - 22 * s, cx + 30 * s, cy - 17 * s)], color)
        L.fill([rect(cx - 14 * s, cy + 24 * s, cx + 14 * s, cy + 29 * s)], color)
        for side in (-1, 1):
            x = cx + side * 26 * s
            L.fill([capsule(x, cy - 18 * s, x - 10 * s, cy + 4 * s, 1.2 * s),
                    capsule(x, cy - 18 * s, x + 10 * s, cy + 4 * s, 1.2 * s)], color)
            L.fill([ellipse(x, cy + 4 * s, 13 * s, 7 * s, 24, 0, math.pi)], color)
    elif name == "hexbreak":
        hexagon = ellipse(cx, cy, 28 * s, 28 * s, 6)
        L.fill([hexagon, ellipse(cx, cy, 18 * s, 18 * s, 6)], color)
        L.fill([[(cx + 4 * s, cy - 34 * s), (cx - 8 * s, cy - 4 * s), (cx + 6 * s, cy + 4 * s), (cx - 4 * s, cy + 34 * s),
                 (cx + 2 * s, cy + 34 * s), (cx + 14 * s, cy + 2 * s), (cx + 2 * s, cy - 6 * s), (cx + 10 * s, cy - 34 * s)]],
               p["dark"])
    elif name == "twinhex":
        glyph(L, "hexbreak", cx - 16 * s, cy - 10 * s, size * 0.62, color, p)
        glyph(L, "hexbreak", cx + 16 * s, cy + 12 * s, size * 0.62, color, p)
    elif name == "spiral":
        points_out, points_in = [], []
        for i in range(60):
            t = i / 59 * 3.2 * math.pi
            r = (6 + 8 * t) * s
            points_out.append((cx + (r + 3.5 * s) * math.cos(t), cy + (r + 3.5 * s) * math.sin(t)))
            points_in.append((cx + (r - 3.5 * s) * math.cos(t), cy + (r - 3.5 * s) * math.sin(t)))
        L.fill([points_out + list(reversed(points_in))], color)
    elif name == "meteor":
        L.fill([capsule(cx - 28 * s, cy - 28 * s, cx + 8 * s, cy + 8 * s, 2 * s, 14 * s)], FIRE, 0.8)
        L.fill([ellipse(cx + 10 * s, cy + 10 * s, 16 * s, 16 * s)], color)
        L.fill([ellipse(cx + 6 * s, cy + 6 * s, 5 * s, 5 * s)], p["dark"], 0.6)
    elif name == "sword":
        sword(L, cx - 14 * s, cy + 26 * s, -math.pi / 4, 64 * s, p, blade=color, width=5 * s)
    elif name == "anvil":
        sword(L, cx - 20 * s, cy + 14 * s, -math.pi / 4, 56 * s, p, blade=color, width=4.5 * s)
        for a in range(5):
            ang = -math.pi / 2 + (a - 2) * 0.45
            L.fill([capsule(cx + 14 * s + 12 * s * math.cos(ang), cy - 8 * s + 12 * s * math.sin(ang),
                            cx + 14 * s + 24 * s * math.cos(ang), cy - 8 * s + 24 * s * math.sin(ang), 2 * s)], FIRE_CORE)
    elif name == "droplet":
        droplet(L, cx, cy, 56 * s, color)
        L.fill([ellipse(cx - 6 * s, cy + 4 * s, 4 * s, 7 * s)], (255, 255, 255), 0.7)
    elif name == "wave":
        for i in range(3):
            y = cy - 18 * s + i * 16 * s
            L.fill([arc_band(cx - 16 * s, y, 14 * s, 8 * s, math.pi, 2 * math.pi)
                    + []], color)
            L.fill([arc_band(cx + 12 * s, y, 14 * s, 8 * s, 0, math.pi)], color)
    elif name == "storm":
        for dx, dy, r in ((-14, -8, 14), (4, -14, 17), (20, -4, 12)):
            L.fill([ellipse(cx + dx * s, cy + dy * s, r * s, r * s)], color)
        L.fill([rect(cx - 26 * s, cy - 6 * s, cx + 30 * s, cy + 6 * s)], color)
        for dx in (-16, 0, 16):
            droplet(L, cx + dx * s, cy + 22 * s, 14 * s, (130, 230, 80))
    elif name == "hand":
        L.fill([rect(cx - 14 * s, cy - 4 * s, cx + 14 * s, cy + 28 * s)], color)
        for i in range(4):
            x = cx - 11 * s + i * 7.4 * s
            L.fill([capsule(x, cy - 2 * s, x, cy - (22 + (i % 3 == 0 and -2 or 4)) * s, 3.2 * s)], color)
        L.fill([capsule(cx - 14 * s, cy + 10 * s, cx - 26 * s, cy - 4 * s, 3.6 * s)], color)
        L.fill([star(cx, cy - 40 * s, 9 * s, 3 * s, 4)], (255, 255, 240))
    elif name == "coins":
        for dx, dy in ((-12, 8), (10, 10), (0, -10)):
            L.fill([ellipse(cx + dx * s, cy + dy * s, 14 * s, 14 * s)], GOLD)
            L.fill(ring(cx + dx * s, cy + dy * s, 10 * s, 8 * s), shade(GOLD, 0.7))
    elif name == "lamp":
        L.fill([ellipse(cx, cy + 8 * s, 22 * s, 12 * s)], color)
        L.fill([capsule(cx + 20 * s, cy + 6 * s, cx + 34 * s, cy - 4 * s, 4 * s, 2 * s)], color)
        flame(L, cx + 34 * s, cy - 14 * s, 20 * s)
    elif name == "anvil2":
        L.fill([[(cx - 30 * s, cy - 10 * s), (cx + 30 * s, cy - 10 * s), (cx + 18 * s, cy + 4 * s), (cx + 10 * s, cy + 4 * s),
                 (cx + 14 * s, cy + 24 * s), (cx - 14 * s, cy + 24 * s), (cx - 10 * s, cy + 4 * s), (cx - 22 * s, cy + 4 * s)]],
               color)
        hammer(L, cx + 18 * s, cy - 12 * s, p)
    elif name == "banner":
        banner(L, cx - 14 * s, cy + 44 * s, p)
    elif name == "tree":
        L.fill([rect(cx - 5 * s, cy, cx + 5 * s, cy + 30 * s)], WOOD)
        for dx, dy, r in ((0, -14, 20), (-16, 2, 14), (16, 2, 14)):
            L.fill([ellipse(cx + dx * s, cy + dy * s, r * s, r * s)], color)
    elif name == "counter":
        L.fill([arc_band(cx, cy, 28 * s, 19 * s, -math.pi * 0.9, math.pi * 0.6)], color)
        L.fill([[(cx - 34 * s, cy - 14 * s), (cx - 14 * s, cy - 14 * s), (cx - 24 * s, cy + 6 * s)]], color)
    elif name == "echo":
        for r in (30, 20, 10):
            L.fill(ring(cx, cy, r * s, (r - 5) * s), color)
    else:  # a plain star
        L.fill([star(cx, cy, 30 * s, 12 * s, 5)], color)
