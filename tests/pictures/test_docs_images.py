"""docs/images/ holds what scripts/pictures.py makes today: each picture
rendered afresh matches the checked-in one but for fonts and antialiasing."""

import os

import numpy as np

import pictures
import pixels
from conftest import ROOT


def test_documentation_pictures_are_up_to_date(build_tree, chromium, tmp_path):
    made = pictures.regenerate(build_tree, str(tmp_path), chromium)
    assert len(made) == len(pictures.EXAMPLES)
    for path in made:
        name = os.path.basename(path)
        kept = pixels.load(os.path.join(ROOT, "docs", "images", name))
        fresh = pixels.load(path)
        assert kept.shape == fresh.shape, name
        difference = np.abs(kept.astype(int) - fresh.astype(int)).max(axis=2)
        # Text drawn in another font moves a few per cent of the pixels;
        # a moved track or chart moves more, and a changed size fails above.
        assert (difference > 64).mean() < 0.02, (name, (difference > 64).mean())
        assert difference.mean() < 4.0, (name, difference.mean())
