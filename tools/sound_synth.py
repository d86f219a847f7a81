#!/usr/bin/env python3
"""Synthesises the client's short sound effects as mono 16-bit WAV files at 22050 Hz.

Usage: python3 tools/sound_synth.py [output folder]   (default: assets/audio/sfx beside this tool)

Every sound is built from a few oscillators and filtered noise bursts with simple envelopes. The noise
generator is seeded by the sound's name, so running the tool again writes the same bytes. Only the standard library
is used. The generated files are committed; the client never runs this tool.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.8  # normalised peak, leaving headroom for the mixer


def samples(seconds):
    return max(1, int(round(seconds * RATE)))


def envelope(n, attack=0.005, release=None, shape=1.0):
    """Linear attack, then a decay to silence over the rest (curved by `shape`)."""
    a = max(1, samples(attack))
    r = n - a if release is None else min(n - a, samples(release))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i >= n - r:
            t = (n - i) / max(1, r)
            out.append(t ** shape)
        else:
            out.append(1.0)
    return out


def oscillator(kind, phase):
    phase %= 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * phase)
    if kind == "triangle":
        return 4 * abs(phase - 0.5) - 1
    if kind == "square":
        return 1.0 if phase < 0.5 else -1.0
    if kind == "saw":
        return 2 * phase - 1
    raise ValueError(kind)


def tone(seconds, start_hz, end_hz=None, kind="sine", volume=1.0, attack=0.005, shape=1.0,
         vibrato_hz=0.0, vibrato_depth=0.0):
    """A tone gliding exponentially from start_hz to end_hz."""
    n = samples(seconds)
    end_hz = start_hz if end_hz is None else end_hz
    env = envelope(n, attack, shape=shape)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        hz = start_hz * (end_hz / start_hz) ** t
        if vibrato_hz:
            hz *= 1 + vibrato_depth * math.sin(2 * math.pi * vibrato_hz * i / RATE)
        phase += hz / RATE
        out.append(volume * env[i] * oscillator(kind, phase))
    return out


def noise(seconds, rng, volume=1.0, attack=0.002, shape=1.0, low_start=0.5, low_end=None, high=0.0,
          crackle=0.0):
    """White noise through a one-pole low-pass (coefficient sweeping from low_start to low_end) and an
    optional one-pole high-pass; `crackle` adds sparse sharp pops."""
    n = samples(seconds)
    low_end = low_start if low_end is None else low_end
    env = envelope(n, attack, shape=shape)
    out, lp, hp_prev_in, hp = [], 0.0, 0.0, 0.0
    for i in range(n):
        coefficient = low_start + (low_end - low_start) * i / n
        x = rng.uniform(-1, 1)
        if crackle and rng.random() < crackle:
            x *= 6
        lp += coefficient * (x - lp)
        y = lp
        if high:
            hp = high * (hp + y - hp_prev_in)
            hp_prev_in = y
            y = hp
        out.append(volume * env[i] * y)
    return out


def mix(length_seconds, *parts):
    """Mixes (offset seconds, samples) pairs into one buffer."""
    out = [0.0] * samples(length_seconds)
    for offset, part in parts:
        start = samples(offset) if offset else 0
        for i, value in enumerate(part):
            if start + i < len(out):
                out[start + i] += value
    return out


def chord(seconds, notes_hz, kind="sine", volume=0.5, attack=0.01, shape=1.5, stagger=0.0):
    return mix(seconds + stagger * len(notes_hz),
               *[(k * stagger, tone(seconds, hz, kind=kind, volume=volume, attack=attack, shape=shape))
                 for k, hz in enumerate(notes_hz)])


def arpeggio(note_seconds, notes_hz, kind="triangle", volume=0.6, ring=2.0):
    total = note_seconds * (len(notes_hz) - 1) + note_seconds * ring
    return mix(total, *[(k * note_seconds, tone(note_seconds * ring, hz, kind=kind, volume=volume, shape=2.0))
                        for k, hz in enumerate(notes_hz)])


# Each recipe takes a seeded generator and returns the samples of one sound.
RECIPES = {
    # Spells
    "dark_cast": lambda r: mix(0.35, (0, tone(0.35, 110, 80, "saw", 0.4, attack=0.12)),
                               (0, tone(0.35, 113, 82, "saw", 0.4, attack=0.12)),
                               (0, noise(0.35, r, 0.3, attack=0.15, low_start=0.05))),
    "dark_projectile": lambda r: noise(0.3, r, 1.0, attack=0.08, low_start=0.05, low_end=0.2),
    "dark_impact": lambda r: mix(0.4, (0, tone(0.4, 90, 40, "sine", 1.0, shape=2.0)),
                                 (0, noise(0.3, r, 0.8, low_start=0.15, shape=3.0))),
    "holy_beam": lambda r: chord(0.5, [523.3, 659.3, 784.0, 1046.5], "sine", 0.3, attack=0.1, shape=1.0),
    "heal_sparkle": lambda r: arpeggio(0.07, [784.0, 987.8, 1174.7, 1568.0], "sine", 0.5, ring=3.0),
    "shadow_charge": lambda r: mix(0.5, (0, tone(0.5, 60, 140, "saw", 0.5, attack=0.4, shape=0.5)),
                                   (0, noise(0.5, r, 0.3, attack=0.4, low_start=0.03, low_end=0.15, shape=0.5))),
    "shadow_explosion": lambda r: mix(0.6, (0, tone(0.6, 70, 30, "sine", 1.0, shape=2.0)),
                                      (0, noise(0.6, r, 1.0, low_start=0.3, low_end=0.05, shape=2.0))),
    "summon_holy": lambda r: chord(0.55, [392.0, 493.9, 587.3, 784.0], "triangle", 0.3, attack=0.08, stagger=0.04),
    "summon_dark": lambda r: mix(0.6, (0, chord(0.6, [98.0, 116.5, 146.8], "saw", 0.25, attack=0.15)),
                                 (0, noise(0.6, r, 0.3, attack=0.2, low_start=0.04))),
    "summon_arcane": lambda r: tone(0.5, 330, 660, "triangle", 0.8, attack=0.05, vibrato_hz=9, vibrato_depth=0.04),
    "ice_cast": lambda r: chord(0.3, [1318.5, 1760.0, 2093.0], "sine", 0.3, attack=0.05, stagger=0.03),
    "ice_shatter": lambda r: mix(0.4, (0, noise(0.12, r, 0.9, high=0.6, shape=3.0)),
                                 (0.05, noise(0.2, r, 0.6, high=0.7, crackle=0.02, shape=2.0)),
                                 (0, chord(0.35, [2637.0, 3136.0], "sine", 0.15))),
    "ice_freeze": lambda r: mix(0.45, (0, tone(0.45, 1760, 880, "sine", 0.4, attack=0.02, shape=1.5)),
                                (0, noise(0.45, r, 0.4, high=0.8, attack=0.1))),
    "lightning_crack": lambda r: mix(0.4, (0, noise(0.08, r, 1.0, low_start=0.9, shape=2.0)),
                                     (0.04, noise(0.36, r, 0.7, low_start=0.2, low_end=0.04, crackle=0.01, shape=2.0))),
    "shield_up": lambda r: mix(0.4, (0, tone(0.4, 440, 880, "triangle", 0.5, attack=0.03, shape=2.0)),
                               (0, tone(0.4, 1320, None, "sine", 0.2, shape=3.0))),
    "level_up": lambda r: arpeggio(0.08, [523.3, 659.3, 784.0, 1046.5], "square", 0.25, ring=2.0),
    # Combat
    "slash_swing": lambda r: noise(0.2, r, 1.0, attack=0.05, low_start=0.2, low_end=0.8, high=0.5, shape=1.5),
    "stab_thrust": lambda r: mix(0.15, (0, noise(0.1, r, 0.8, attack=0.02, low_start=0.5, high=0.4)),
                                 (0.06, tone(0.08, 300, 150, "square", 0.3, shape=3.0))),
    "crush_hit": lambda r: mix(0.3, (0, tone(0.3, 80, 45, "sine", 1.0, shape=2.5)),
                               (0, noise(0.15, r, 0.7, low_start=0.1, shape=3.0))),
    "fire_burst": lambda r: noise(0.4, r, 1.0, attack=0.02, low_start=0.3, low_end=0.08, crackle=0.03, shape=1.5),
    "ice_crack": lambda r: mix(0.25, (0, noise(0.05, r, 1.0, high=0.5, shape=2.0)),
                               (0.02, noise(0.2, r, 0.5, high=0.8, crackle=0.02, shape=2.0))),
    "arrow_whoosh": lambda r: noise(0.28, r, 1.0, attack=0.12, low_start=0.08, low_end=0.4, high=0.6, shape=2.0),
    "arrow_hit": lambda r: mix(0.12, (0, tone(0.12, 220, 120, "triangle", 0.8, shape=3.0)),
                               (0, noise(0.04, r, 0.6, low_start=0.6, shape=2.0))),
    "unit_death": lambda r: mix(0.5, (0, tone(0.5, 392, 98, "triangle", 0.6, shape=1.5)),
                                (0, noise(0.5, r, 0.3, low_start=0.1, low_end=0.02, shape=1.5))),
    "equip_clank": lambda r: mix(0.2, (0, tone(0.2, 1200, None, "square", 0.15, shape=4.0)),
                                 (0, tone(0.2, 1870, None, "sine", 0.2, shape=4.0)),
                                 (0, noise(0.03, r, 0.6, low_start=0.7))),
    "coin": lambda r: mix(0.25, (0, tone(0.08, 1975.5, None, "square", 0.2, shape=2.0)),
                          (0.07, tone(0.18, 2637.0, None, "square", 0.2, shape=2.0))),
    # Interface and match moments
    "default": lambda r: tone(0.08, 880, None, "sine", 0.6, shape=2.0),
    "ui_confirm": lambda r: mix(0.15, (0, tone(0.06, 660, None, "triangle", 0.6)),
                                (0.06, tone(0.09, 990, None, "triangle", 0.6, shape=2.0))),
    "card_play": lambda r: noise(0.18, r, 0.8, attack=0.04, low_start=0.1, low_end=0.35, shape=1.5),
    "turn_start": lambda r: chord(0.45, [523.3, 1046.5, 1568.0], "sine", 0.35, attack=0.005, shape=2.0),
    "phase_change": lambda r: tone(0.2, 587.3, 659.3, "triangle", 0.6, attack=0.01, shape=2.0),
    "game_victory": lambda r: arpeggio(0.11, [523.3, 659.3, 784.0, 1046.5], "triangle", 0.5, ring=3.0),
    "game_defeat": lambda r: arpeggio(0.14, [440.0, 349.2, 293.7, 220.0], "triangle", 0.5, ring=2.5),
}


def normalise(values):
    peak = max((abs(v) for v in values), default=0.0)
    if peak == 0:
        return values
    gain = PEAK / peak
    return [v * gain for v in values]


def write_wav(path, values):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in values))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio", "sfx")
    os.makedirs(folder, exist_ok=True)
    total = 0
    for name, recipe in sorted(RECIPES.items()):
        rng = random.Random(name)  # seeded by name: adding a sound leaves the others unchanged
        path = os.path.join(folder, name + ".wav")
        write_wav(path, normalise(recipe(rng)))
        total += os.path.getsize(path)
    print(f"wrote {len(RECIPES)} sounds, {total // 1024} KB, to {os.path.normpath(folder)}")


if __name__ == "__main__":
    main()
