#!/usr/bin/env python3
"""Writes the app's twelve sound cues as short synthesised WAV files, the
team radio's five cues under radio/, the team car's two ambience loops under
car/ and the briefing bus's ambience loop.

Every cue is built here from sine partials with soft attack and decay
envelopes, and the loops from partials and filtered noise, so the project
owns them outright. Run it from the repository root (or pass the output
folder); the files it writes are committed under assets/sounds/ and compiled
into the app's resources (app/core/audio/qor_sounds.qrc). The convoy chatter
is an MP3, encoded with the lame command (Debian package lame), and the bus
loop an AAC in an M4A, encoded with ffmpeg (Debian package ffmpeg); they are
needed only to run this script. Only the files named after the folder are
written when names are given (e.g. "radio/ptt_keyup.wav bus_ambience.m4a").

    tools/make_sounds.py [assets/sounds [NAME ...]]
"""

import math
import random
import shutil
import struct
import subprocess
import sys
import tempfile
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


# The team car's loops. They play quietly under everything else, so a low
# rate is enough and keeps them small. Each loop is built periodic: partials
# that complete whole cycles, noise filtered around the loop, so the last
# sample runs on into the first without a click.
CAR_RATE = 22050


def looped_noise(n, rng, smooth):
    """White noise through a one-pole low-pass, continuous across the loop end:
    the filter runs over the buffer twice and the second pass is kept, so it
    starts from the state in which it ends."""
    white = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    y = 0.0
    out = [0.0] * n
    for _ in range(2):
        for i in range(n):
            y += smooth * (white[i] - y)
            out[i] = y
    return out


def normalise(buf, peak=PEAK):
    top = max(abs(s) for s in buf) or 1.0
    return [s / top * peak for s in buf]


def car_engine_hum():
    """A diesel at a steady convoy pace: 66 Hz firing with its harmonics, a
    slow swell of load, a half-order rumble and the road's low roar. Two
    seconds; every frequency is a multiple of 0.5 Hz so the loop closes."""
    seconds = 2.0
    n = int(seconds * CAR_RATE)
    rng = random.Random(2207)
    road = looped_noise(n, rng, 0.02)
    partials = ((33.0, 0.25), (66.0, 1.0), (132.0, 0.55), (198.0, 0.3), (264.0, 0.16), (330.0, 0.08))
    buf = []
    for i in range(n):
        t = i / CAR_RATE
        wobble = 0.6 * math.sin(2 * math.pi * 0.5 * t)  # phase swing in radians, whole cycles per loop
        load = 0.85 + 0.1 * math.sin(2 * math.pi * 0.5 * t + 0.8) + 0.05 * math.sin(2 * math.pi * 1.5 * t)
        s = sum(a * math.sin(2 * math.pi * f * t + wobble * f / 66.0) for f, a in partials)
        buf.append(load * s + 2.2 * road[i])
    return normalise(buf, 0.5)


def resonator(x, freqs, bandwidth, rate):
    """A two-pole resonance whose centre follows `freqs` (one per sample)."""
    r = math.exp(-math.pi * bandwidth / rate)
    y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, s in enumerate(x):
        c = 2 * r * math.cos(2 * math.pi * freqs[i] / rate)
        y = (1 - r) * s + c * y1 - r * r * y2
        out[i] = y
        y2, y1 = y1, y
    return out


def one_pole(x, cutoff, rate, high=False):
    k = 1 - math.exp(-2 * math.pi * cutoff / rate)
    y = 0.0
    out = [0.0] * len(x)
    for i, s in enumerate(x):
        y += k * (s - y)
        out[i] = s - y if high else y
    return out


def radio_voice(seconds, rng, pitch):
    """Wordless speech through a handset: a voiced buzz with a drifting
    intonation shaped by two formants that wander at random between
    syllables (so it never forms words), syllable envelopes, then the narrow
    band of a car radio."""
    n = int(seconds * CAR_RATE)
    syllables = []  # (start, length, first formant, second formant, loudness)
    t = rng.uniform(0.0, 0.1)
    while t < seconds - 0.25:
        length = rng.uniform(0.11, 0.26)
        syllables.append((t, length, rng.uniform(350, 800), rng.uniform(900, 2200), rng.uniform(0.55, 1.0)))
        t += length + (rng.uniform(0.2, 0.45) if rng.random() < 0.18 else rng.uniform(0.0, 0.05))
    env = [0.0] * n
    f1 = [500.0] * n
    f2 = [1500.0] * n
    for start, length, a, b, loud in syllables:
        i0, i1 = int(start * CAR_RATE), min(n, int((start + length) * CAR_RATE))
        for i in range(i0, i1):
            u = (i - i0) / max(1, i1 - i0)
            env[i] = max(env[i], loud * math.sin(math.pi * u) ** 0.7)
            f1[i], f2[i] = a, b
    f1 = one_pole(f1, 12, CAR_RATE)  # formants glide rather than jump
    f2 = one_pole(f2, 12, CAR_RATE)
    buzz = []
    phase = 0.0
    for i in range(n):
        tt = i / CAR_RATE
        f0 = pitch * (1 + 0.12 * math.sin(2 * math.pi * 0.7 * tt + pitch) - 0.08 * tt / seconds)
        phase = (phase + f0 / CAR_RATE) % 1.0
        buzz.append((2 * phase - 1) * env[i])
    voice = [u + v * 0.6 for u, v in zip(resonator(buzz, f1, 120, CAR_RATE), resonator(buzz, f2, 180, CAR_RATE))]
    band = one_pole(one_pole(one_pole(voice, 2800, CAR_RATE), 2800, CAR_RATE), 350, CAR_RATE, high=True)
    return normalise(band, 1.0)


def car_convoy_chatter():
    """Sixteen seconds of the race radio murmuring in the convoy: four short
    calls of two voices, each opened and closed by the squelch's hiss, with
    silence between them. The loop point falls in the silence."""
    seconds = 16.0
    n = int(seconds * CAR_RATE)
    rng = random.Random(22106)
    buf = [0.0] * n
    calls = ((0.6, 2.6, 118, 1.0), (4.4, 1.8, 165, 0.7), (8.1, 3.2, 128, 0.9), (12.6, 2.0, 150, 0.6))
    for start, length, pitch, loud in calls:
        voice = radio_voice(length, rng, pitch)
        hiss = one_pole(one_pole([rng.uniform(-1, 1) for _ in voice], 3200, CAR_RATE), 400, CAR_RATE, high=True)
        i0 = int(start * CAR_RATE)
        ramp = int(0.03 * CAR_RATE)
        for i, (v, h) in enumerate(zip(voice, hiss)):
            gate = min(1.0, i / ramp, (len(voice) - 1 - i) / ramp)  # the squelch opens and closes softly
            buf[i0 + i] += gate * (loud * v * 0.8 + 0.12 * h)
    # A little saturation, as a small speaker driven hard.
    return normalise([math.tanh(1.6 * s) for s in normalise(buf, 1.0)], 0.5)


# The team radio's cues: a handset's push-to-talk clicks, the squelch's hiss
# as the channel closes, and a short "roger" beep. They are heard through a
# radio, so each is narrowed to its band and kept short.


def click(rng, length=0.012, gain=1.0, cutoff=2600):
    """A key's mechanical click: a burst of filtered noise over a fast decay."""
    n = int(length * RATE)
    noise = one_pole([rng.uniform(-1, 1) for _ in range(n)], cutoff, RATE)
    return [gain * s * math.exp(-i / (0.0025 * RATE)) for i, s in enumerate(noise)]


def place(buf, start, samples):
    offset = int(start * RATE)
    for i, s in enumerate(samples):
        if offset + i < len(buf):
            buf[offset + i] += s


def radio_band(buf):
    return one_pole(one_pole(buf, 3000, RATE), 300, RATE, high=True)


def finish(buf, peak=PEAK):
    fade = int(0.004 * RATE)
    for i in range(min(fade, len(buf))):  # no click at the end
        buf[len(buf) - 1 - i] *= i / fade
    return normalise(buf, peak)


def radio_ptt_keyup():
    """The key pressed: a click, then the carrier's short talk-permit chirp."""
    rng = random.Random(20104)
    buf = [0.0] * int(0.16 * RATE)
    place(buf, 0.0, click(rng))
    _, chirp = tone(1750, 0.07, decay=0.05, harmonics=SOFT, attack=0.004)
    place(buf, 0.02, [0.5 * s for s in chirp])
    return finish(radio_band(buf))


def radio_ptt_keyup_priority():
    """A priority call: the key's click and a rising double chirp that stands out."""
    rng = random.Random(20105)
    buf = [0.0] * int(0.26 * RATE)
    place(buf, 0.0, click(rng))
    for start, freq in ((0.02, 1500), (0.11, 2100)):
        _, chirp = tone(freq, 0.075, decay=0.06, harmonics=SOFT, attack=0.004)
        place(buf, start, [0.55 * s for s in chirp])
    return finish(radio_band(buf))


def radio_ptt_release():
    """The key let go: a softer, duller click."""
    rng = random.Random(20106)
    buf = [0.0] * int(0.05 * RATE)
    place(buf, 0.0, click(rng, length=0.016, gain=0.8, cutoff=1800))
    return finish(radio_band(buf), PEAK * 0.8)


def radio_squelch_tail():
    """The channel closing: a burst of hiss that dies away in a quarter second."""
    rng = random.Random(20107)
    n = int(0.28 * RATE)
    hiss = one_pole([rng.uniform(-1, 1) for _ in range(n)], 4200, RATE)
    buf = [s * min(1.0, i / (0.004 * RATE)) * math.exp(-i / (0.07 * RATE)) for i, s in enumerate(hiss)]
    return finish(radio_band(buf), PEAK * 0.7)


def radio_qor_roger():
    """The roger beep that closes a message: two short tones, high then low."""
    buf = [0.0] * int(0.22 * RATE)
    for start, freq in ((0.0, 1200), (0.09, 900)):
        _, beep = tone(freq, 0.08, decay=0.2, harmonics=SOFT, attack=0.003)
        place(buf, start, beep)
    return finish(radio_band(buf))


RADIO = {
    "ptt_keyup": radio_ptt_keyup,
    "ptt_keyup_priority": radio_ptt_keyup_priority,
    "ptt_release": radio_ptt_release,
    "squelch_tail": radio_squelch_tail,
    "qor_roger": radio_qor_roger,
}


def bus_ambience():
    """The team bus parked at the start: the idling engine felt through the
    floor, the air conditioning's steady hush and a soft room tone. Eight
    seconds, built periodic as the car's loops are (every partial completes
    whole cycles, the noise is filtered around the loop)."""
    seconds = 8.0
    n = int(seconds * CAR_RATE)
    rng = random.Random(29102)
    air = looped_noise(n, rng, 0.18)
    room = looped_noise(n, rng, 0.01)
    partials = ((27.5, 0.6), (55.0, 1.0), (110.0, 0.35), (165.0, 0.12))
    buf = []
    for i in range(n):
        t = i / CAR_RATE
        swell = 0.9 + 0.1 * math.sin(2 * math.pi * 0.25 * t)  # the idle's slow breath, two cycles a loop
        engine = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials)
        buf.append(0.35 * swell * engine + 1.6 * air[i] + 3.0 * room[i])
    return normalise(buf, 0.45)


def write(path, samples, rate=RATE):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def write_mp3(path, samples, rate):
    lame = shutil.which("lame")
    if not lame:
        sys.exit("make_sounds: the convoy chatter needs the lame encoder (Debian package lame)")
    with tempfile.TemporaryDirectory() as tmp:
        source = Path(tmp) / "source.wav"
        write(source, samples, rate)
        subprocess.run([lame, "--quiet", "-m", "m", "--cbr", "-b", "32", str(source), str(path)], check=True)


def write_m4a(path, samples, rate):
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        sys.exit("make_sounds: the bus ambience needs the ffmpeg encoder (Debian package ffmpeg)")
    with tempfile.TemporaryDirectory() as tmp:
        source = Path(tmp) / "source.wav"
        write(source, samples, rate)
        # Bit-exact and without metadata, so a rerun writes the same file.
        subprocess.run([ffmpeg, "-loglevel", "error", "-y", "-i", str(source), "-map_metadata", "-1",
                        "-fflags", "+bitexact", "-flags:a", "+bitexact", "-c:a", "aac", "-b:a", "64k",
                        "-movflags", "+faststart", str(path)], check=True)


# Every file the script writes, by its path under the output folder.
def outputs():
    files = {f"{name}.wav": (lambda make=make: (write, make(), RATE)) for name, make in CUES.items()}
    files.update({f"radio/{name}.wav": (lambda make=make: (write, make(), RATE)) for name, make in RADIO.items()})
    files["car/engine_hum.wav"] = lambda: (write, car_engine_hum(), CAR_RATE)
    files["car/convoy_chatter.mp3"] = lambda: (write_mp3, car_convoy_chatter(), CAR_RATE)
    files["bus_ambience.m4a"] = lambda: (write_m4a, bus_ambience(), CAR_RATE)
    return files


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/sounds")
    files = outputs()
    wanted = sys.argv[2:] or list(files)
    unknown = [name for name in wanted if name not in files]
    if unknown:
        sys.exit(f"make_sounds: no such sound: {', '.join(unknown)}")
    for name in wanted:
        path = out / name
        path.parent.mkdir(parents=True, exist_ok=True)
        writer, samples, rate = files[name]()
        writer(path, samples, rate)
    print(f"wrote {len(wanted)} sound files to {out}")


if __name__ == "__main__":
    main()
