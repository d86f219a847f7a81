#!/usr/bin/env python3
"""Synthesises the client's music loops as mono 16-bit WAV files at 11025 Hz.

Usage: python3 tools/music_synth.py [output folder]   (default: assets/audio/music beside this tool)

Each loop is eight bars of a minor chord progression: a plucked bass, a soft pad, a short arpeggio and a
kick-and-hat pattern. The noise of the hats is seeded by the loop's name, so the same bytes come out on
every run. Only the standard library is used. The generated files are committed; the client never runs
this tool. The loops are short and at a low sample rate to keep the package small.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 11025
PEAK = 0.7


def note_hz(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


# Semitone offsets from A4 of the roots used below.
A2, C3, D3, E3, F3, G3 = -24, -21, -19, -17, -16, -14
MINOR, MAJOR = (0, 3, 7), (0, 4, 7)

# Each loop: tempo, eight (root, chord shape) bars, the arpeggio's step pattern, the drum pattern over
# sixteen steps ("k" kick, "h" hat, "." rest).
LOOPS = {
    "battle_1": (136, [(A2, MINOR), (A2, MINOR), (F3 - 12, MAJOR), (G3 - 12, MAJOR),
                       (A2, MINOR), (A2, MINOR), (E3 - 12, MAJOR), (E3 - 12, MAJOR)],
                 [0, 1, 2, 1], "k.h.k.h.k.h.khh."),
    "battle_2": (128, [(D3 - 12, MINOR), (D3 - 12, MINOR), (A2, MINOR), (A2, MINOR),
                       (F3 - 12, MAJOR), (C3 - 12, MAJOR), (G3 - 12, MAJOR), (A2, MINOR)],
                 [0, 2, 1, 2], "k..hk..hk..hk.hh"),
    "battle_3": (144, [(E3 - 12, MINOR), (C3 - 12, MAJOR), (D3 - 12, MAJOR), (E3 - 12, MINOR),
                       (E3 - 12, MINOR), (C3 - 12, MAJOR), (D3 - 12, MAJOR), (E3 - 12, MINOR)],
                 [0, 1, 2, 3], "k.hhk.h.k.hhk.hk"),
}


def add(buffer, start, samples):
    for i, value in enumerate(samples):
        if 0 <= start + i < len(buffer):
            buffer[start + i] += value


def pluck(hz, seconds, volume, decay=6.0):
    n = int(seconds * RATE)
    return [volume * math.exp(-decay * i / RATE) *
            (math.sin(2 * math.pi * hz * i / RATE) + 0.3 * math.sin(4 * math.pi * hz * i / RATE))
            for i in range(n)]


def pad(hzs, seconds, volume):
    n = int(seconds * RATE)
    attack = int(0.15 * RATE)
    out = []
    for i in range(n):
        env = min(1.0, i / attack, (n - i) / attack)
        out.append(volume * env * sum(math.sin(2 * math.pi * hz * i / RATE) for hz in hzs) / len(hzs))
    return out


def kick(volume):
    n = int(0.18 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        hz = 40 + 90 * math.exp(-30 * i / RATE)
        phase += hz / RATE
        out.append(volume * math.exp(-14 * i / RATE) * math.sin(2 * math.pi * phase))
    return out


def hat(rng, volume):
    n = int(0.05 * RATE)
    out, previous = [], 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        out.append(volume * math.exp(-60 * i / RATE) * (x - previous))  # a crude high-pass
        previous = x
    return out


def render(name, tempo, bars, arpeggio, drums):
    rng = random.Random(name)
    beat = 60.0 / tempo
    step = beat / 4
    total = int(len(bars) * 4 * beat * RATE)
    buffer = [0.0] * total
    for bar, (root, shape) in enumerate(bars):
        start = bar * 4 * beat
        chord = [note_hz(root + 12 + interval) for interval in shape]
        add(buffer, int(start * RATE), pad(chord, 4 * beat, 0.18))
        for b in range(4):
            add(buffer, int((start + b * beat) * RATE), pluck(note_hz(root), beat * 0.9, 0.35, decay=5.0))
        for s in range(16):
            t = int((start + s * step) * RATE)
            index = arpeggio[s % len(arpeggio)]
            octave, degree = divmod(index, len(shape))
            hz = note_hz(root + 24 + 12 * octave + shape[degree])
            add(buffer, t, pluck(hz, step * 1.5, 0.12, decay=14.0))
            if drums[s] == "k":
                add(buffer, t, kick(0.6))
            elif drums[s] == "h":
                add(buffer, t, hat(rng, 0.15))
    # A short fade at both ends so that the loop point does not click.
    edge = int(0.01 * RATE)
    for i in range(edge):
        buffer[i] *= i / edge
        buffer[-1 - i] *= i / edge
    peak = max(abs(v) for v in buffer) or 1.0
    return [v * PEAK / peak for v in buffer]


def write_wav(path, values):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in values))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio", "music")
    os.makedirs(folder, exist_ok=True)
    total = 0
    for name, (tempo, bars, arpeggio, drums) in sorted(LOOPS.items()):
        path = os.path.join(folder, name + ".wav")
        write_wav(path, render(name, tempo, bars, arpeggio, drums))
        total += os.path.getsize(path)
    print(f"wrote {len(LOOPS)} loops, {total // 1024} KB, to {os.path.normpath(folder)}")


if __name__ == "__main__":
    main()
