#!/usr/bin/env python3
"""Draws one picture for every card of the packaged pool (standard library only).

    python3 tools/card_art/make_card_art.py [--sheet build/card_art_contact_sheet.png]

Reads the card files under assets/cards/ and writes each card's picture at the path its "art" record
names; the card files are left as they are. Pictures are 200 x 240 pixels, opaque, PNG (or baseline JPEG
where a card names a ".jpg" path). Each shows:

- the card's type as its figure: a person or creature for a unit (a creature of two by two cells spans
  the whole picture), a crowned figure with a cape for a champion, a castle, a magic circle with an emblem
  for a spell, an item on a shield for equipment, a jewel in a hexagonal setting for a socket card, open
  jaws for a trap, a treasure on a pedestal for a relic, and a picture of its own for each major arcana;
- its suit as the colour of the background and the shape of the light behind the figure;
- its karma as the frame (gold for white, black with violet for black, steel for neutral) and the
  figure's colour (pale for white, dark for black, grey for neutral);
- its rank as pips of its suit beside the figure (the cost, clamped to 1-10), a crown of one, three or five
  points for a jack, queen or king, or stars for a major arcana.

Units of one suit differ by figure (chosen from the name's kind and the id), by what they hold (their
attack kinds and reach), by head gear and by colour. No text is drawn: the views write names and numbers.
Drawing is seeded by the card id, so running the script again gives the same files. The contact sheet
(every card at the hand's 120 x 142 and at the smallest 40 x 55, and on a 60 x 50 board cell) is for
looking at; it is not packaged.
"""

import argparse
import json
import math
import multiprocessing
import pathlib
import random
import sys
import zlib

sys.dont_write_bytecode = True  # the helper modules beside this script leave no caches in the tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import figures as fig  # noqa: E402
from raster import CardCanvas, arc_band, capsule, ellipse, moved, rect, star, suit_shape  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
CARDS_DIR = ROOT / "assets" / "cards"
FOLDERS = ("major_arcana", "minor_arcana", "tokens")
# Pictures for cards whose file names none: the board's starting wall, which the client also builds itself.
DEFAULT_ART = {"token_wall": "assets/card_art/tokens/token_wall.png"}
WIDTH, HEIGHT = 200, 240

SUITS = {
    "diamonds": {"dark": (6, 48, 62), "mid": (0, 150, 172), "light": (140, 232, 244)},
    "clubs": {"dark": (16, 54, 24), "mid": (62, 150, 64), "light": (182, 232, 160)},
    "spades": {"dark": (38, 24, 72), "mid": (118, 92, 196), "light": (210, 194, 250)},
    "hearts": {"dark": (78, 14, 22), "mid": (214, 58, 52), "light": (255, 186, 170)},
    None: {"dark": (40, 40, 44), "mid": (112, 112, 118), "light": (206, 206, 210)},
}
KARMA = {
    "white": {"frame": (232, 186, 64), "frame_light": (255, 238, 170), "frame_dark": (120, 80, 20),
              "body": (236, 230, 214), "shade": (178, 166, 142), "outline": (34, 24, 16), "eye": (255, 214, 80),
              "wing": (250, 246, 232), "skin": (232, 190, 150)},
    "black": {"frame": (30, 18, 40), "frame_light": (164, 104, 232), "frame_dark": (8, 4, 12),
              "body": (32, 26, 42), "shade": (62, 50, 80), "outline": None, "eye": (255, 64, 48),
              "wing": (52, 34, 64), "skin": (150, 130, 140)},
    "neutral": {"frame": (138, 140, 148), "frame_light": (226, 228, 234), "frame_dark": (56, 58, 64),
                "body": (150, 150, 158), "shade": (98, 98, 108), "outline": (22, 22, 26), "eye": (110, 236, 255),
                "wing": (176, 176, 184), "skin": (214, 176, 140)},
}
ACCENTS = [(186, 36, 52), (40, 92, 178), (222, 164, 36), (52, 136, 72), (128, 60, 160), (214, 112, 36),
           (36, 146, 156), (160, 160, 172)]
RANK_POINTS = {"jack": 1, "queen": 3, "king": 5}

# A unit's figure by the kind its name tells; other units take one of the humanoid figures by their id.
BODY_WORDS = [
    ("dragon", "dragon"), ("griffin", "griffin"), ("wolf", "beast"), ("hound", "beast"), ("rat", "beast"),
    ("seraph", "angel"), ("herald of dawn", "angel"), ("imp", "demon"), ("gargoyle", "demon"), ("fiend", "demon"),
    ("demon", "demon"), ("djinn", "spectre"), ("shade", "spectre"), ("phantom", "spectre"), ("wraith", "spectre"),
    ("spirit", "spectre"), ("specter", "spectre"), ("reaver", "spectre"), ("harbinger", "spectre"),
    ("bone", "skeleton"), ("ghoul", "skeleton"), ("zombie", "skeleton"), ("revenant", "skeleton"),
    ("thrall", "skeleton"), ("golem", "brute"), ("troll", "brute"), ("brute", "brute"), ("berserker", "brute"),
    ("effigy", "brute"), ("executioner", "brute"), ("mage", "robed"), ("acolyte", "robed"), ("healer", "robed"),
    ("sister", "robed"), ("oracle", "robed"), ("purifier", "robed"), ("pilgrim", "robed"), ("archivist", "robed"),
    ("scholar", "robed"), ("scribe", "robed"), ("cultist", "robed"), ("warlock", "robed"), ("witch", "robed"),
    ("mindrender", "robed"), ("caller", "robed"), ("keeper", "robed"), ("choir", "robed"), ("medic", "robed"),
]
BODY_VARIANTS = {"knight": 4, "robed": 4, "brute": 4, "spectre": 4, "skeleton": 4, "beast": 3, "demon": 2,
                 "angel": 2, "griffin": 1, "dragon": 1}

# A spell's or socket card's emblem by words of its name, else by its first effect.
EMBLEM_WORDS = [
    ("rain", "drops"), ("purif", "sun"), ("holy light", "sun"), ("mending", "cross"), ("mass heal", "crosses"),
    ("blessing", "shield"), ("intervention", "hand"), ("dark bolt", "bolt"), ("hex", "down"), ("plague", "storm"),
    ("wither", "down"), ("bargain", "droplet"), ("haunted", "ghost"), ("unmaking", "shatter"), ("tide", "wave"),
    ("speed", "fast"), ("totem", "pillar"), ("gambit", "cards"), ("karmic", "scales"), ("twin", "twinhex"),
    ("severance", "hexbreak"), ("meteor", "meteor"), ("overgrowth", "leaf"), ("swap", "swap"), ("bridge", "bridge"),
    ("sharpen", "sword"), ("barricade", "wall"), ("tempered", "anvil"), ("unweave", "spiral"),
    ("ambush", "skull"), ("vengeful", "flame"), ("counter", "counter"), ("leech", "coins"), ("echo", "echo"),
    ("forge", "anvil2"), ("lamp", "lamp"), ("barrier", "shield"), ("aegis", "shield"), ("mercy", "cross"),
    ("soul shield", "shield"), ("banner", "banner"), ("wellspring", "droplet"), ("shrine", "tree"),
]
EMBLEM_EFFECTS = [("heal", "cross"), ("damage", "bolt"), ("destroy", "shatter"), ("shield", "shield"),
                  ("flow", "droplet"), ("buff", "up"), ("debuff", "down"), ("summon", "pillar")]


class Card:
    def __init__(self, data, folder):
        stats = data.get("stats") or {}
        self.id, self.name, self.folder = data["id"], data["name"], folder
        self.type, self.karma, self.cost, self.rarity = data["type"], data["karma"], data["cost"], data["rarity"]
        self.suit = data.get("suit") or stats.get("suit")
        self.rank = stats.get("heroRank")
        self.is_castle = data.get("subtype") == "castle" or bool(stats.get("is_castle"))
        self.is_hero = bool(stats.get("isHeroUnit"))
        self.is_structure = bool(stats.get("is_structure"))
        self.is_arcana = bool(data.get("is_major_arcana"))
        self.size = (stats.get("width") or 1, stats.get("height") or 1)
        self.manifests = list(stats.get("basicAttackManifests") or data.get("basicAttackManifests") or [])
        self.ranged = (stats.get("attackRange") or 1) >= 2
        self.effects = [e.get("effect") or "" for e in data.get("effects", [])]
        art = data.get("art")
        self.art_path = art["imagePath"] if art else DEFAULT_ART.get(self.id)

    @property
    def kind(self):
        if self.is_castle:
            return "castle"
        if self.is_hero:
            return "champion"
        if self.is_arcana:
            return "arcana"
        if self.type == "unit":
            return "structure" if self.is_structure or "ward" in self.id else "unit"
        return self.type


def load_cards():
    cards = []
    for folder in FOLDERS:
        for path in sorted((CARDS_DIR / folder).glob("*.json")):
            cards.append(Card(json.loads(path.read_text()), folder))
    return cards


def palette(card, accent):
    p = dict(SUITS.get(card.suit, SUITS[None]))
    p.update(KARMA.get(card.karma, KARMA["neutral"]))
    p["suit"] = card.suit
    p["accent"] = accent
    if p["outline"] is None:  # dark figures are ringed in their suit's light
        p["outline"] = fig.mix(p["light"], (255, 255, 255), 0.2)
    return p


def stable_hash(text):
    return zlib.crc32(text.encode())


# --- figure choice ---------------------------------------------------------------------------------------

def body_of(card):
    if card.size[0] >= 2 or card.size[1] >= 2:
        return "dragon"
    name = card.name.lower()
    for word, body in BODY_WORDS:
        if word in name:
            return body
    return "knight"


def assign_looks(cards):
    """Picks each unit's figure variant and accent colour: seeded by the id, no two units alike, and a unit
    never looks like the one before it in id order."""
    looks, used, previous = {}, set(), None
    for card in sorted((c for c in cards if c.kind == "unit"), key=lambda c: c.id):
        body = body_of(card)
        count = BODY_VARIANTS[body]
        h = stable_hash(card.id)
        main = card.manifests[0] if card.manifests else None
        for step in range(count * len(ACCENTS)):
            variant = (h + step) % count
            accent = (h // count + step // count * 3) % len(ACCENTS)
            key = (body, variant, main, card.suit, card.karma)
            same_as_previous = previous is not None and previous[:2] == (body, variant)
            if key not in used and not same_as_previous:
                break
        used.add(key)
        looks[card.id] = (body, variant, accent)
        previous = (body, variant)
    return looks


def emblem_of(card):
    name = card.name.lower()
    for word, emblem in EMBLEM_WORDS:
        if word in name:
            return emblem
    first = card.effects[0] if card.effects else ""
    for word, emblem in EMBLEM_EFFECTS:
        if word in first:
            return emblem
    return "star"


# --- layers ----------------------------------------------------------------------------------------------

def background(c, card, p, rng):
    c.gradient(fig.mix(p["dark"], p["mid"], 0.45), fig.shade(p["dark"], 0.75))
    c.glow(100, 122, 110, p["light"], 0.35)
    c.paint(suit_shape(card.suit, 100, 124, 168), p["mid"], 0.55)
    for _ in range(14):
        x, y = rng.uniform(14, WIDTH - 14), rng.uniform(14, HEIGHT - 60)
        c.fill([star(x, y, rng.uniform(2.5, 4.5), 1.0, 4)], p["light"], 0.7)
    if card.kind in ("unit", "champion", "arcana", "structure", "castle", "trap"):
        c.fill([ellipse(100, 214, 96, 18)], fig.shade(p["dark"], 0.55), 0.9)


def rays(c, cx, cy, color, count, alpha):
    for i in range(count):
        a0 = 2 * math.pi * i / count
        a1 = a0 + math.pi / count
        c.fill([[(cx, cy), (cx + 260 * math.cos(a0), cy + 260 * math.sin(a0)),
                 (cx + 260 * math.cos(a1), cy + 260 * math.sin(a1))]], color, alpha)


def outlined(c, p, draw, width=3, color=None):
    layer = CardCanvas(WIDTH, HEIGHT)
    draw(layer)
    c.compose(layer, color or p["outline"], width)


def draw_unit(c, card, p, look):
    body, variant, _ = look
    weapons, ranged = card.manifests, card.ranged

    def draw(L):
        if body == "knight":
            fig.knight(L, p, variant, weapons, ranged, shield=(variant % 2 == 1 and len(weapons) < 2),
                       cape=(variant % 3 == 2))
        elif body == "robed":
            fig.robed(L, p, variant, weapons, ranged)
        elif body == "brute":
            fig.brute(L, p, variant, weapons, ranged)
        elif body == "spectre":
            fig.spectre(L, p, variant, weapons, ranged)
        elif body == "skeleton":
            fig.skeleton(L, p, variant, weapons, ranged)
        elif body == "beast":
            fig.beast(L, p, variant, weapons, ranged)
        elif body == "griffin":
            fig.beast(L, p, 0, weapons, ranged, winged_beast=True)
        elif body == "demon":
            fig.winged(L, p, variant, weapons, ranged, feathered=False)
        elif body == "angel":
            fig.winged(L, p, variant, weapons, ranged, feathered=True)
        else:
            fig.dragon(L, p, weapons)
    outlined(c, p, draw)


def draw_champion(c, card, p):
    points = RANK_POINTS.get(card.rank, 1)
    c.glow(100, 100, 80, fig.GOLD, 0.45)

    def draw(L):
        if "magic" in card.manifests[:1] or "akazuken" in card.id:
            fig.robed(L, p, 1, card.manifests, card.ranged, head_crown=points)
        else:
            fig.knight(L, p, 0, card.manifests, card.ranged, cape=True, head_crown=points)
    outlined(c, p, draw)


def draw_castle(c, card, p):
    outlined(c, p, lambda L: fig.castle(L, p, RANK_POINTS.get(card.rank, 1), stable_hash(card.id)))


def draw_structure(c, card, p):
    name = card.name.lower()

    def draw(L):
        if "totem" in name:
            fig.totem(L, p)
        elif name == "wall":
            fig.rampart(L, p)
        elif "barricade" in name or "wall" in name:
            fig.barricade(L, p)
        elif "bulwark" in name:
            fig.bulwark(L, p)
        else:
            fig.obelisk(L, p)
    outlined(c, p, draw)


def emblem_color(card, p):
    return {"white": (255, 242, 190), "black": (214, 170, 255)}.get(card.karma, p["light"])


def draw_spell(c, card, p, rng):
    rays(c, 100, 124, p["light"], 14, 0.12)
    points = 5 + stable_hash(card.id) % 4
    color = emblem_color(card, p)

    def circle(L):
        L.fill([ellipse(100, 124, 70, 70), ellipse(100, 124, 62, 62)], p["light"])
        L.fill([ellipse(100, 124, 50, 50), ellipse(100, 124, 46, 46)], p["light"], 0.85)
        for i in range(16):
            a = 2 * math.pi * i / 16 + rng.uniform(-0.05, 0.05)
            L.fill([capsule(100 + 53 * math.cos(a), 124 + 53 * math.sin(a), 100 + 59 * math.cos(a),
                            124 + 59 * math.sin(a), 1.6)], p["light"])
        L.fill([star(100, 124, 46, 22, points)], fig.mix(p["accent"], p["dark"], 0.45), 0.9)
    ink = fig.shade(p["dark"], 0.5)  # emblems are inked dark, whatever the karma
    outlined(c, p, circle, 2, ink)
    outlined(c, p, lambda L: fig.glyph(L, emblem_of(card), 100, 124, 62, color, p), 3, ink)


def draw_equipment(c, card, p):
    name = card.name.lower()
    plaque = [(38, 52), (162, 52), (162, 140), (100, 212), (38, 140)]
    c.fill([plaque], p["frame"])
    c.fill([[(x + (100 - x) * 0.08, y + (128 - y) * 0.08) for x, y in plaque]], fig.shade(p["dark"], 0.9))

    def draw(L):
        if "potion" in name:
            L.fill([ellipse(100, 150, 36, 38)], (220, 226, 236), 0.9)
            L.fill([ellipse(100, 150, 36, 38, 48, 0.1, math.pi - 0.1)], (214, 30, 48))
            L.fill([rect(90, 90, 110, 118)], (220, 226, 236))
            L.fill([rect(88, 80, 112, 92)], fig.WOOD)
            L.fill([ellipse(86, 136, 6, 11)], (255, 255, 255), 0.8)
        elif "plate" in name:
            torso = [(62, 84), (138, 84), (132, 150), (116, 186), (84, 186), (68, 150)]
            L.fill([torso], fig.shade(fig.STEEL, 0.85))
            for sx in (60, 140):
                L.fill([ellipse(sx, 92, 20, 15)], fig.STEEL)
            L.fill([rect(96, 86, 104, 184)], fig.shade(fig.STEEL, 0.7))
            L.fill([ellipse(100, 134, 16, 16), ellipse(106, 130, 13, 13)], (240, 240, 255))
        elif "charm" in name:
            for i in range(11):
                a = math.pi * (0.15 + 0.7 * i / 10)
                L.fill([ellipse(100 + 44 * math.cos(a + math.pi), 110 + 44 * math.sin(a + math.pi), 4, 4)], fig.GOLD)
            L.fill([[(100, 112), (126, 146), (100, 184), (74, 146)]], fig.GOLD)
            L.fill([[(100, 120), (118, 146), (100, 174), (82, 146)]], p["mid"])
            L.fill([[(100, 120), (118, 146), (100, 146)]], p["light"], 0.6)
        else:
            blade = {"shadow": (120, 70, 190), "spirit": (170, 240, 255), "sun": (255, 210, 90),
                     "dawn": (255, 190, 170)}
            color = next((v for k, v in blade.items() if k in name), fig.STEEL)
            fig.sword(L, 66, 178, -math.pi / 4, 130, p, blade=color, width=9)
    outlined(c, p, draw)


def draw_socket(c, card, p):
    rays(c, 100, 126, p["light"], 6, 0.1)
    cut = stable_hash(card.id) % 3
    color = emblem_color(card, p)

    def setting(L):
        L.fill([ellipse(100, 126, 66, 66, 6, -math.pi / 2, 1.5 * math.pi)], p["frame"])
        L.fill([ellipse(100, 126, 56, 56, 6, -math.pi / 2, 1.5 * math.pi)], fig.shade(p["dark"], 0.8))
        for i in range(6):
            a = -math.pi / 2 + i * math.pi / 3
            L.fill([ellipse(100 + 61 * math.cos(a), 126 + 61 * math.sin(a), 3.4, 3.4)], p["frame_light"])
        gem = {0: ellipse(100, 126, 44, 44, 6, 0), 1: [(100, 80), (142, 126), (100, 172), (58, 126)],
               2: ellipse(100, 126, 44, 44, 8, math.pi / 8, math.pi / 8 + 2 * math.pi)}[cut]
        L.fill([gem], p["mid"])
        L.fill([moved(gem, dx=-7, dy=-7, scale=0.5, cx=100, cy=126)], p["light"], 0.4)
        for a in (0.3, 2.2, 4.1):
            fig.bolt(L, 100 + 82 * math.cos(a), 126 + 82 * math.sin(a), 16, p["light"])
    ink = fig.shade(p["dark"], 0.5)
    outlined(c, p, setting, 2, ink)
    emblem = emblem_of(card)
    outlined(c, p, lambda L: fig.glyph(L, emblem if emblem != "star" else "bolt", 100, 126, 46, color, p), 3, ink)


def draw_trap(c, card, p):
    name = card.name.lower()
    color = emblem_color(card, p)

    def jaws(L):
        L.fill([capsule(100, 190, 150, 210, 2)], fig.STEEL)
        for start, end, cy in ((0.05, math.pi - 0.05, 156), (math.pi + 0.05, 2 * math.pi - 0.05, 116)):
            L.fill([arc_band(100, cy, 70, 60, start, end, 40)], fig.STEEL)
            for i in range(9):
                a = start + (end - start) * (i + 0.5) / 9
                base = 60
                L.fill([[(100 + base * math.cos(a - 0.08), cy + base * math.sin(a - 0.08)),
                         (100 + (base - 14) * math.cos(a), cy + (base - 14) * math.sin(a)),
                         (100 + base * math.cos(a + 0.08), cy + base * math.sin(a + 0.08))]], fig.shade(fig.STEEL, 1.1))
        if "net" in name:
            for i in range(5):
                L.fill([capsule(62 + i * 19, 96, 70 + i * 15, 172, 1.6)], (214, 190, 140))
                L.fill([capsule(64, 104 + i * 17, 136, 100 + i * 17, 1.6)], (214, 190, 140))
        elif "grave" in name:
            L.fill([ellipse(100, 120, 22, 20, 32, math.pi, 2 * math.pi) + [(122, 170), (78, 170)]], (150, 150, 160))
            L.fill([rect(96, 112, 104, 150), rect(88, 122, 112, 130)], (70, 70, 80))
            fig.glyph(L, "ghost", 140, 104, 24, (230, 230, 255), p)
        else:
            fig.glyph(L, "flame", 100, 134, 50, color, p)
            for i in range(3):
                L.fill([star(72 + i * 28, 176, 6, 2, 4)], fig.FIRE_CORE)
    outlined(c, p, jaws)


def draw_relic(c, card, p):
    rays(c, 100, 104, fig.GOLD, 16, 0.16)
    c.glow(100, 104, 70, fig.GOLD, 0.5)
    name = card.name.lower()

    def draw(L):
        stone = p["frame"]
        L.fill([rect(60, 190, 140, 208)], fig.shade(stone, 0.8))
        L.fill([rect(70, 178, 130, 192)], stone)
        L.fill([rect(84, 150, 116, 180)], fig.shade(stone, 0.9))
        L.fill([rect(74, 142, 126, 152)], stone)
        if "chalice" in name:
            L.fill([ellipse(100, 86, 32, 30, 40, 0, math.pi) + [(132, 76), (68, 76)]], fig.GOLD)
            L.fill([ellipse(100, 78, 32, 7)], (90, 180, 255))
            L.fill([rect(96, 112, 104, 134)], fig.GOLD)
            L.fill([ellipse(100, 138, 20, 6)], fig.GOLD)
        elif "coin" in name:
            L.fill([ellipse(100, 100, 38, 38)], fig.GOLD)
            L.fill([ellipse(100, 100, 30, 30), ellipse(100, 100, 27, 27)], fig.shade(fig.GOLD, 0.7))
            L.fill([star(100, 100, 20, 9, 8)], (255, 240, 170))
        else:
            L.fill([[(56, 96), (100, 108), (144, 96), (144, 134), (100, 140), (56, 134)]], (240, 232, 210))
            L.fill([[(52, 130), (100, 142), (148, 130), (148, 138), (100, 148), (52, 138)]], (110, 50, 40))
            L.fill([rect(98, 104, 102, 142)], (150, 120, 90))
            fig.eye(L, 100, 80, 40, (180, 120, 255), (30, 10, 50))
    outlined(c, p, draw)


def draw_arcana(c, card, p):
    c.glow(100, 110, 100, fig.GOLD, 0.35)

    def draw(L):
        if "fool" in card.id:
            fig.knight(L, p, 3, card.manifests, card.ranged)
            for dx, a in ((-22, -2.3), (0, -1.57), (22, -0.84)):
                L.fill([capsule(100, 66, 100 + dx * 1.4, 46 - abs(dx) * 0.2, 7, 3)], p["accent"])
                L.fill([ellipse(100 + dx * 1.4, 44 - abs(dx) * 0.2, 4, 4)], fig.GOLD)
        elif "hanged" in card.id:
            L.fill([rect(40, 40, 160, 50)], fig.WOOD)
            L.fill([rect(40, 40, 50, 208)], fig.WOOD)
            L.fill([capsule(100, 50, 100, 66, 2)], (200, 180, 140))
            upside = CardCanvas(WIDTH, HEIGHT)
            fig.knight(upside, p, 3, [], False)
            for y in range(HEIGHT):
                for x in range(WIDTH):
                    px = upside.pixels[(274 - y) * WIDTH + x] if 0 <= 274 - y < HEIGHT else None
                    if px and px[3]:
                        L.blend(x, y, px)
            fig.halo(L, 100, 206)
        elif "death" in card.id:
            L.fill([[(100, 56), (126, 70), (140, 206), (60, 206), (74, 70)]], (24, 20, 30))
            L.fill([ellipse(100, 78, 14, 15), ellipse(95, 78, 4, 5), ellipse(105, 78, 4, 5)], fig.BONE)
            L.fill([rect(93, 86, 107, 96)], fig.BONE)
            L.fill([capsule(142, 206, 148, 50, 3)], fig.WOOD)
            L.fill([arc_band(106, 86, 44, 36, math.pi * 1.2, math.pi * 1.75, 24)], fig.STEEL)
            L.fill([ellipse(140, 150, 6, 6)], fig.BONE)
        elif "tower" in card.id:
            L.fill([[(76, 208), (124, 208), (118, 82), (82, 82)]], p["body"])
            for x in range(78, 122, 11):
                L.fill([rect(x, 70, x + 7, 84)], p["body"])
            L.fill([[(100, 70), (92, 84), (104, 98), (96, 112)]], (20, 14, 24))
            for x, y in ((92, 120), (104, 150), (92, 178)):
                L.fill([rect(x, y, x + 7, y + 12)], fig.FIRE_CORE)
            fig.bolt(L, 134, 52, 46)
            for dx, dy in ((62, 72), (142, 94), (54, 112)):
                L.fill([rect(dx, dy, dx + 10, dy + 8)], p["body"])
        else:  # the sun
            L.fill([star(100, 104, 70, 44, 16)], (255, 200, 60))
            L.fill([ellipse(100, 104, 42, 42)], (255, 236, 140))
            L.fill([ellipse(88, 98, 4, 5), ellipse(112, 98, 4, 5)], (150, 90, 20))
            L.fill([arc_band(100, 108, 18, 13, 0.3, math.pi - 0.3)], (150, 90, 20))
    outlined(c, p, draw)


# --- marks and frame -------------------------------------------------------------------------------------

def marks(c, card, p):
    if card.is_arcana:
        for x in (22, 178):
            c.fill([star(x, 92, 11, 4.5, 8)], fig.shade(fig.GOLD, 0.4))
            c.fill([star(x, 92, 9, 3.6, 8)], fig.GOLD)
        return
    if card.rank in RANK_POINTS:
        for x in (24, 176):
            c.fill([rect(x - 13, 80, x + 13, 103)], (20, 16, 10), 0.6)
            layer = CardCanvas(WIDTH, HEIGHT)
            fig.crown(layer, x, 82, 22, RANK_POINTS[card.rank])
            c.compose(layer)
        return
    if card.suit is None or card.rarity == "token":
        return
    n = max(1, min(10, card.cost))
    for i in range(n):
        x = 20 if i % 2 == 0 else 180
        y = 78 + (i // 2) * 15
        c.paint(suit_shape(card.suit, x, y, 14), (16, 10, 14), 0.7)
        c.paint(suit_shape(card.suit, x, y, 11), p["light"])


def frame(c, card, p):
    w, h = WIDTH, HEIGHT

    def band(inset, width, color, alpha=1.0):
        c.fill([rect(inset, inset, w - inset, h - inset), rect(inset + width, inset + width, w - inset - width,
                                                                 h - inset - width)], color, alpha)
    band(0, 2, p["frame_dark"])
    band(2, 4, p["frame"])
    band(6, 1.2, p["frame_light"])
    if card.is_hero or card.is_arcana or card.is_castle:
        band(9, 1.5, fig.GOLD)
    for x, y in ((4, 4), (w - 4, 4), (4, h - 4), (w - 4, h - 4)):
        if card.karma == "white":
            c.fill([[(x, y - 7), (x + 7, y), (x, y + 7), (x - 7, y)]], p["frame_light"])
        elif card.karma == "black":
            c.fill([star(x, y, 9, 2.5, 4, math.pi / 4)], p["frame_light"])
        else:
            c.fill([ellipse(x, y, 4.5, 4.5)], p["frame_light"])


def draw_card(card, looks):
    rng = random.Random(card.id)
    accent = ACCENTS[looks[card.id][2]] if card.id in looks else ACCENTS[stable_hash(card.id) % len(ACCENTS)]
    p = palette(card, accent)
    c = CardCanvas(WIDTH, HEIGHT, (0, 0, 0, 255))
    background(c, card, p, rng)
    kind = card.kind
    if kind == "unit":
        draw_unit(c, card, p, looks[card.id])
    elif kind == "champion":
        draw_champion(c, card, p)
    elif kind == "castle":
        draw_castle(c, card, p)
    elif kind == "structure":
        draw_structure(c, card, p)
    elif kind == "arcana":
        draw_arcana(c, card, p)
    elif kind == "spell":
        draw_spell(c, card, p, rng)
    elif kind == "equipment":
        draw_equipment(c, card, p)
    elif kind == "lumenar_socket":
        draw_socket(c, card, p)
    elif kind == "trap":
        draw_trap(c, card, p)
    else:
        draw_relic(c, card, p)
    marks(c, card, p)
    frame(c, card, p)
    return c


def contact_sheet(pictures, path):
    """Every picture as the views show it: at the hand's 120 x 142, at 40 x 55 and on a 60 x 50 cell."""
    columns = 12
    sizes = [(120, 142, 6), (40, 55, 4), (60, 50, 4)]
    blocks = []
    for w, h, gap in sizes:
        rows = math.ceil(len(pictures) / columns)
        blocks.append((w, h, gap, rows))
    width = max(columns * (w + gap) + gap for w, h, gap, _ in blocks)
    height = sum(rows * (h + gap) + gap + 12 for w, h, gap, rows in blocks)
    sheet = CardCanvas(width, height, (66, 66, 66, 255))
    top = 0
    for w, h, gap, rows in blocks:
        for i, picture in enumerate(pictures):
            x = gap + (i % columns) * (w + gap)
            y = top + gap + (i // columns) * (h + gap)
            sheet.paste(picture.resampled(w, h), x, y)
        top += rows * (h + gap) + gap + 12
    sheet.save_png(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", default=str(ROOT / "build" / "card_art_contact_sheet.png"),
                        help="where to write the contact sheet (not packaged)")
    parser.add_argument("--only", help="draw only the cards whose id contains this text (no sheet)")
    args = parser.parse_args()
    cards = load_cards()
    looks = assign_looks(cards)
    chosen = [c for c in cards if c.art_path and not (args.only and args.only not in c.id)]
    with multiprocessing.Pool(min(4, multiprocessing.cpu_count())) as pool:
        drawn = pool.starmap(draw_card, [(card, looks) for card in chosen])
    pictures, total = [], 0
    for card, picture in zip(chosen, drawn):
        target = ROOT / card.art_path
        if target.suffix.lower() in (".jpg", ".jpeg"):
            picture.save_jpeg(target)
        else:
            picture.save_png(target)
        total += target.stat().st_size
        pictures.append(picture)
    print(f"{len(pictures)} card pictures, {total} bytes")
    if not args.only:
        contact_sheet(pictures, pathlib.Path(args.sheet))
        print("contact sheet written to", args.sheet)


if __name__ == "__main__":
    main()
