#!/usr/bin/env python3
"""Writes the packaged avatar content: the configuration, the item manifests and placeholder pictures.

Run from the repository root: python3 tools/make_avatar_assets.py
The pictures are flat shapes on a transparent background, to be replaced by drawn art later.
"""
import json
import struct
import zlib
from pathlib import Path

ROOT = Path("assets/avatar")
WIDTH, HEIGHT = 512, 1024
SLOTS = ["background", "tail", "wings", "back", "bottom", "shoes", "top", "gloves", "face", "eyes",
         "mouth", "hair", "hat", "foreground", "accessory1", "accessory2", "accessory3"]
ANCHORS = {  # slot -> (x, y) of the picture's top-left corner on the canvas
    "background": (0, 0), "tail": (300, 560), "wings": (96, 260), "back": (156, 300), "bottom": (176, 560),
    "shoes": (176, 930), "top": (156, 300), "gloves": (136, 520), "face": (196, 120), "eyes": (216, 180),
    "mouth": (226, 236), "hair": (176, 70), "hat": (176, 30), "foreground": (0, 0), "accessory1": (206, 280),
    "accessory2": (136, 520), "accessory3": (316, 520),
}
ITEMS = {  # manifest -> [(id, name, slot, size, colour)]
    "hair": [("hair_short_black", "Short Black Hair", "hair", (160, 110), (30, 30, 36)),
             ("hair_long_auburn", "Long Auburn Hair", "hair", (160, 260), (140, 60, 30))],
    "top": [("top_tunic_blue", "Blue Tunic", "top", (200, 270), (50, 80, 160)),
            ("top_vest_green", "Green Vest", "top", (200, 240), (40, 120, 60))],
    "bottom": [("bottom_trousers_brown", "Brown Trousers", "bottom", (160, 380), (100, 70, 40)),
               ("bottom_skirt_purple", "Purple Skirt", "bottom", (160, 200), (110, 50, 130))],
    "shoes": [("shoes_boots_black", "Black Boots", "shoes", (160, 80), (20, 20, 20)),
              ("shoes_sandals_tan", "Tan Sandals", "shoes", (160, 60), (190, 150, 100))],
    "eyes": [("eyes_round_brown", "Round Brown Eyes", "eyes", (80, 30), (90, 60, 30)),
             ("eyes_narrow_green", "Narrow Green Eyes", "eyes", (80, 20), (40, 140, 80))],
    "mouth": [("mouth_smile", "Smile", "mouth", (60, 20), (170, 60, 70)),
              ("mouth_neutral", "Neutral", "mouth", (60, 10), (140, 70, 70))],
    "background": [("background_night", "Night Sky", "background", (WIDTH, HEIGHT), (18, 20, 48)),
                   ("background_forest", "Forest", "background", (WIDTH, HEIGHT), (24, 60, 36))],
}


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


def ellipse_pixel(width, height, colour):
    cx, cy = width / 2, height / 2

    def pixel(x, y):
        inside = ((x + 0.5 - cx) / cx) ** 2 + ((y + 0.5 - cy) / cy) ** 2 <= 1
        return (*colour, 255) if inside else (0, 0, 0, 0)
    return pixel


def body_pixel(skin):
    def pixel(x, y):
        head = (x - 256) ** 2 / 70 ** 2 + (y - 170) ** 2 / 90 ** 2 <= 1
        torso = 176 <= x < 336 and 270 <= y < 600
        arms = (136 <= x < 176 or 336 <= x < 376) and 290 <= y < 560
        legs = (186 <= x < 246 or 266 <= x < 326) and 600 <= y < 960
        return (*skin, 255) if head or torso or arms or legs else (0, 0, 0, 0)
    return pixel


def main():
    bodies = []
    for body, skin in (("male", (214, 170, 140)), ("female", (230, 190, 160))):
        asset = f"assets/avatar/body/{body}.png"
        png(Path(asset), WIDTH, HEIGHT, body_pixel(skin))
        anchors = {slot: {"slot": slot, "x": x, "y": y} for slot, (x, y) in ANCHORS.items()}
        bodies.append({"body_type": body, "asset_path": asset, "anchors": anchors})
    config = {"canvas_width": WIDTH, "canvas_height": HEIGHT, "body_types": bodies,
              "default_slot_z_order": {slot: index * 10 for index, slot in enumerate(SLOTS)},
              "portrait_crop_fraction": 0.4}
    (ROOT / "avatar_config.json").write_text(json.dumps(config, indent=2) + "\n")

    for manifest, items in ITEMS.items():
        entries = []
        for item_id, name, slot, (w, h), colour in items:
            asset = f"assets/avatar/items/{slot}/{item_id}.png"
            if slot == "background":
                png(Path(asset), w, h, lambda x, y, c=colour: (*c, 255))
            else:
                png(Path(asset), w, h, ellipse_pixel(w, h, colour))
            entries.append({"id": item_id, "name": name, "slot": slot, "asset_path": asset,
                            "thumbnail_path": asset, "tags": ["starter"]})
        (ROOT / f"{manifest}_manifest.json").write_text(json.dumps(entries, indent=2) + "\n")


if __name__ == "__main__":
    main()
