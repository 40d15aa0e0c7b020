#!/usr/bin/python3
"""Writes the reference responses the cut-filter curves are tested against:
tests/mainwindow/data/cut_reference.txt.

An independent implementation: each slope is written out as its analog
prototype (a product of first- and second-order sections in s), scaled to a
corner of 1 kHz pre-warped for the 96 kHz bilinear transform, transformed
with scipy.signal.bilinear and evaluated with scipy.signal.freqz. Run once;
the output is committed, so the build and the tests need no Python.

File layout (text): one line per curve: kind (1 low cut, 0 high cut),
slope (0 to 10), then the response in dB at every STEP-th grid point.
"""

import math
import sys

import numpy as np
from scipy.signal import bilinear, freqz

POINTS = 4096
STEP = 8
FS = 96000.0
CORNER = 1000.0


def f32(x):
    return float(np.float32(x))


# Per slope: first-order prototypes (c0 of 1/(c0 s + 1)) and second-order
# ones ((c0, c1) of 1/(c1 s^2 + c0 s + 1)); Butterworth has c1 = 1.
SLOPES = {
    0: ([], []),
    1: ([1.0], []),
    2: ([1.0], []),
    3: ([], [(1.4142, 1.0)]),
    4: ([], [(1.3617, 0.618)]),
    5: ([1.0, 1.0], []),
    6: ([1.0], [(1.0, 1.0)]),
    7: ([0.756], [(0.9996, 0.4772)]),
    8: ([], [(0.7654, 1.0), (1.8478, 1.0)]),
    9: ([], [(1.3397, 0.4889), (0.7743, 0.389)]),
    10: ([], [(1.4142, 1.0), (1.4142, 1.0)]),
}


def grid():
    return np.array([10 ** (math.log10(48000.0) * i / POINTS) for i in range(POINTS)])


def section(low_cut, num_s, den_s):
    """num/den in powers of s (highest first) of the low-pass prototype;
    the low cut is its high-pass mirror s -> 1/s."""
    wc = 2 * FS * math.tan(math.pi * CORNER / FS)
    if low_cut:
        den = den_s[::-1]
        num = [1.0] + [0.0] * (len(den) - 1)
    else:
        den = den_s
        num = [0.0] * (len(den) - 1) + [1.0]
    order = len(den) - 1
    scale = [wc ** -(order - k) for k in range(order + 1)]
    b = [n * s for n, s in zip(num, scale)]
    a = [d * s for d, s in zip(den, scale)]
    return bilinear(b, a, fs=FS)


def response(low_cut, slope):
    firsts, seconds = SLOPES[slope]
    freqs = grid()
    total = np.zeros(POINTS)
    for c0 in firsts:
        b, a = section(low_cut, [1.0], [f32(c0), 1.0])
        _, h = freqz(b, a, worN=freqs, fs=FS)
        total += 20 * np.log10(np.abs(h))
    for c0, c1 in seconds:
        b, a = section(low_cut, [1.0], [f32(c1), f32(c0), 1.0])
        _, h = freqz(b, a, worN=freqs, fs=FS)
        total += 20 * np.log10(np.abs(h))
    return total


def main(path):
    with open(path, "w") as out:
        for kind in (1, 0):
            for slope in range(11):
                r = response(kind == 1, slope)
                out.write(f"{kind} {slope} " + " ".join(f"{v:.6f}" for v in r[::STEP]) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/mainwindow/data/cut_reference.txt")
