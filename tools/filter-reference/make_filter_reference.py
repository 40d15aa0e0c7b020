#!/usr/bin/python3
"""Writes the reference responses the filter-response calculator is tested
against: tests/controls/data/filter_reference.bin.

An independent implementation: the coefficients are written out again from
the filter table, and the responses come from scipy.signal.freqz, not from
the calculator's own evaluation. Run once; the output is committed, so the
build and the tests need no Python.

File layout (little-endian): "QVFR", uint32 record count, uint32 points;
then per record: int32 code, int32 flags (1: any gain gives this response,
2: any Q does), float64 gain, float64 f0, float64 Q, float32 c0, float32 c1,
and the response in dB as float64 values, one per grid point.
"""

import math
import struct
import sys

import numpy as np
from scipy.signal import freqz

POINTS = 4096
NYQUIST = 48000.0
FS = 96000.0
CODES = range(1, 18)
GAINS = [-6.0, 0.0, 6.0]  # NaN takes the cut form: every value is NaN for codes 1 to 3
FREQS = [19.69, 1000.0, 20159.0]
QS = [0.4, 1.41, 128.0]
# The cut-filter sections take their prototype coefficients in single precision.
C0 = float(np.float32(1.3617))
C1 = float(np.float32(0.618))

ANY_GAIN = 1
ANY_Q = 2


def flags_of(code):
    if code in (1, 2, 3):
        return 0
    if code in (4, 5, 6, 17):
        return ANY_GAIN
    return ANY_GAIN | ANY_Q


def coefficients(code, gain, f0, q, c0, c1):
    """(b0, b1, b2), (1, a1, a2) as the filter table gives them."""
    k = math.tan(math.pi * f0 / FS)
    kk = k * k
    v = 10.0 ** (abs(gain) / 20.0)
    sv = math.sqrt(v)
    cut = not (gain >= 0)

    def norm(d, b0, b1, b2, a1, a2):
        return [b0 / d, b1 / d, b2 / d], [1.0, a1 / d, a2 / d]

    if code == 1:
        boost_num = (1 + v * k / q + kk, 2 * (kk - 1), 1 - v * k / q + kk)
        plain = (1 + k / q + kk, 2 * (kk - 1), 1 - k / q + kk)
        num, den = (plain, boost_num) if cut else (boost_num, plain)
        return norm(den[0], num[0], num[1], num[2], den[1], den[2])
    if code == 2:
        shelf = (1 + sv * k / q + v * kk, 2 * (v * kk - 1), 1 - sv * k / q + v * kk)
        plain = (1 + k / q + kk, 2 * (kk - 1), 1 - k / q + kk)
        num, den = (plain, shelf) if cut else (shelf, plain)
        return norm(den[0], num[0], num[1], num[2], den[1], den[2])
    if code == 3:
        if not cut:
            return norm(1 + k / q + kk, v + sv * k / q + kk, 2 * (kk - v), v - sv * k / q + kk,
                        2 * (kk - 1), 1 - k / q + kk)
        db = v + sv * k / q + kk
        da = 1 + k / (sv * q) + kk / v
        return ([(1 + k / q + kk) / db, 2 * (kk - 1) / db, (1 - k / q + kk) / db],
                [1.0, 2 * (kk / v - 1) / da, (1 - k / (sv * q) + kk / v) / da])
    if code == 4:
        return norm(1 + k / q + kk, 1, -2, 1, 2 * (kk - 1), 1 - k / q + kk)
    if code == 5:
        return norm(1 + k / q + kk, kk, 2 * kk, kk, 2 * (kk - 1), 1 - k / q + kk)
    if code == 6:
        return norm(q * kk + k + q, 2 * k, 0, -2 * k, 2 * q * (kk - 1), q * kk - k + q)
    if code == 7:
        d = 1 + k
        return [(1 - k) / d, -1.0, 0.0], [1.0, -(1 - k) / d, 0.0]
    if code == 8:
        return norm(1 + k, k, k, 0, k - 1, 0)
    if code == 9:
        return norm(1 + k, -1, 1, 0, k - 1, 0)
    if code == 10:
        return [1.0, 0.0, 0.0], [1.0, 0.0, 0.0]
    if code == 11:
        return norm(1 + k / c0, k / c0, k / c0, 0, k / c0 - 1, 0)
    if code == 12:
        return norm(1 + c0 * k + kk, kk, 2 * kk, kk, 2 * (kk - 1), 1 - c0 * k + kk)
    if code == 13:
        return norm(1 + (c0 / c1) * k + kk / c1, kk / c1, 2 * kk / c1, kk / c1, 2 * (kk / c1 - 1),
                    1 - (c0 / c1) * k + kk / c1)
    if code == 14:
        return norm(1 + c0 * k, 1, -1, 0, c0 * k - 1, 0)
    if code == 15:
        return norm(1 + c0 * k + kk, 1, -2, 1, 2 * (kk - 1), 1 - c0 * k + kk)
    if code == 16:
        return norm(1 + c0 * k + c1 * kk, 1, -2, 1, 2 * (c1 * kk - 1), 1 - c0 * k + c1 * kk)
    if code == 17:
        d = 1 + k / q + kk
        return [(1 - k / q + kk) / d, 2 * (kk - 1) / d, 1.0], [1.0, 2 * (kk - 1) / d, (1 - k / q + kk) / d]
    raise ValueError(code)


def main(path):
    grid = 10.0 ** (math.log10(NYQUIST) * np.arange(POINTS) / POINTS)
    w = math.pi * grid / NYQUIST
    records = []
    for code in CODES:
        flags = flags_of(code)
        gains = [0.0] if flags & ANY_GAIN else GAINS
        qs = [1.41] if flags & ANY_Q else QS
        for f0 in FREQS:
            for gain in gains:
                for q in qs:
                    b, a = coefficients(code, gain, f0, q, C0, C1)
                    _, h = freqz(b, a, worN=w)
                    with np.errstate(divide="ignore"):
                        db = 20.0 * np.log10(np.abs(h))
                    records.append((code, flags, gain, f0, q, db))
    with open(path, "wb") as out:
        out.write(b"QVFR" + struct.pack("<II", len(records), POINTS))
        for code, flags, gain, f0, q, db in records:
            out.write(struct.pack("<iidddff", code, flags, gain, f0, q, C0, C1))
            out.write(np.asarray(db, dtype="<f8").tobytes())
    print(f"{len(records)} records written to {path}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/controls/data/filter_reference.bin")
