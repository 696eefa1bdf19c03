#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets (fuzz/corpus/<target>/) and
the regression inputs (fuzz/regressions/<target>/).

Seeds follow the input layout of fuzz_input.h: code selector bytes, a count
byte, and doubles with tag 0 followed by eight little-endian bytes. They are
realistic orbits of every kind. Run from anywhere; rewrites the seeds.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DEG = math.pi / 180.0
EPOCH_2024 = 27028.5  # days since 1950 January 1, 0 h


def rpd(n):
    """Revolutions per day to rad/s."""
    return n * 2.0 * math.pi / 86400.0


# name: (ecc, incl deg, argp deg, raan deg, mean anomaly deg, rev/day, bstar)
ORBITS = {
    "near_earth": (0.0006703, 51.64, 130.5, 247.46, 325.0, 15.72125391, 3.8792e-5),
    "low_perigee": (0.001, 51.6, 30.0, 10.0, 0.0, 16.05, 3.0e-4),
    "very_low_perigee": (0.01, 51.6, 30.0, 10.0, 0.0, 16.4, 1.0e-3),
    "twelve_hour": (0.005, 55.0, 30.0, 10.0, 20.0, 2.00563, 1.0e-5),
    "half_day_resonant": (0.7, 63.4, 270.0, 10.0, 5.0, 2.00614, 1.0e-5),
    "geostationary": (0.0002, 0.05, 30.0, 10.0, 200.0, 1.00272, 1.0e-6),
    "equatorial": (0.001, 0.0, 30.0, 10.0, 0.0, 14.0, 1.0e-5),
    "equatorial_geo": (0.0, 0.0, 0.0, 0.0, 0.0, 1.00272, 0.0),
    "retrograde": (0.001, 98.7, 30.0, 10.0, 0.0, 14.2, 1.0e-5),
    "retrograde_170": (0.001, 170.0, 30.0, 10.0, 0.0, 14.2, 1.0e-5),
    "deep_eccentric": (0.6, 30.0, 30.0, 10.0, 0.0, 0.5, 1.0e-5),
    "heavy_drag": (0.001, 51.6, 30.0, 10.0, 0.0, 15.5, 0.5),
}

TIMES = [0.0, 86400.0, 864000.0, -864000.0, 43200.0, 8640000.0, -86400.0, 3.15576e7]


def real(x):
    return b"\x00" + struct.pack("<d", x)


def element_set(name):
    e, i, w, o, m, n, b = ORBITS[name]
    return b"".join(real(v) for v in
                    (EPOCH_2024, e, i * DEG, w * DEG, o * DEG, m * DEG, rpd(n), b))


GRAVITY = {72: 0, 84: 1, 721: 2}


def sgp4_seed(gravity, mode, init_mode, names, times):
    count = len(times)
    head = bytes([GRAVITY[gravity], mode, 0 if init_mode == 1 else 1, count + 2])
    sets = names[:1] if init_mode == 1 else names
    assert init_mode == 1 or len(sets) == count
    return head + b"".join(element_set(s) for s in sets) + b"".join(real(t) for t in times)


def unkozai_seed(gravity, names):
    head = bytes([GRAVITY[gravity], len(names) + 2])
    body = b""
    for s in names:
        e, i, _, _, _, n, _ = ORBITS[s]
        body += real(rpd(n)) + real(e) + real(i * DEG)
    return head + body


def write(target, name, data, kind="corpus"):
    d = os.path.join(HERE, kind, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    names = list(ORBITS)
    gravities = [72, 84, 721]
    for k, name in enumerate(names):
        g = gravities[k % 3]
        # Each orbit over a time grid, once-initialised, in both modes.
        write("sgp4", name + "_init1", sgp4_seed(g, k % 2, 1, [name], TIMES))
        # The same orbit at every point, initialised at every point.
        write("sgp4", name + "_init2", sgp4_seed(g, (k + 1) % 2, 2, [name] * 4, TIMES[:4]))
    # Batches mixing every kind.
    write("sgp4", "mixed_8", sgp4_seed(72, 1, 2, names[:8], TIMES))
    write("sgp4", "mixed_4", sgp4_seed(84, 0, 2, names[8:12], TIMES[4:8]))
    # Resonant orbits at times ordered away from epoch (the integrator's
    # cache), and non-finite times.
    write("sgp4", "resonant_ordered", sgp4_seed(72, 1, 1, ["half_day_resonant"],
                                              [0.0, 43200.0, 86400.0, 172800.0, 1.0e7, 1.0e8]))
    write("sgp4", "resonant_nonfinite", sgp4_seed(72, 1, 1, ["geostationary"],
                                                [math.inf, -math.inf, math.nan, 1.0e25, 86400.0]))
    # Regression inputs (fuzz/regressions/): faults found, replayed first.
    # A time that takes no resonance step after a long one on its side of
    # epoch (the integrator's cached state must not change its outcome).
    write("sgp4", "no_step_time_after_cached_state",
          sgp4_seed(72, 1, 1, ["geostationary"], [-1.5576e8, -1.0e25]), "regressions")
    write("sgp4", "infinite_time_after_cached_state",
          sgp4_seed(72, 1, 1, ["geostationary"], [86400.0, math.inf]), "regressions")
    # count 0 and invalid codes.
    write("sgp4", "count_0", sgp4_seed(72, 1, 2, [], []))
    write("sgp4", "invalid_mode", bytes([0, 4, 1, 3]) + element_set("near_earth") + real(0.0))

    for k, name in enumerate(names):
        write("unkozai", name, unkozai_seed(gravities[k % 3], [name]))
    write("unkozai", "mixed_8", unkozai_seed(72, names[:8]))
    write("unkozai", "invalid_code", bytes([9, 3]) + real(1.1e-3) + real(0.001) + real(0.9))

    for code, sel in (("72", 0), ("84", 1), ("721", 2), ("73", 9)):
        write("getconst", "code_" + code, bytes([sel]))
    write("getconst", "code_any", bytes([0xF0]) + struct.pack("<i", 123456))


if __name__ == "__main__":
    main()
