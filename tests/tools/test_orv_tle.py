"""Tests of python/orv_tle.py against the built library (ORV_TLE_LIBRARY)."""

import math
import os
import unittest

import orv_tle

DEG = math.pi / 180.0

# The low orbit of examples/catalogue.tle, in library units.
LEO = dict(epoch=28113.25, ecc=0.0006703, incl=51.6416 * DEG, argp=130.5360 * DEG,
           raan=247.4627 * DEG, mean_anomaly=325.0288 * DEG,
           mean_motion=15.72125391 * 2.0 * math.pi / 86400.0, bstar=0.10270e-3)


def angle_difference(a, b):
    return abs(math.remainder(a - b, 2.0 * math.pi))


class Locating(unittest.TestCase):
    def test_environment_variable_and_argument(self):
        path = os.environ["ORV_TLE_LIBRARY"]
        self.assertTrue(orv_tle.installed())
        self.assertEqual(orv_tle.default_library().path, path)
        self.assertEqual(orv_tle.Library(path).path, path)
        self.assertTrue(orv_tle.installed(library=path))

    def test_missing_library_raises(self):
        with self.assertRaises(OSError):
            orv_tle.Library("/nonexistent/libOrv_tle.so")


class Getconst(unittest.TestCase):
    def test_models(self):
        rows = [(72, 6378135.0, 398600800000000.0, 0.001082616),
                ("wgs84", 6378137.0, 398600500000000.0, 0.00108262998905),
                ("wgs72old", 6378135.0, 398600799640000.0, 0.001082616)]
        for gravity, radius, mu, j2 in rows:
            with self.subTest(gravity=gravity):
                c = orv_tle.getconst(gravity)
                self.assertIsInstance(c, orv_tle.Constants)
                self.assertEqual((c.radius, c.mu, c.j2), (radius, mu, j2))

    def test_invalid_code_raises(self):
        for code in (73, 0, 1, 2):
            with self.subTest(code=code), self.assertRaisesRegex(ValueError, "gravity code %d" % code):
                orv_tle.getconst(code)
        with self.assertRaises(ValueError):
            orv_tle.getconst("wgs99")


class Unkozai(unittest.TestCase):
    def test_quoted_values(self):
        r = orv_tle.unkozai(mean_motion=[0.0011, 0.0011], ecc=0.001, incl=0.9)
        for a in r.semi_major_axis:
            self.assertAlmostEqual(a, 6906894.963, delta=2e-3)
        for n in r.brouwer_mean_motion:
            self.assertAlmostEqual(n, 0.00109987873565, delta=2e-14)
        r84 = orv_tle.unkozai(mean_motion=0.0011, ecc=0.001, incl=0.9, gravity=84)
        self.assertAlmostEqual(r84.semi_major_axis[0], 6906893.237, delta=2e-3)
        self.assertAlmostEqual(r84.brouwer_mean_motion[0], 0.00109987873395, delta=2e-14)

    def test_invalid_code_raises(self):
        with self.assertRaises(ValueError):
            orv_tle.unkozai(mean_motion=0.0011, ecc=0.001, incl=0.9, gravity=721 + 1)


class Sgp4(unittest.TestCase):
    def test_state_at_epoch_has_the_mean_orbit(self):
        # Osculating and mean elements differ by the short-period terms
        # only: a few km in a, a few thousandths of a radian in the angles.
        r = orv_tle.sgp4(time=[0.0], **LEO)
        self.assertEqual(r.status, [0])
        el = r.elements[0]
        self.assertIsInstance(el, orv_tle.Elements)
        a_mean = orv_tle.unkozai(mean_motion=LEO["mean_motion"], ecc=LEO["ecc"],
                                 incl=LEO["incl"]).semi_major_axis[0]
        self.assertLess(abs(el.a - a_mean), 20e3)
        self.assertLess(abs(el.i - LEO["incl"]), 2e-3)
        self.assertLess(angle_difference(el.raan, LEO["raan"]), 2e-3)
        # argp + m: the position along the orbit, well defined when e is small
        self.assertLess(angle_difference(el.argp + el.m, LEO["argp"] + LEO["mean_anomaly"]), 1e-2)
        x, y, z = r.position[0]
        self.assertAlmostEqual(math.sqrt(x * x + y * y + z * z), el.a, delta=0.01 * el.a)
        vx, vy, vz = r.velocity[0]
        self.assertAlmostEqual(math.sqrt(vx * vx + vy * vy + vz * vz), 7.7e3, delta=0.2e3)

    def test_times_are_seconds(self):
        # One revolution later (86400/15.72 s) the satellite is back near
        # its starting point; half a revolution later, opposite.
        period = 86400.0 / 15.72125391
        r = orv_tle.sgp4(time=[0.0, 0.5 * period, period], **LEO)
        p0, p_half, p1 = r.position
        self.assertLess(math.dist(p0, p1), 100e3)
        self.assertGreater(math.dist(p0, p_half), 13000e3)

    def test_init_modes_agree_on_one_element_set(self):
        times = [0.0, 600.0, 3600.0]
        once = orv_tle.sgp4(time=times, **LEO)
        each = orv_tle.sgp4(time=times, init_mode=2, **LEO)
        self.assertEqual(once, each)

    def test_init_mode_2_takes_element_set_k(self):
        sets = dict(LEO, raan=[LEO["raan"], LEO["raan"] + 1.0])
        r = orv_tle.sgp4(time=[0.0, 0.0], init_mode=2, **sets)
        self.assertAlmostEqual(angle_difference(r.elements[1].raan, r.elements[0].raan), 1.0, delta=1e-6)

    def test_invalid_codes_raise(self):
        for kwargs in (dict(gravity=73), dict(mode=2), dict(init_mode=3)):
            with self.subTest(**kwargs), self.assertRaises(ValueError):
                orv_tle.sgp4(time=[0.0], **dict(LEO, **kwargs))
        with self.assertRaises(ValueError):
            orv_tle.sgp4(time=[0.0], mode="x", **LEO)

    def test_unequal_lengths_raise(self):
        with self.assertRaisesRegex(ValueError, "differ in length"):
            orv_tle.sgp4(time=[0.0, 60.0, 120.0], **dict(LEO, ecc=[0.001, 0.002]))

    def test_failed_point_status(self):
        # A mean motion of zero cannot be propagated.
        r = orv_tle.sgp4(time=[0.0], **dict(LEO, mean_motion=0.0))
        self.assertNotEqual(r.status[0], 0)
        self.assertIn(r.status[0], orv_tle.STATUS_TEXT)

    @unittest.skipUnless(orv_tle._np is not None, "numpy is not installed")
    def test_numpy_arrays(self):
        np = orv_tle._np
        times = np.array([0.0, 60.0, 120.0])
        r = orv_tle.sgp4(time=times, **LEO)
        self.assertEqual(r.position.shape, (3, 3))
        self.assertEqual(r.elements.shape, (3, 6))
        plain = orv_tle.sgp4(time=list(times), **LEO)
        self.assertEqual([tuple(p) for p in r.position], plain.position)


if __name__ == "__main__":
    unittest.main()
