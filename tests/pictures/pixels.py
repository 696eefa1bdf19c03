"""Looking at rendered pictures: colours, where they are, and how far they
lie from where they should."""

import numpy as np
from PIL import Image


def load(path):
    """A PNG as an (height, width, 3) array of uint8."""
    with Image.open(path) as image:
        return np.asarray(image.convert("RGB"))


def rgb(hex_colour):
    return np.array([int(hex_colour[k:k + 2], 16) for k in (1, 3, 5)], dtype=float)


def of_colour(image, hex_colour, tolerance=60.0):
    """Where the image has (nearly) the colour: a boolean (height, width)."""
    return np.linalg.norm(image.astype(float) - rgb(hex_colour), axis=2) < tolerance


def neutral_dark(image, lightest=170):
    """Grey pixels darker than `lightest`: lines of shores, not the lighter graticule."""
    img = image.astype(int)
    spread = img.max(axis=2) - img.min(axis=2)
    return (spread < 25) & (img.max(axis=2) < lightest) & (img.max(axis=2) > 40)


def any_near(mask, x, y, radius):
    """Whether mask holds a pixel within `radius` px (a square) of (x, y)."""
    h, w = mask.shape
    x0, x1 = max(0, int(round(x - radius))), min(w, int(round(x + radius)) + 1)
    y0, y1 = max(0, int(round(y - radius))), min(h, int(round(y + radius)) + 1)
    return x0 < x1 and y0 < y1 and bool(mask[y0:y1, x0:x1].any())


def near_points(shape, xs, ys, radius):
    """A boolean image of the pixels within `radius` px (a square) of any
    of the points."""
    h, w = shape
    hit = np.zeros(shape, dtype=bool)
    xs, ys = np.asarray(xs), np.asarray(ys)
    keep = np.isfinite(xs) & np.isfinite(ys)
    cx = np.clip(np.round(xs[keep]).astype(int), 0, w - 1)
    cy = np.clip(np.round(ys[keep]).astype(int), 0, h - 1)
    hit[cy, cx] = True
    grown = hit.copy()
    r = int(np.ceil(radius))
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            grown |= np.roll(np.roll(hit, dy, axis=0), dx, axis=1)
    return grown


def centroid(mask, x, y, radius):
    """The mean position of the mask's pixels within `radius` px of (x, y),
    or None when there are none."""
    h, w = mask.shape
    yy, xx = np.mgrid[0:h, 0:w]
    inside = mask & ((xx - x) ** 2 + (yy - y) ** 2 <= radius ** 2)
    if not inside.any():
        return None
    return float(xx[inside].mean()), float(yy[inside].mean())
