#!/usr/bin/env python3
"""Writes the app's twelve sound cues as short synthesised WAV files.

Every cue is built here from sine partials with soft attack and decay
envelopes, so the project owns them outright. Run it from the repository
root (or pass the output folder); the files it writes are committed under
assets/sounds/ and compiled into the app's resources.

    tools/make_sounds.py [assets/sounds]
"""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
PEAK = 0.6  # of full scale, leaving headroom for mixing


def tone(freq, dur, start=0.0, gain=1.0, attack=0.005, decay=None, harmonics=((1, 1.0),), glide=0.0):
    """One note: (start, samples) with an exponential decay envelope."""
    n = int(dur * RATE)
    decay = decay if decay is not None else dur / 4
    out = []
    phase = [0.0] * len(harmonics)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / decay)
        f = freq * (1.0 + glide * t / dur)
        s = 0.0
        for k, (mult, amp) in enumerate(harmonics):
            phase[k] += 2 * math.pi * f * mult / RATE
            s += amp * math.sin(phase[k])
        out.append(gain * env * s)
    return start, out


def mix(notes, tail=0.03):
    length = max(int(start * RATE) + len(samples) for start, samples in notes) + int(tail * RATE)
    buf = [0.0] * length
    for start, samples in notes:
        offset = int(start * RATE)
        for i, s in enumerate(samples):
            buf[offset + i] += s
    top = max(abs(s) for s in buf) or 1.0
    fade = int(0.004 * RATE)
    for i in range(fade):  # no click at the end
        buf[length - 1 - i] *= i / fade
    return [s / top * PEAK for s in buf]


BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
SOFT = ((1, 1.0), (2, 0.15))


def cue_tap_soft():
    return mix([tone(1400, 0.05, decay=0.012, harmonics=SOFT)])


def cue_toggle():
    return mix([tone(880, 0.06, decay=0.02, harmonics=SOFT), tone(1320, 0.07, 0.045, decay=0.025, harmonics=SOFT)])


def cue_accepted():
    return mix([tone(659.25, 0.25, decay=0.09, harmonics=BELL), tone(987.77, 0.35, 0.09, decay=0.12, harmonics=BELL)])


def cue_signed():
    notes = [(523.25, 0.0), (659.25, 0.08), (783.99, 0.16)]
    return mix([tone(f, 0.4, s, decay=0.14, harmonics=BELL) for f, s in notes])


def cue_welcome():
    notes = [(392.0, 0.0), (523.25, 0.12), (659.25, 0.24), (783.99, 0.36)]
    return mix([tone(f, 0.6, s, decay=0.22, harmonics=BELL, gain=0.8) for f, s in notes])


def cue_callup():
    return mix([tone(587.33, 0.12, decay=0.05, harmonics=SOFT), tone(587.33, 0.12, 0.14, decay=0.05, harmonics=SOFT),
                tone(880.0, 0.3, 0.28, decay=0.1, harmonics=BELL)])


def cue_result():
    return mix([tone(698.46, 0.3, decay=0.1, harmonics=BELL), tone(880.0, 0.4, 0.1, decay=0.14, harmonics=BELL)])


def cue_win():
    notes = [(523.25, 0.0), (659.25, 0.09), (783.99, 0.18), (1046.5, 0.27)]
    chord = [tone(f, 0.9, 0.36, decay=0.35, harmonics=BELL, gain=0.5) for f in (523.25, 659.25, 783.99)]
    return mix([tone(f, 0.3, s, decay=0.1, harmonics=BELL) for f, s in notes] + chord)


def cue_trophy():
    chord = [tone(f, 1.1, 0.0, decay=0.45, harmonics=BELL, gain=0.6) for f in (392.0, 493.88, 587.33, 783.99)]
    return mix(chord + [tone(1567.98, 0.8, 0.05, decay=0.3, harmonics=SOFT, gain=0.3)])


def cue_objective():
    return mix([tone(783.99, 0.2, decay=0.07, harmonics=BELL), tone(1174.66, 0.45, 0.08, decay=0.16, harmonics=BELL)])


def cue_notify():
    return mix([tone(1046.5, 0.25, decay=0.08, harmonics=BELL), tone(783.99, 0.3, 0.11, decay=0.1, harmonics=BELL)])


def cue_whistle():
    return mix([tone(2600, 0.18, decay=0.5, harmonics=SOFT, attack=0.01), tone(2600, 0.35, 0.24, decay=0.6, harmonics=SOFT,
                                                                                 attack=0.01, glide=-0.04)])


CUES = {
    "tap_soft": cue_tap_soft,
    "toggle": cue_toggle,
    "accepted": cue_accepted,
    "signed": cue_signed,
    "welcome": cue_welcome,
    "callup": cue_callup,
    "result": cue_result,
    "win": cue_win,
    "trophy": cue_trophy,
    "objective": cue_objective,
    "notify": cue_notify,
    "whistle": cue_whistle,
}


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/sounds")
    out.mkdir(parents=True, exist_ok=True)
    for name, make in CUES.items():
        write(out / f"{name}.wav", make())
    print(f"wrote {len(CUES)} cues to {out}")


if __name__ == "__main__":
    main()
