"""The Python package's plots, drawn with matplotlib's Agg backend and
looked at as the command's SVGs are: the tracks at their ground points and
nowhere else, the shores over known places, a pass's marks at its azimuth
and elevation, north up and east right."""

import math

import numpy as np
import pytest

import pixels
from conftest import CATALOGUE, PARIS

DAY_START = np.datetime64("2026-12-21T06:00", "ns")


def drawn(figure):
    figure.canvas.draw()
    return np.asarray(figure.canvas.buffer_rgba())[..., :3].copy()


def new_figure(width, height):
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from matplotlib.figure import Figure
    figure = Figure(figsize=(width, height), dpi=100)
    FigureCanvasAgg(figure)
    return figure


def to_image(ax, image, x, y):
    """Data (x, y) of the map's axes to image pixels (rows from the top),
    from the axes' box and its limits -180..180, -90..90."""
    box = ax.get_window_extent()
    assert ax.get_xlim() == (-180.0, 180.0) and ax.get_ylim() == (-90.0, 90.0)
    px = box.x0 + (np.asarray(x) + 180.0) / 360.0 * box.width
    py = box.y0 + (np.asarray(y) + 90.0) / 180.0 * box.height
    return px, image.shape[0] - py


@pytest.fixture(scope="module")
def catalogue(orv_tle):
    return orv_tle.read(CATALOGUE)


def test_ground_tracks_lie_at_their_ground_points_and_nowhere_else(orv_tle, catalogue):
    from orv_tle import _plot
    minutes = DAY_START + np.arange(1441) * np.timedelta64(1, "m")
    figure = new_figure(14.4, 8.0)
    ax = figure.add_axes([0.05, 0.1, 0.9, 0.85])
    assert catalogue.propagate(minutes).plot_ground_track(ax) is ax
    image = drawn(figure)
    dense = DAY_START + np.arange(8641) * np.timedelta64(10, "s")
    lat, lon, _ = catalogue.propagate(dense).geodetic()
    box = ax.get_window_extent()
    inside = np.zeros(image.shape[:2], dtype=bool)
    top = int(image.shape[0] - box.y1)
    inside[top + 2:top + int(box.height) - 2, int(box.x0) + 2:int(box.x1) - 2] = True
    for k in range(len(catalogue)):
        xs, ys = to_image(ax, image, lon[k], lat[k])
        mask = pixels.of_colour(image, _plot.TRACK_COLOURS[k])
        found = [pixels.any_near(mask, x, y, 2) for x, y in
                 zip(xs[::30], ys[::30]) if np.isfinite(x)]
        assert np.mean(found) > 0.95, (k, np.mean(found))
        stray = mask & inside & ~pixels.near_points(mask.shape, xs, ys, 5)
        # The legend's lines lie outside the map.
        assert stray.sum() <= 3, (k, int(stray.sum()), np.argwhere(stray)[:5])


def test_track_lines_break_at_the_wrap_and_at_points_without_a_state(orv_tle):
    from orv_tle import _plot
    x, y = _plot.track_lines([10.0, 20.0, np.nan, 30.0, 40.0], [170.0, -170.0, 0.0, 1.0, 2.0])
    np.testing.assert_array_equal(x, [170.0, 180.0, np.nan, -180.0, -170.0, np.nan, 1.0, 2.0])
    np.testing.assert_array_equal(y, [10.0, 15.0, np.nan, 15.0, 20.0, np.nan, 30.0, 40.0])


def test_map_shows_shores_over_known_places(orv_tle, catalogue):
    figure = new_figure(14.4, 8.0)
    ax = figure.add_axes([0.05, 0.1, 0.9, 0.85])
    catalogue.propagate(DAY_START[None]).plot_ground_track(ax)
    image = drawn(figure)
    shore = pixels.neutral_dark(image)
    for lat, lon in ((36.0, -5.6), (-55.98, -67.27), (51.0, 1.5), (-34.4, 18.5)):
        x, y = to_image(ax, image, lon, lat)
        assert pixels.any_near(shore, x, y, 4), (lat, lon)
    for lat, lon in ((15.0, -135.0), (-40.0, -100.0), (-20.0, 80.0)):
        x, y = to_image(ax, image, lon, lat)
        assert not pixels.any_near(shore, x, y, 12), (lat, lon)


def test_shores_are_the_command_s(orv_tle, catalogue):
    from orv_tle import _plot
    lon, lat, source = _plot.coastlines(catalogue._handle.host)
    assert source.startswith("GSHHG")
    assert lon.size > 5000 and np.isnan(lon).sum() == np.isnan(lat).sum() > 500
    finite = np.isfinite(lon)
    assert lon[finite].min() >= -180.0 and lon[finite].max() <= 180.0
    assert lat[finite].min() >= -90.0 and lat[finite].max() <= 90.0


def test_sky_marks_each_pass_at_its_azimuth_and_elevation(orv_tle, catalogue):
    from orv_tle import _plot
    passes = catalogue.passes(PARIS, "2026-12-21T06:00Z", "2026-12-22T06:00Z", 10.0)
    leo = [k for k in range(len(passes)) if passes.catalog[k] == 90001]
    assert len(leo) >= 4
    for k in leo:
        figure = new_figure(6.0, 6.0)
        ax = figure.add_subplot(projection="polar")
        assert passes.plot_sky(ax, which=k) is ax
        image = drawn(figure)
        seen = catalogue[0].propagate(passes.culmination[k:k + 1]).look_angles(PARIS)
        az, el = float(seen.az[0]), float(passes.culmination_el[k])
        box = ax.get_window_extent()
        cx, cy, radius = (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, box.width / 2
        r = radius * (90.0 - el) / 90.0
        x = cx + r * math.sin(math.radians(az))
        y = image.shape[0] - (cy + r * math.cos(math.radians(az)))
        mark = pixels.of_colour(image, _plot.CULMINATION_COLOUR)
        centre = pixels.centroid(mark, x, y, 9)
        assert centre is not None and math.hypot(centre[0] - x, centre[1] - y) < 2.0, (
            k, centre, (x, y))
        for when, az_of, colour in (("rise", passes.rise_az, _plot.RISE_COLOUR),
                                    ("set", passes.set_az, _plot.SET_COLOUR)):
            r = radius * (90.0 - 10.0) / 90.0
            x = cx + r * math.sin(math.radians(az_of[k]))
            y = image.shape[0] - (cy + r * math.cos(math.radians(az_of[k])))
            centre = pixels.centroid(pixels.of_colour(image, colour), x, y, 10)
            assert centre is not None and math.hypot(centre[0] - x, centre[1] - y) < 2.0, (
                k, when, centre, (x, y))


def test_sky_needs_polar_axes(orv_tle, catalogue):
    passes = catalogue.passes(PARIS, "2026-12-21T06:00Z", "2026-12-22T06:00Z", 10.0)
    figure = new_figure(4.0, 4.0)
    with pytest.raises(ValueError, match="polar"):
        passes.plot_sky(figure.add_subplot())


def test_conjunction_events_lie_at_their_tca_and_range_under_the_threshold(orv_tle, catalogue):
    from orv_tle import _plot
    events = orv_tle.conjunctions(catalogue, "2026-12-21T06:00Z", threshold=5e6)
    assert len(events) >= 2
    figure = new_figure(10.0, 5.0)
    ax = figure.add_axes([0.1, 0.15, 0.85, 0.75])
    assert events.plot(ax) is ax
    image = drawn(figure)
    box = ax.get_window_extent()
    hours = (events.tca - events.start) / np.timedelta64(1, "us") / 3.6e9
    x = box.x0 + hours / 24.0 * box.width
    y = image.shape[0] - (box.y0 + events.range / 5.5e6 * box.height)
    dots = pixels.of_colour(image, _plot.EVENT_COLOUR)
    for k in range(len(events)):
        assert pixels.any_near(dots, x[k], y[k], 2), k
    # Beside the events, only the legend's mark (some 30 pixels) is a dot.
    assert (dots & ~pixels.near_points(dots.shape, x, y, 6)).sum() <= 60
    line = pixels.of_colour(image, _plot.THRESHOLD_COLOUR)
    row = int(round(image.shape[0] - (box.y0 + 5.0 / 5.5 * box.height)))
    assert line[row - 1:row + 2, int(box.x0) + 5:int(box.x1) - 5].any(axis=0).mean() > 0.7
