#!/usr/bin/env python3
"""The pictures of the documentation, and the rendering of SVG to PNG that
their tests share.

    python3 scripts/pictures.py BUILD_TREE [OUT_DIR]

runs BUILD_TREE/tools/orv-tle on the worked examples of docs/command.md
(a day of the bundled catalogue's ground tracks; a pass of ORV-LEO 1 over
Paris) with --format svg, and renders each SVG to a PNG of its own size in
OUT_DIR (docs/images/ when not given) with headless Chromium: the one on
PATH (chromium, chromium-browser), or the program named by the variable
ORV_CHROMIUM.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, "examples", "catalogue.tle")

# name: the arguments of orv-tle that make it (the catalogue is added).
EXAMPLES = {
    "ground-tracks": ["--format", "svg", "--start", "2026-12-21T06:00:00Z", "--step", "PT1M"],
    "pass-over-paris": ["--format", "svg", "--passes", "--observer=48.85,2.35,35",
                        "--min-elevation", "10", "--start", "2026-12-21T15:00:00Z",
                        "--stop", "2026-12-21T15:10:00Z"],
}


def chromium():
    """The Chromium program to render with, or None."""
    chosen = os.environ.get("ORV_CHROMIUM")
    if chosen:
        return chosen
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def svg_size(svg_text):
    """(width, height) in px of the root element of an SVG document."""
    root = re.search(r"<svg\b[^>]*>", svg_text).group(0)
    return (int(re.search(r'\bwidth="(\d+)"', root).group(1)),
            int(re.search(r'\bheight="(\d+)"', root).group(1)))


def render(svg_path, png_path, program=None):
    """Renders the SVG file to a PNG of the document's size, one px per px,
    with headless Chromium in a fresh profile (no network, no sandbox only
    when running as root, where Chromium refuses it; /tmp rather than a
    small /dev/shm)."""
    program = program or chromium()
    if program is None:
        raise RuntimeError("no Chromium: install Debian's chromium or set ORV_CHROMIUM")
    with open(svg_path, encoding="utf-8") as f:
        width, height = svg_size(f.read())
    with tempfile.TemporaryDirectory() as profile:
        args = [program, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-dev-shm-usage", "--user-data-dir=" + profile,
                "--hide-scrollbars",
                "--force-device-scale-factor=1", "--window-size=%d,%d" % (width, height),
                "--screenshot=" + os.path.abspath(png_path)]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        args.append("file://" + os.path.abspath(svg_path))
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       stdin=subprocess.DEVNULL, timeout=120)
    if not os.path.exists(png_path):
        raise RuntimeError("Chromium wrote no screenshot of %s" % svg_path)


def make_svg(command, name, svg_path):
    """Runs orv-tle for the example `name` into svg_path."""
    with open(svg_path, "wb") as out:
        subprocess.run([command] + EXAMPLES[name] + [CATALOGUE], check=True, stdout=out)


def regenerate(build_tree, out_dir, program=None):
    """Makes and renders every example into out_dir; returns the PNG paths."""
    command = os.path.join(build_tree, "tools", "orv-tle")
    os.makedirs(out_dir, exist_ok=True)
    made = []
    with tempfile.TemporaryDirectory() as work:
        for name in EXAMPLES:
            svg_path = os.path.join(work, name + ".svg")
            make_svg(command, name, svg_path)
            png_path = os.path.join(out_dir, name + ".png")
            render(svg_path, png_path, program)
            made.append(png_path)
    return made


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out_dir = argv[2] if len(argv) == 3 else os.path.join(ROOT, "docs", "images")
    for path in regenerate(os.path.abspath(argv[1]), out_dir):
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
