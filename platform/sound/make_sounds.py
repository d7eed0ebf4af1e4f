#!/usr/bin/env python3
"""Writes the two short sounds of a box read: accepted.wav (two short rising notes) and
rejected.wav (a low, longer double buzz). Run again only to change them; the build uses the
files as they are."""
import math
import struct
import wave

RATE = 22050


def tone(freq, seconds, volume=0.45, square=False):
    samples = []
    count = int(RATE * seconds)
    fade = int(RATE * 0.005)  # 5 ms ramps: no click at either end
    for n in range(count):
        phase = math.sin(2 * math.pi * freq * n / RATE)
        value = (1.0 if phase >= 0 else -1.0) * 0.6 if square else phase
        ramp = min(1.0, n / fade, (count - n) / fade)
        samples.append(value * volume * ramp)
    return samples


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(name, samples):
    with wave.open(name, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


write("accepted.wav", tone(1046.5, 0.06) + silence(0.015) + tone(1568.0, 0.08))
write("rejected.wav", tone(196.0, 0.14, square=True) + silence(0.04) + tone(196.0, 0.14, square=True))
