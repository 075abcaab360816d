"""The alert clip: one sonar ping with two fading echoes, as a canonical 16-bit PCM WAVE file."""

import math
import struct

RATE = 11025
SAMPLES = 32770  # 65 540 data bytes, about 2.97 s
PEAK = 0.6  # of full scale, so the echoes and rounding never come near clipping


def _tone(t, start, frequency, gain, attack, hold, decay):
    """A sine burst at start: raised-cosine attack, a hold, then an exponential fade."""
    local = t - start
    if local < 0:
        return 0.0
    if local < attack:
        envelope = 0.5 - 0.5 * math.cos(math.pi * local / attack)
    elif local < attack + hold:
        envelope = 1.0
    else:
        envelope = math.exp(-(local - attack - hold) / decay)
    return gain * envelope * math.sin(2 * math.pi * frequency * local)


def _fade_out(t, begin, end):
    """1 before begin, 0 from end on, a raised-cosine slope between, so the clip ends in silence."""
    if t <= begin:
        return 1.0
    if t >= end:
        return 0.0
    return 0.5 + 0.5 * math.cos(math.pi * (t - begin) / (end - begin))


def samples():
    out = []
    for n in range(SAMPLES):
        t = n / RATE
        value = (
            _tone(t, 0.0, 1380.0, 1.0, 0.015, 0.09, 0.06)
            + _tone(t, 0.55, 1372.0, 0.32, 0.03, 0.06, 0.09)
            + _tone(t, 1.10, 1366.0, 0.12, 0.04, 0.04, 0.12)
        )
        value *= _fade_out(t, 1.6, 2.2)
        out.append(int(round(value * PEAK * 32767)))
    return out


def wav_bytes():
    data = struct.pack("<%dh" % SAMPLES, *samples())
    header = struct.pack(
        "<4sI4s4sIHHIIHH4sI",
        b"RIFF",
        36 + len(data),
        b"WAVE",
        b"fmt ",
        16,
        1,  # PCM
        1,  # mono
        RATE,
        RATE * 2,  # byte rate
        2,  # block align
        16,  # bits per sample
        b"data",
        len(data),
    )
    return header + data
