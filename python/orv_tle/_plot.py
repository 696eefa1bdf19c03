"""Pictures with matplotlib (imported on use; Debian: python3-matplotlib):
the ground tracks of a Propagation and the sky charts of Passes, drawn as
orv-tle --format svg draws them, with the same shores (the host library's,
Orv_tools_coastline_points) and the same conventions:

- a map of longitude (x, -180 to 180) against latitude (y, -90 to 90),
  each track broken where a point has no state and where it crosses the
  180 deg meridian, where it runs to the map's edge at the interpolated
  latitude and goes on from the other edge; a dot marks each track's
  first point;
- a polar chart with north at the top and azimuth clockwise (east to the
  right, as on a compass card), the elevation from the rim (0 deg, or the
  minimum elevation when it is below 0) to the zenith at the centre.
"""

import ctypes

import numpy as np

# The command's colours of tracks, in turn.
TRACK_COLOURS = ("#d62728", "#1f5fd6", "#1a9e1a", "#ff8c00", "#9b30d9", "#8c564b", "#e0379e",
                 "#00a5b8", "#a6a600", "#002a80")
COAST_COLOUR = "#707070"
RISE_COLOUR, CULMINATION_COLOUR, SET_COLOUR = "#1a9e1a", "#d62728", "#1f5fd6"

# Colours of the paths of passes: those of the tracks but the marks'.
PATH_COLOURS = ("#ff8c00", "#9b30d9", "#8c564b", "#e0379e", "#00a5b8", "#a6a600", "#002a80")

# Points along a pass's path, as the command samples it.
SKY_SAMPLES = 181


def _pyplot():
    try:
        import matplotlib.pyplot as plt
    except ImportError:
        raise ImportError("orv_tle's plots need matplotlib (Debian: python3-matplotlib)") from None
    return plt


def coastlines(host):
    """(lon, lat, source): the host library's shores in degrees, the lines
    separated by NaN; empty arrays and "" for a build without them."""
    count = host.coastline_points(None, None, 0)
    lon, lat = np.empty(count), np.empty(count)
    if count:
        host.coastline_points(lon.ctypes.data, lat.ctypes.data, count)
    return lon, lat, ctypes.string_at(host.coastline_source()).decode("utf-8", "replace")


def track_lines(lat, lon):
    """The x (longitude) and y (latitude) of a track's lines, NaN between
    them: broken at a point that is not finite, and at a crossing of the
    180 deg meridian (taken the shorter way round), where each side runs
    to the edge at the latitude interpolated on the crossing."""
    x, y = [], []
    previous = None
    for la, lo in zip(np.asarray(lat, dtype=float), np.asarray(lon, dtype=float)):
        if not (np.isfinite(la) and np.isfinite(lo)):
            if previous is not None:
                x.append(np.nan)
                y.append(np.nan)
            previous = None
            continue
        if previous is not None and abs(lo - previous[1]) > 180.0:
            edge = 180.0 if previous[1] > 0.0 else -180.0
            unwrapped = lo + 2.0 * edge
            cross = previous[0] + (la - previous[0]) * (edge - previous[1]) / (
                unwrapped - previous[1])
            x += [edge, np.nan, -edge]
            y += [cross, np.nan, cross]
        x.append(lo)
        y.append(la)
        previous = (la, lo)
    return np.array(x), np.array(y)


def ground_track(propagation, ax=None, *, coast=True, jobs=None):
    """See Propagation.plot_ground_track."""
    lat, lon, _ = propagation.geodetic(jobs=jobs)
    lat, lon = np.atleast_2d(lat), np.atleast_2d(lon)
    sets = propagation.sets
    catalog, name = np.atleast_1d(sets.catalog), np.atleast_1d(sets.name)
    if ax is None:
        _, ax = _pyplot().subplots(figsize=(12, 6.6))
    ax.set_facecolor("#f2f6fa")
    if coast:
        c_lon, c_lat, source = coastlines(propagation._host())
        if c_lon.size:
            ax.plot(c_lon, c_lat, color=COAST_COLOUR, linewidth=0.6, zorder=1)
        else:
            ax.text(0.5, 0.02, "No coastlines: this build found no coastline data",
                    transform=ax.transAxes, ha="center", fontsize=8)
    for k in range(lat.shape[0]):
        colour = TRACK_COLOURS[k % len(TRACK_COLOURS)]
        x, y = track_lines(lat[k], lon[k])
        label = "%d %s" % (catalog[k], name[k]) if name[k] else str(catalog[k])
        ax.plot(x, y, color=colour, linewidth=1.5, label=label, zorder=2)
        first = np.flatnonzero(np.isfinite(x))
        if first.size:
            ax.plot(x[first[0]], y[first[0]], "o", color=colour, markersize=5, zorder=3)
    ax.set_xlim(-180.0, 180.0)
    ax.set_ylim(-90.0, 90.0)
    ax.set_aspect("equal")
    ax.set_xticks(np.arange(-180, 181, 30))
    ax.set_yticks(np.arange(-90, 91, 30))
    ax.grid(True, color="#c8c8c8", linewidth=0.8, zorder=0)
    ax.set_xlabel("longitude, degrees east")
    ax.set_ylabel("latitude, degrees")
    ax.set_title("Ground tracks")
    ax.legend(loc="upper left", bbox_to_anchor=(0.0, -0.12), ncol=2, fontsize=8, frameon=False)
    return ax


def _pass_times(passes, k, samples):
    """The instants of pass k's path, datetime64[ns]: from its rise (or the
    window's start) to its set (or the window's stop)."""
    start = passes.rise[k] if not np.isnat(passes.rise[k]) else np.datetime64(passes.start, "ns")
    stop = passes.set[k] if not np.isnat(passes.set[k]) else np.datetime64(passes.stop, "ns")
    span = (stop - start).astype(np.int64)
    steps = np.round(np.linspace(0, span, samples)).astype(np.int64)
    return start + steps.astype("timedelta64[ns]")


def sky(passes, ax=None, *, which=None, samples=SKY_SAMPLES, jobs=None):
    """See Passes.plot_sky."""
    if ax is None:
        fig = _pyplot().figure(figsize=(6, 6.4))
        ax = fig.add_subplot(projection="polar")
    if getattr(ax, "name", None) != "polar":
        raise ValueError("plot_sky draws on polar axes (projection=\"polar\")")
    rim = min(0.0, float(passes.min_elevation))
    ax.set_theta_zero_location("N")
    ax.set_theta_direction(-1)
    ax.set_rlim(0.0, 90.0 - rim)
    ax.set_rticks([90.0 - el for el in (60, 30, 0) if el > rim])
    ax.set_yticklabels(["%d°" % el for el in (60, 30, 0) if el > rim], fontsize=8)
    ax.set_xticks(np.radians(np.arange(0, 360, 45)))
    ax.set_xticklabels(["N", "NE", "E", "SE", "S", "SW", "W", "NW"])
    chosen = range(len(passes)) if which is None else np.atleast_1d(which)
    for n, k in enumerate(chosen):
        k = int(k)
        one = passes.sets[int(passes.index[k])]
        times = np.append(_pass_times(passes, k, samples), passes.culmination[k])
        seen = one.propagate(times, gravity=passes.gravity, mode=passes.mode,
                             eop=passes.eop).look_angles(passes.observer, jobs=jobs)
        az, el = seen.az, seen.el
        colour = PATH_COLOURS[n % len(PATH_COLOURS)]
        label = "%d %s" % (passes.catalog[k], passes.name[k])
        ax.plot(np.radians(az[:-1]), 90.0 - el[:-1], color=colour, linewidth=1.5, label=label,
                zorder=2)
        if not np.isnat(passes.rise[k]):
            ax.plot(np.radians(passes.rise_az[k]), 90.0 - passes.min_elevation, "o",
                    markerfacecolor="none", markeredgecolor=RISE_COLOUR, markeredgewidth=2,
                    markersize=8, zorder=3)
        if not np.isnat(passes.set[k]):
            ax.plot(np.radians(passes.set_az[k]), 90.0 - passes.min_elevation, "s",
                    markerfacecolor="none", markeredgecolor=SET_COLOUR, markeredgewidth=2,
                    markersize=8, zorder=3)
        if np.isfinite(az[-1]):
            ax.plot(np.radians(az[-1]), 90.0 - passes.culmination_el[k], "o",
                    color=CULMINATION_COLOUR, markersize=7, zorder=4)
    ax.set_title("Passes: north up, east right (azimuth clockwise)", fontsize=10)
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.06), fontsize=8, frameon=False)
    return ax


# Colours of a screening's events and of its threshold.
EVENT_COLOUR, THRESHOLD_COLOUR = "#d62728", "#1f5fd6"


def conjunction_events(conjunctions, ax=None):
    """See Conjunctions.plot."""
    if ax is None:
        _, ax = _pyplot().subplots(figsize=(10, 5))
    hours = (conjunctions.tca - conjunctions.start) / np.timedelta64(1, "us") / 3.6e9
    window = float((conjunctions.stop - conjunctions.start) / np.timedelta64(1, "us") / 3.6e9)
    km = conjunctions.range / 1000.0
    ax.axhline(conjunctions.threshold / 1000.0, color=THRESHOLD_COLOUR, linewidth=1.2,
               label="threshold, %g km" % (conjunctions.threshold / 1000.0), zorder=1)
    ax.plot(hours, km, "o", color=EVENT_COLOUR, markersize=5, linestyle="none",
            label="%d events (least range at tca)" % len(conjunctions), zorder=2)
    ax.set_xlim(0.0, window)
    ax.set_ylim(0.0, conjunctions.threshold / 1000.0 * 1.1)
    ax.set_xlabel("hours after %s UTC" % np.datetime_as_string(conjunctions.start, unit="s"))
    ax.set_ylabel("range, km")
    ax.set_title("Conjunctions")
    ax.grid(True, color="#c8c8c8", linewidth=0.8, zorder=0)
    ax.legend(loc="upper right", fontsize=8)
    return ax
