"""Propagation: the states of element sets at times, as arrays, and where
they are besides the model's frame (through the host library's geometry)."""

from __future__ import annotations

import collections
from typing import Any, Optional, Tuple

import numpy as np

from . import _angles, _earth_orientation, _geometry, _pandas, _sun, _time
from ._types import Code, EopLike, Observer

Geodetic = collections.namedtuple("Geodetic", "lat lon height")
LookAngles = collections.namedtuple("LookAngles", "az el range range_rate")
Sunlight = collections.namedtuple("Sunlight", "sun_fraction illumination")

SECONDS_PER_DAY = 86400.0
SECONDS_PER_MINUTE = 60.0


class Propagation:
    """States of element sets at times, as the library computed them.

    sets       the ElementSets propagated (an ElementSet for of_set())
    times      UTC instants, datetime64 (1-D for propagate(times), one for
               at()); None for propagate(minutes=...)
    minutes    minutes since each set's epoch (propagate(minutes=...)), else None
    position   m, shape (sets, times, 3) (at(): (sets, 3); of_set(): no set axis)
    velocity   m/s, same shape as position
    elements   osculating elements a (m), e, i, argp, raan, m (rad), (..., 6),
               as the library gives them (of the model's frame, whatever
               `frame` is); None for propagate(..., elements=False)
    status     int32 point statuses of the library, (sets, times); text in
               orv_tle.STATUS_TEXT. Points with status 1 to 4 have no state:
               their position, velocity and elements are NaN; points with
               status -999 have NaN elements.
    frame      "teme" (the model's true-equator, mean-equinox frame), "itrf"
               or "j2000": the frame of position and velocity
    eop        the EarthOrientation of the call (None: UT1 = UTC, no polar
               motion), used by every Earth-fixed result of this one
    gravity, mode   the options of the call

    Every frame is converted from the TEME states, as orv-tle converts
    them: a J2000 result keeps the TEME states it came from for its ground
    points and other frames; an ITRF result gives them from its own.
    """

    def __init__(self, sets: Any, times: Optional[np.ndarray], minutes: Optional[np.ndarray],
                 position: np.ndarray, velocity: np.ndarray, elements: Optional[np.ndarray],
                 status: np.ndarray, gravity: Code, mode: Code, frame: str = "teme",
                 eop: Optional[_earth_orientation.EarthOrientation] = None) -> None:
        self.sets = sets
        self.times = times
        self.minutes = minutes
        self.position = position
        self.velocity = velocity
        self.elements = elements
        self.status = status
        self.gravity = gravity
        self.mode = mode
        self.frame = frame
        self.eop = eop
        self._teme = None

    def __repr__(self):
        failed = int(np.count_nonzero(self.status))
        return "<Propagation: %s states in %s, %d with a nonzero status>" % (
            " x ".join(str(n) for n in self.status.shape) or "1", self.frame.upper(), failed)

    def _copy(self, position, velocity, frame, eop):
        return Propagation(self.sets, self.times, self.minutes, position, velocity,
                           self.elements, self.status, self.gravity, self.mode, frame, eop)

    def of_set(self, k: int) -> Propagation:
        """The states of set k alone: the same arrays without the set axis."""
        alone = Propagation(self.sets[k], self.times, self.minutes, self.position[k],
                            self.velocity[k], _part(self.elements, k), self.status[k], self.gravity,
                            self.mode, self.frame, self.eop)
        if self._teme is not None:
            alone._teme = (self._teme[0][k], self._teme[1][k])
        return alone

    def of_time(self, k: int, time: np.datetime64) -> Propagation:
        """The states at time k alone (whose instant is `time`): the same
        arrays without the time axis, as at() gives them."""
        one = Propagation(self.sets, time, None, self.position[:, k], self.velocity[:, k],
                          _part(self.elements, (slice(None), k)), self.status[:, k], self.gravity,
                          self.mode,
                          self.frame, self.eop)
        if self._teme is not None:
            one._teme = (self._teme[0][:, k], self._teme[1][:, k])
        return one

    # The points as a grid (sets, times) with their UTC instants.

    def _instants(self):
        """(day, second) of every point: shape (times,) when the sets share
        their instants, (sets, times) for minutes since each epoch. For
        minutes the day is the epoch's and the second may leave the day:
        the host library carries it over as orv-tle does for its rows."""
        if self.minutes is None:
            return _time.utc_pairs(np.atleast_1d(self.times).ravel())
        epoch_day = np.atleast_1d(self.sets.epoch_day)
        fraction = np.atleast_1d(self.sets.epoch_fraction)
        second = (fraction[:, None] * SECONDS_PER_DAY +
                  self.minutes[None, :] * SECONDS_PER_MINUTE)
        return np.repeat(epoch_day[:, None], self.minutes.size, axis=1), second

    def _grid(self, array, day):
        """`array` (..., k) as (sets, times, k): a view."""
        times = day.shape[-1]
        return array.reshape(-1, times, array.shape[-1])

    def instants(self) -> np.ndarray:
        """The UTC instant of every point, datetime64[us]: (times,) when the
        sets share them (propagate(times), at()), (sets, times) for
        propagate(minutes=...)."""
        day, second = self._instants()
        instants = _time.instants(day, second)
        return instants.reshape(np.shape(self.times) if self.minutes is None else
                                self.status.shape)

    def _owner(self):
        """The ElementSets of the sets (of an ElementSet, the ones it is of)."""
        return getattr(self.sets, "_sets", self.sets)

    def _host(self):
        return self._owner()._handle.host

    def _has_state(self):
        return ~((self.status >= 1) & (self.status <= 4))

    def _with_nan(self, *arrays):
        """The arrays with NaN at the points without a state; numpy scalars
        for a result of one point."""
        missing = ~self._has_state()
        return [np.where(missing, np.nan, a)[()] for a in arrays]

    # Frames.

    def in_frame(self, frame: str, eop: EopLike = None, *,
                 jobs: Optional[int] = None) -> Propagation:
        """The same states in `frame` ("teme", "itrf", "j2000"), in new
        arrays, through Orv_tools_convert_frame. `eop` (an EarthOrientation
        or a finals file) is this result's own when None; ITRF uses it. An
        ITRF result is converted with its own: it is what takes its states
        back to TEME.

        Raises ValueError for an unknown frame, another Earth orientation
        for an ITRF result, or an instant outside the Earth orientation
        (the host library's message).
        """
        code = _geometry.frame_code(frame)
        if eop is not None and eop is not self.eop and self.frame == "itrf":
            raise ValueError("this ITRF result was made with eop=%s and is converted with it "
                             "alone (give eop=None or that one), not with eop=%s"
                             % (_eop_name(self.eop), _eop_name(eop)))
        eop = self.eop if eop is None else earth_orientation(eop, self._owner()._library)
        return self._converted(code, eop, jobs, in_place=False)

    def _teme_states(self):
        """The TEME states this result was converted from (its own in
        TEME), or None when it does not hold them (an ITRF result)."""
        return (self.position, self.velocity) if self.frame == "teme" else self._teme

    def _converted(self, code, eop, jobs, in_place, target=None):
        """This result in the frame of `code`, converted from its TEME
        states where it holds them, so that every frame has the bits
        orv-tle gives. in_place: into this result's arrays, except for a
        J2000 result, which keeps the TEME states beside its own; target:
        into those (position, velocity) arrays."""
        teme = self._teme_states()
        source, source_code = (teme, 0) if teme is not None else \
            ((self.position, self.velocity), _geometry.frame_code(self.frame))
        if target is None and in_place and code != _geometry.J2000:
            target = (self.position, self.velocity)
        elif target is None:
            target = (np.empty_like(self.position), np.empty_like(self.velocity))
        if code == source_code:
            if target[0] is not source[0]:
                target[0][...] = source[0]
                target[1][...] = source[1]
        else:
            host = self._host()
            day, second = self._instants()
            _geometry.convert(host, source_code, code, *[self._grid(a, day) for a in source],
                              *[self._grid(a, day) for a in target], day, second,
                              None if eop is None else eop.handle_for(host), jobs)
        frame = next(name for name, c in _geometry.FRAME_CODES.items() if c == code)
        result = self._copy(target[0], target[1], frame, eop)
        if code == _geometry.J2000 and source_code == 0:
            result._teme = source
        return result

    def _itrf_states(self, jobs):
        if self.frame == "itrf":
            return self.position, self.velocity
        itrf = self._converted(_geometry.ITRF, self.eop, jobs, in_place=False)
        return itrf.position, itrf.velocity

    # The ground point and the observer's sky.

    def geodetic(self, *, jobs: Optional[int] = None) -> Geodetic:
        """Geodetic coordinates on WGS-84 of every position: Geodetic(lat,
        lon, height), arrays shaped as `status`: latitude in degrees,
        longitude in degrees east in (-180, 180], height above the
        ellipsoid in m (Orv_tools_geodetic on the ITRF positions, the
        columns of orv-tle --geodetic). NaN for points without a state
        (status 1 to 4). `jobs`: threads, None for every processor the
        process may use."""
        position, _ = self._itrf_states(jobs)
        host = self._host()
        lat, lon, height = _geometry.geodetic(host, position, jobs)
        return Geodetic(*self._with_nan(_angles.degrees(host, lat),
                                        _angles.degrees_180(host, lon), height))

    def look_angles(self, observer: Observer, *, jobs: Optional[int] = None) -> LookAngles:
        """Where every satellite stands in the sky of `observer`, (latitude
        deg, longitude deg east, height m above WGS-84), fixed on the
        Earth: LookAngles(az, el, range, range_rate), arrays shaped as
        `status`: azimuth in degrees from north through east in [0, 360),
        elevation in degrees, range in m, range rate in m/s, positive
        receding (Orv_tools_look_angles on the ITRF states, the columns of
        orv-tle --observer). Geometric: no refraction, no light time. NaN
        for points without a state (status 1 to 4). `jobs` as for
        geodetic()."""
        host = self._host()
        place = _geometry.observer_radians(host, observer)
        position, velocity = self._itrf_states(jobs)
        az, el, distance, rate = _geometry.look_angles(host, place, position, velocity, jobs)
        return LookAngles(*self._with_nan(_angles.degrees_0_360(host, az),
                                          _angles.degrees(host, el), distance, rate))

    def plot_ground_track(self, ax: Any = None, *, coastlines: bool = True,
                          jobs: Optional[int] = None) -> Any:
        """Draws every set's ground track with matplotlib (needed only
        here) and returns the axes: longitude against latitude in degrees
        over the whole Earth, the host library's shores (GSHHG, when the
        build had them) and a colour per set, as orv-tle --format svg
        draws them. A track is broken where a point has no state and where
        it crosses the 180 deg meridian (the shorter way round). ax: axes
        to draw on (None: a new figure); coastlines: False to leave the
        shores out; jobs as for geodetic()."""
        from . import _plot
        return _plot.ground_track(self, ax, coast=coastlines, jobs=jobs)

    def to_pandas(self) -> Any:
        """The states as a pandas DataFrame, a row per point (each set's
        times in turn): set (its index in the sets propagated), catalog,
        name, time (UTC, datetime64[us]), minutes (for minutes since each
        epoch), x, y, z (m), vx, vy, vz (m/s) in `frame` (also in the
        frame's attrs), the osculating elements a (m), e, i, argp, raan, m
        (rad) when the result holds them, status. Needs pandas."""
        return _pandas.of_propagation(self)

    # The Sun: sunlight, the observer's darkness, Doppler.

    def _teme_positions(self, jobs: Optional[int]) -> np.ndarray:
        teme = self._teme_states()
        if teme is None:
            teme = self._converted(0, self.eop, jobs, in_place=False)._teme_states()
        return teme[0]

    def _point_instants(self) -> Tuple[np.ndarray, np.ndarray]:
        """(day, second) of every point, each shaped as `status`."""
        day, second = self._instants()
        shape = self.status.shape
        return (np.broadcast_to(day, shape).astype(np.float64),
                np.broadcast_to(second, shape).astype(np.float64))

    def sunlight(self, *, jobs: Optional[int] = None) -> Sunlight:
        """How much of the Sun every satellite sees past the Earth:
        Sunlight(sun_fraction, illumination), arrays shaped as `status`:
        the fraction of the Sun's disc seen, in [0, 1], and "sunlit",
        "penumbra" or "umbra" (Orv_tools_sunlight on the TEME positions,
        the columns of orv-tle --illumination). A conical shadow of the
        WGS-84 ellipsoid, no atmosphere. NaN and "" for points without a
        state (status 1 to 4). An ITRF result holds no TEME states: its
        sunlight is that of its states taken back to TEME (within 1e-7 m
        of those orv-tle had), the others' has the command's bits."""
        host = self._host()
        position = self._teme_positions(jobs)
        day, second = self._point_instants()
        fraction, state = _sun.sunlight(host, position, day, second)
        shape = self.status.shape
        words = _sun.ILLUMINATION_WORDS[state].reshape(shape)
        missing = ~self._has_state()
        return Sunlight(np.where(missing, np.nan, fraction.reshape(shape))[()],
                        np.where(missing, "", words)[()])

    def sun_elevation(self, observer: Observer, *, refracted: bool = False) -> np.ndarray:
        """The elevation of the Sun's centre at `observer` (latitude deg,
        longitude deg east, height m) at every point's instant, degrees,
        shaped as `status`: geometric, or lifted by standard refraction
        (Orv_tools_sun_elevation, the column sun_el of orv-tle --sun or
        --sun=refracted). NaN for points without a state."""
        host = self._host()
        place = _geometry.observer_radians(host, observer)
        day, second = self._point_instants()
        eop = None if self.eop is None else self.eop.handle_for(host)
        orientation = _geometry.earth_orientation(host, eop, day.reshape(-1).astype(np.int64),
                                                  second.reshape(-1))
        el = _sun.sun_elevation(host, place, refracted, day, second, orientation)
        return self._with_nan(_angles.degrees(host, el.reshape(self.status.shape)))[0]

    def doppler(self, observer: Observer, frequency: float = 1.0, *,
                jobs: Optional[int] = None) -> np.ndarray:
        """Received minus transmitted frequency, Hz, of a transmitter of
        `frequency` Hz on every satellite, seen at `observer`: -frequency *
        range_rate / c with the range rate of look_angles() (Orv_tools_doppler,
        the column doppler of orv-tle --frequency). The default frequency 1
        gives the Doppler factor -range_rate / c. NaN for points without a
        state."""
        rate = self.look_angles(observer, jobs=jobs).range_rate
        return _sun.doppler(self._host(), rate, float(frequency))

    # astropy.

    def to_astropy(self) -> Any:
        """The states as astropy.coordinates.TEME coordinates: a
        CartesianRepresentation (m) with its CartesianDifferential (m/s),
        shaped as `status`, with obstime the astropy.time.Time (scale
        "utc") of the points' UTC instants (see instants()). NaN for points
        without a state (status 1 to 4). Needs astropy and frame "teme"
        (the frame astropy takes this model's output in; astropy converts
        from it to its own frames).
        """
        if self.frame != "teme":
            raise ValueError("to_astropy gives TEME coordinates: these states are in %s "
                             "(propagate with frame='teme')" % self.frame.upper())
        try:
            from astropy import units
            from astropy.coordinates import TEME, CartesianDifferential, CartesianRepresentation
            from astropy.time import Time
        except ImportError:
            raise ImportError("to_astropy needs astropy (pip install astropy, or Debian "
                              "python3-astropy)") from None
        missing = ~self._has_state()
        position, velocity = self.position.copy(), self.velocity.copy()
        position[missing] = np.nan
        velocity[missing] = np.nan
        differential = CartesianDifferential(np.moveaxis(velocity, -1, 0), unit=units.m / units.s,
                                             copy=False)
        representation = CartesianRepresentation(np.moveaxis(position, -1, 0), unit=units.m,
                                                 differentials=differential, copy=False)
        obstime = Time(self.instants(), scale="utc")
        return TEME(representation, obstime=obstime)


def _part(array, key):
    """array[key], None for None (a result without its elements)."""
    return None if array is None else array[key]


def _eop_name(eop):
    """How an eop= argument is named in messages."""
    if isinstance(eop, _earth_orientation.EarthOrientation):
        return repr(eop)
    return repr(eop if eop is None or isinstance(eop, str) else str(eop))


def earth_orientation(eop, library):
    """The EarthOrientation of an `eop=` argument: None, an
    EarthOrientation, or the path of a finals file (read now)."""
    if eop is None or isinstance(eop, _earth_orientation.EarthOrientation):
        return eop
    return _earth_orientation.EarthOrientation(eop, library)
