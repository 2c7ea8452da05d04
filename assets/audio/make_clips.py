#!/usr/bin/env python3
"""Builds the game's 22 voice clips (res/Z100.wav .. res/Z121.wav).

Each clip is a small recipe: spoken words from espeak-ng, raised with sox
into a little creature's voice, and effects synthesised by sox (chirps,
pips, sparkles; the boing is computed here), placed at given offsets and
mixed.  The mix is
levelled (peak about -3 dBFS, loud effects held back to the speech level),
cut to the clip's exact sample count and faded at both ends.

Every sox call runs with -R, so two runs give identical files.
Usage: make_clips.py OUTDIR
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
PEAK_DB = -3.0      # target peak of every clip
RMS_CAP_DB = -13.5  # no clip may be louder than this on average
EDGE_IN = 0.004     # fade at the clip's start (s)
EDGE_OUT = 0.025    # fade at the clip's end (s)

# Voice presets: espeak-ng voice, espeak pitch, speed (words a minute),
# and the pitch raise given to sox afterwards (cents).
VOICES = {
    "pip":   ("en+f4", 90, 165, 450),   # bright and small
    "tuppa": ("en+f3", 80, 160, 400),   # a little rounder
    "nib":   ("en-us+f5", 95, 175, 500),  # the tiniest
    "low":   ("en+f3", 60, 150, 300),   # the tired voice
}


def word(text, voice, at=0.0, fit=None, gain=0.0, extra=()):
    return {"kind": "word", "text": text, "voice": voice, "at": at,
            "fit": fit, "gain": gain, "extra": list(extra)}


def fx(synth, at=0.0, gain=0.0, extra=()):
    return {"kind": "fx", "synth": list(synth), "at": at, "gain": gain,
            "extra": list(extra)}


def ping(freq, at, dur=0.14, gain=-6.0):
    """One bell-like sparkle: a high sine that dies away quickly."""
    return fx(["synth", f"{dur}", "sine", f"{freq}"], at, gain,
              ["fade", "q", "0.002", f"{dur}", f"{dur - 0.003:.3f}"])


def sparkle(at, notes, step=0.06, gain=-6.0, dur=0.14):
    return [ping(f, at + k * step, dur, gain) for k, f in enumerate(notes)]


def pips(at, freqs, length=0.05, gap=0.035, gain=-4.0, rise=1.12):
    """A giggle: short sine pips, each sliding up a little."""
    out = []
    for k, f in enumerate(freqs):
        out.append(fx(["synth", f"{length}", "sine",
                       f"{f}-{int(f * rise)}"], at + k * (length + gap), gain,
                      ["fade", "h", "0.006", f"{length}", "0.02"]))
    return out


def chirp(at, f0, f1, dur, gain=-6.0, shape="sine"):
    return fx(["synth", f"{dur}", shape, f"{f0}:{f1}"], at, gain,
              ["fade", "h", "0.01", f"{dur}", f"{dur * 0.5:.3f}"])


def boing(at, dur=0.46, base=240, gain=0.0):
    """A spring: a low twang whose pitch wobbles fast and settles.

    sox's bend effect is too coarse for a wobble this quick, so this one is
    computed here, sample by sample (no randomness, so it is reproducible).
    """
    return {"kind": "boing", "at": at, "gain": gain, "dur": dur,
            "base": base}


# Clip index: (length in seconds, segments).  What each one is for:
CLIPS = {
    # a button press: a tiny two-step blip
    0: (0.26, [chirp(0.0, 900, 1800, 0.07, gain=0.0),
               chirp(0.085, 1800, 2400, 0.09, gain=-2.0)]),
    # scoring while the catch gauge runs low: a worried "uh-oh" sinking away
    1: (0.86, [word("uh oh!", "low", 0.0, fit=0.5),
               chirp(0.5, 700, 300, 0.32, gain=-8.0)]),
    # early stamps of a fresh character
    2: (0.53, [word("whee!", "pip", 0.0, fit=0.5)]),
    3: (0.59, [word("ooh!", "tuppa", 0.0, fit=0.38),
               chirp(0.36, 800, 1600, 0.2, gain=-9.0)]),
    4: (0.51, [word("yay!", "nib", 0.0, fit=0.48)]),
    # catch of a known character; early stamps; the ready character waiting
    5: (0.67, [word("hiya!", "tuppa", 0.0, fit=0.62)]),
    6: (0.43, [word("hop!", "pip", 0.0, fit=0.28),
               pips(0.27, [1400], length=0.06, gain=-8.0)[0]]),
    7: (0.48, [boing(0.0, 0.46)]),
    # stamps in the middle of a carry
    8: (0.56, [word("zoom!", "nib", 0.0, fit=0.52)]),
    9: (0.61, [chirp(0.0, 500, 1500, 0.16, gain=-8.0),
               word("swoosh!", "pip", 0.12, fit=0.46)]),
    10: (0.50, [word("pop!", "tuppa", 0.0, fit=0.3),
                fx(["synth", "0.05", "sine", "1200-300"], 0.3, -5.0,
                   ["fade", "h", "0.003", "0.05", "0.03"])]),
    # scoring stamps
    11: (0.86, [word("yippee!", "pip", 0.0, fit=0.6)] +
         sparkle(0.56, [2093, 2637, 3136, 4186], step=0.055)),
    12: (0.86, [word("hooray!", "tuppa", 0.0, fit=0.62)] +
         sparkle(0.6, [3136, 2637, 3520], step=0.07)),
    13: (0.86, [word("ta da!", "nib", 0.0, fit=0.56)] +
         sparkle(0.56, [2637, 3136, 3951, 5274], step=0.05)),
    # the release
    14: (0.68, [word("bye bye!", "pip", 0.0, fit=0.64)]),
    # the seventh stamp of a fresh character: it changes for good
    15: (1.14, [word("oh wow!", "tuppa", 0.0, fit=0.58),
                chirp(0.5, 400, 2000, 0.3, gain=-9.0)] +
         sparkle(0.66, [2093, 2349, 2637, 3136, 3520, 4186, 5274],
                 step=0.055, gain=-7.0)),
    # a fresh character is caught: surprised
    16: (0.46, [word("eep!", "nib", 0.0, fit=0.42)]),
    # the ready character dances
    17: (0.74, [word("la la la!", "pip", 0.0, fit=0.7)]),
    # the ready character giggles while it scores
    18: (0.86, pips(0.02, [1700, 1560, 1640, 1480, 1560, 1400, 1300],
                    length=0.055, gap=0.05, gain=0.0, rise=1.15)),
    # a full heart
    19: (0.86, [word("lovely!", "tuppa", 0.0, fit=0.54)] +
         sparkle(0.5, [2093, 2637, 3136, 4186, 3136], step=0.06, gain=-7.0)),
    # the ready character calls
    20: (0.55, [word("yoo hoo!", "nib", 0.0, fit=0.52)]),
    # the ready character scores
    21: (0.86, [word("tee hee!", "pip", 0.0, fit=0.5)] +
         pips(0.52, [1800, 1650, 1500], length=0.045, gap=0.04,
              gain=-7.0)),
}


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *args], check=True)


def duration(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


def levels(path):
    with wave.open(path) as w:
        n = w.getnframes()
        data = struct.unpack(f"<{n}h", w.readframes(n))
    peak = max(1, max(abs(s) for s in data))
    rms = math.sqrt(sum(s * s for s in data) / max(1, n)) or 1.0
    return (20 * math.log10(peak / 32768.0), 20 * math.log10(rms / 32768.0))


def render_word(seg, tmp, tag):
    voice, epitch, speed, cents = VOICES[seg["voice"]]
    raw = os.path.join(tmp, f"{tag}_raw.wav")
    subprocess.run(["espeak-ng", "-v", voice, "-p", str(epitch),
                    "-s", str(speed), "-w", raw, seg["text"]], check=True)
    cut = os.path.join(tmp, f"{tag}_cut.wav")
    # Drop espeak's leading and trailing silence, then raise the voice.
    sox(raw, cut, "silence", "1", "0.005", "-45d", "reverse",
        "silence", "1", "0.005", "-45d", "reverse",
        "pitch", str(cents), *seg["extra"])
    effects = []
    fit = seg["fit"]
    if fit is not None and duration(cut) > fit:
        effects += ["tempo", "-s", f"{duration(cut) / fit:.4f}"]
    out = os.path.join(tmp, f"{tag}.wav")
    # espeak stops words abruptly: fade the word's own end.
    sox(cut, out, *effects, "gain", "-n", "-3",
        "fade", "t", "0.003", "0", "0.04")
    return out


def render_fx(seg, tmp, tag):
    out = os.path.join(tmp, f"{tag}.wav")
    sox("-n", "-r", str(RATE), "-b", "16", "-c", "1", out, *seg["synth"],
        *seg["extra"], "gain", "-n", "-3")
    return out


def render_boing(seg, tmp, tag):
    dur, base = seg["dur"], seg["base"]
    count = round(dur * RATE)
    phase = 0.0
    pcm = []
    for i in range(count):
        t = i / RATE
        wobble = 0.45 * math.sin(2 * math.pi * 13 * t) * math.exp(-t / 0.14)
        freq = base * (1.0 + 0.35 * t / dur) * (1.0 + wobble)
        phase += 2 * math.pi * freq / RATE
        env = (min(1.0, t / 0.004, (dur - t) / 0.04) *
               math.exp(-t / 0.16))
        wave_ = (math.sin(phase) + 0.35 * math.sin(2 * phase) +
                 0.15 * math.sin(3 * phase))
        pcm.append(int(round(18000 * env * wave_)))
    raw = os.path.join(tmp, f"{tag}_raw.wav")
    with wave.open(raw, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{count}h", *pcm))
    out = os.path.join(tmp, f"{tag}.wav")
    sox(raw, out, "gain", "-n", "-3")
    return out


def build_clip(index, length, segments, outdir, tmp):
    total = round(length * RATE)
    placed = []
    for k, seg in enumerate(segments):
        tag = f"c{index}_{k}"
        render = {"word": render_word, "fx": render_fx,
                  "boing": render_boing}[seg["kind"]]
        src = render(seg, tmp, tag)
        pos = os.path.join(tmp, f"{tag}_at.wav")
        sox(src, pos, "pad", f"{round(seg['at'] * RATE)}s",
            "pad", "0", f"{total}s", "trim", "0", f"{total}s")
        placed.append((pos, seg["gain"]))
    mix = os.path.join(tmp, f"c{index}_mix.wav")
    if len(placed) == 1:
        sox(placed[0][0], mix, "gain", f"{placed[0][1] - 6:.2f}")
    else:
        args = ["-m"]
        for pos, gain in placed:
            args += ["-v", f"{0.5 * 10 ** (gain / 20):.4f}", pos]
        sox(*args, mix)
    peak, rms = levels(mix)
    gain = min(PEAK_DB - peak, RMS_CAP_DB - rms)
    out = os.path.join(outdir, f"Z{100 + index}.wav")
    sox("-D", mix, "-b", "16", out, "gain", f"{gain:.2f}",
        "trim", "0", f"{total}s",
        "fade", "h", f"{EDGE_IN}", "0", f"{EDGE_OUT}")


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for index in sorted(CLIPS):
            length, segments = CLIPS[index]
            build_clip(index, length, segments, outdir, tmp)


if __name__ == "__main__":
    main()
