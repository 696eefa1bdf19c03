"""orv-tle --format svg, rendered by headless Chromium and looked at: the
ground tracks where their latitudes and longitudes put them and nowhere
else, the shores over known places, each pass's marks at its azimuth and
elevation; and the documents standalone, well-formed XML."""

import csv
import io
import math
import os
import xml.etree.ElementTree as ET

import numpy as np
import pytest

import pictures
import pixels
from conftest import CATALOGUE, PARIS

SVG = "{http://www.w3.org/2000/svg}"
DAY = ["--start", "2026-12-21T06:00:00Z", "--stop", "2026-12-22T06:00:00Z"]
OBSERVER = "--observer=%g,%g,%g" % PARIS


def rows(text):
    return list(csv.DictReader(io.StringIO(text.decode("utf-8"))))


def rendered(tmp_path, name, svg, chromium):
    svg_path = tmp_path / (name + ".svg")
    svg_path.write_bytes(svg)
    png_path = tmp_path / (name + ".png")
    pictures.render(str(svg_path), str(png_path), chromium)
    return pixels.load(str(png_path))


def map_frame(root):
    """x, y, width, height of the map's rectangle, px."""
    r = root.find(".//%srect[@id='map']" % SVG)
    return tuple(float(r.get(k)) for k in ("x", "y", "width", "height"))


def projected(frame, lat, lon):
    x, y, w, h = frame
    return x + (np.asarray(lon) + 180.0) / 360.0 * w, y + (90.0 - np.asarray(lat)) / 180.0 * h


def standalone(svg):
    """Fails unless the document is well-formed XML that refers to nothing
    outside itself and names only generic fonts; returns its root."""
    root = ET.fromstring(svg)
    assert root.tag == SVG + "svg"
    assert root.find("%stitle" % SVG) is not None and root.find("%stitle" % SVG).text
    for element in root.iter():
        local = element.tag.replace(SVG, "")
        assert element.tag.startswith(SVG), element.tag
        assert local not in ("script", "image", "foreignObject", "use", "style", "a"), local
        for key, value in element.attrib.items():
            assert "href" not in key, (local, key)
            assert "url(" not in value and not key.startswith("on"), (local, key, value)
            if key == "font-family":
                assert value in ("sans-serif", "serif", "monospace"), value
    return root


@pytest.fixture(scope="module")
def day_map(run, tmp_path_factory, chromium):
    """A day of the catalogue at 1-minute steps: the SVG, its root, its rendering."""
    svg = run("--format", "svg", *DAY, "--step", "1", CATALOGUE)
    image = rendered(tmp_path_factory.mktemp("map"), "day", svg, chromium)
    return svg, standalone(svg), image


def test_map_is_small_standalone_and_has_a_legend_line_per_set(day_map):
    svg, root, _ = day_map
    assert len(svg) < 300 * 1024
    legend = "".join(root.find(".//%sg[@id='legend']" % SVG).itertext())
    for name in ("90001 ORV-LEO 1", "90002 ORV-DECAY 2", "90003 ORV-HEO 3", "90004 ORV-GEO 4"):
        assert name in legend
    assert "Coastlines: GSHHG" in legend


def test_each_track_is_drawn_where_its_ground_points_are_and_nowhere_else(day_map, run):
    """Every set's colour appears at its ground points (the --geodetic
    columns, every 5 minutes) and, on the map, only near its
    ground points every 10 s (5 px, the dot of the first point included): a line across the map at the 180 deg wrap,
    or past the last point with a state, would lie far from them."""
    _, root, image = day_map
    frame = map_frame(root)
    dense = rows(run("--geodetic", *DAY, "--step", "PT10S", CATALOGUE))
    inside = np.zeros(image.shape[:2], dtype=bool)
    x0, y0, w, h = (int(round(v)) for v in frame)
    inside[y0 + 2:y0 + h - 1, x0 + 2:x0 + w - 1] = True
    for k, catalog in enumerate(("90001", "90002", "90003", "90004")):
        points = [r for r in dense if r["catalog"] == catalog and r["lat"]]
        lat = np.array([float(r["lat"]) for r in points])
        lon = np.array([float(r["lon"]) for r in points])
        xs, ys = projected(frame, lat, lon)
        colour = root.find(".//%spath[@id='track-%d']" % (SVG, k)).get("stroke")
        mask = pixels.of_colour(image, colour)
        # Later tracks cover earlier ones at their crossings.
        found = [pixels.any_near(mask, x, y, 2) for x, y in zip(xs[::30], ys[::30])]
        assert np.mean(found) > 0.95, (catalog, np.mean(found))
        stray = mask & inside & ~pixels.near_points(mask.shape, xs, ys, 5)
        assert stray.sum() <= 3, (catalog, int(stray.sum()), np.argwhere(stray)[:5])


def test_tracks_cross_the_wrap_to_the_edges(day_map):
    """ORV-LEO 1 crosses the 180 deg meridian: its colour reaches both
    edges of the map, and its path holds no segment longer than half the
    map's width."""
    _, root, image = day_map
    x, y, w, h = map_frame(root)
    path = root.find(".//%spath[@id='track-0']" % SVG).get("d")
    mask = pixels.of_colour(image, "#d62728")
    rows_band = slice(int(y), int(y + h))
    assert mask[rows_band, int(x) + 1:int(x) + 3].any()
    assert mask[rows_band, int(x + w) - 3:int(x + w) - 1].any()
    for piece in path.split("M")[1:]:
        coords = [tuple(map(float, p.split())) for p in piece.split("L")]
        for (xa, _), (xb, _) in zip(coords, coords[1:]):
            assert abs(xb - xa) < w / 2


def test_shores_are_drawn_over_known_places(run, tmp_path, chromium):
    """The shores pass by the Strait of Gibraltar and Cape Horn, and none
    over the open Pacific."""
    svg = run("--format", "svg", "--stop", "0", CATALOGUE)
    root = standalone(svg)
    image = rendered(tmp_path, "shores", svg, chromium)
    frame = map_frame(root)
    shore = pixels.neutral_dark(image)
    for lat, lon in ((36.0, -5.6), (-55.98, -67.27), (51.0, 1.5), (-34.4, 18.5)):
        x, y = projected(frame, lat, lon)
        assert pixels.any_near(shore, x, y, 4), (lat, lon)
    for lat, lon in ((15.0, -135.0), (-40.0, -100.0), (-20.0, 80.0)):
        x, y = projected(frame, lat, lon)
        assert not pixels.any_near(shore, x, y, 12), (lat, lon)


def test_names_are_escaped_and_invalid_bytes_replaced(run, tmp_path):
    with open(CATALOGUE, "rb") as f:
        lines = f.read().split(b"\n")
    lines[0] = b"A<&\"'>\x01\xff\xc3(B"
    tle = tmp_path / "odd.tle"
    tle.write_bytes(b"\n".join(lines))
    for args in (["--stop", "60"], ["--passes", OBSERVER, *DAY]):
        root = standalone(run("--format", "svg", *args, str(tle)))
        text = "".join(root.itertext())
        assert "90001 A<&\"'>\ufffd\ufffd\ufffd(B" in text


@pytest.fixture(scope="module")
def sky_charts(run, tmp_path_factory, chromium):
    svg = run("--format", "svg", "--passes", OBSERVER, "--min-elevation", "10", *DAY,
              CATALOGUE)
    image = rendered(tmp_path_factory.mktemp("sky"), "sky", svg, chromium)
    passes = rows(run("--passes", OBSERVER, "--min-elevation", "10", *DAY, CATALOGUE))
    return standalone(svg), image, passes


def chart_position(rim, az, el):
    """Where azimuth az and elevation el (degrees) lie on a chart of north
    up, azimuth clockwise, the rim at elevation rim_el."""
    cx, cy, r, rim_el = rim
    radius = r * (90.0 - el) / (90.0 - rim_el)
    return cx + radius * math.sin(math.radians(az)), cy - radius * math.cos(math.radians(az))


def test_each_pass_is_marked_at_its_azimuths_and_elevations(sky_charts, run):
    """Per pass: the culmination dot at the azimuth of the --observer row at
    the culmination's instant and at the culmination's elevation, the rise
    and set marks at their azimuths on the minimum elevation, within 2 px."""
    root, image, passes = sky_charts
    charts = [g for g in root.iter(SVG + "g") if (g.get("id") or "").startswith("pass-")]
    assert len(charts) == len(passes) >= 5
    marks = {"culmination": pixels.of_colour(image, "#d62728"),
             "rise": pixels.of_colour(image, "#1a9e1a"),
             "set": pixels.of_colour(image, "#1f5fd6")}
    for chart, p in zip(charts, passes):
        circle = chart.find("%scircle[@class='rim']" % SVG)
        rim = tuple(float(circle.get(k)) for k in ("cx", "cy", "r", "data-elevation"))
        at = rows(run(OBSERVER, "--start", p["culmination"], "--stop", p["culmination"],
                      "--step", "1", CATALOGUE))
        az = float(next(r["az"] for r in at if r["catalog"] == p["catalog"]))
        expected = {"culmination": (az, float(p["culmination_el"]))}
        if p["rise"]:
            expected["rise"] = (float(p["rise_az"]), 10.0)
        if p["set"]:
            expected["set"] = (float(p["set_az"]), 10.0)
        for mark, (mark_az, mark_el) in expected.items():
            x, y = chart_position(rim, mark_az, mark_el)
            seen = pixels.centroid(marks[mark], x, y, 9)
            assert seen is not None, (p, mark)
            assert math.hypot(seen[0] - x, seen[1] - y) < 2.0, (p, mark, seen, (x, y))


def test_north_is_up_and_east_is_right(sky_charts):
    root, _, _ = sky_charts
    chart = next(g for g in root.iter(SVG + "g") if g.get("id") == "pass-0")
    circle = chart.find("%scircle[@class='rim']" % SVG)
    cx, cy = float(circle.get("cx")), float(circle.get("cy"))
    labels = {t.text: (float(t.get("x")), float(t.get("y"))) for t in chart.iter(SVG + "text")}
    assert labels["N"][1] < cy < labels["S"][1]
    assert labels["W"][0] < cx < labels["E"][0]
    legend = "".join(root.find(".//%sg[@id='legend']" % SVG).itertext())
    assert "North up, east right" in legend


def test_no_pass_says_so(run):
    root = standalone(run("--format", "svg", "--passes", OBSERVER, "--min-elevation", "89.9",
                          "--start", "2026-12-21T06:00:00Z", "--stop",
                          "2026-12-21T06:30:00Z", CATALOGUE))
    assert "No pass in the window." in "".join(root.itertext())


def test_a_track_longer_than_one_library_call_is_one_line(run):
    """10001 points take three calls of at most 4096 points: one path per
    set, every point on it, the legend spanning the whole grid."""
    root = standalone(run("--format", "svg", "--stop", "10000", "--step", "1", CATALOGUE))
    path = root.find(".//%spath[@id='track-0']" % SVG).get("d")
    assert path.count("L") + path.count("M") > 10000
    assert len(root.findall(".//%spath[@id='track-0']" % SVG)) == 1
    legend = "".join(root.find(".//%sg[@id='legend']" % SVG).itertext())
    assert "90001 ORV-LEO 1: 2026-12-21T06:00:00.000Z to 2026-12-28T04:40:00.000Z" in legend


def test_the_observer_is_marked_on_the_map(run, tmp_path, chromium):
    svg = run("--format", "svg", "--stop", "0", OBSERVER, CATALOGUE)
    root = standalone(svg)
    image = rendered(tmp_path, "observer", svg, chromium)
    x, y = projected(map_frame(root), PARIS[0], PARIS[1])
    black = pixels.of_colour(image, "#000000", 60)
    centre = pixels.centroid(black, x, y, 8)
    assert centre is not None and math.hypot(centre[0] - x, centre[1] - y) < 1.5, (centre, x, y)
    assert "48.85° N, 2.35° E, 35 m" in "".join(root.itertext())


def test_a_build_without_coastlines_draws_the_graticule_and_says_so(bare_command, tmp_path,
                                                                    chromium):
    import subprocess
    svg = subprocess.run([bare_command, "--format", "svg", "--stop", "0", CATALOGUE],
                         check=True, stdout=subprocess.PIPE).stdout
    root = standalone(svg)
    assert root.find(".//%spath[@id='coastlines']" % SVG) is None
    assert "No coastlines: this build found no coastline data (graticule only)." in "".join(
        root.itertext())
    image = rendered(tmp_path, "bare", svg, chromium)
    frame = map_frame(root)
    shore = pixels.neutral_dark(image)
    for lat, lon in ((36.0, -5.6), (-55.98, -67.27)):
        x, y = projected(frame, lat, lon)
        assert not pixels.any_near(shore, x, y, 4), (lat, lon)
    graticule = pixels.of_colour(image, "#c8c8c8", 30)
    x, y = projected(frame, 45.0, 0.0)  # on the meridian of Greenwich
    assert pixels.any_near(graticule, x, y, 1)
