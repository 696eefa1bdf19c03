// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// The worked example of docs/scilab.md runs, from the top of the source
// tree, with its graphics calls recorded (scilab-cli has no graphics).
// ORV_TLE_SOURCE_DIR names the source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("docs_example.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
page = mgetl(fullfile(source_dir, "docs", "scilab.md"));
heading = find(page == "## A worked example");
assert_checkequal(size(heading, "*"), 1);
starts = find(page == "```scilab");
ends = find(page == "```");
first = starts(find(starts > heading, 1));
last = ends(find(ends > first, 1));
block = page(first + 1:last - 1);

global plotted
plotted = list();
funcprot(0);
function plot2d(x, y)
    global plotted
    plotted($ + 1) = list("plot2d", x, y);
endfunction
function xtitle(varargin)
    global plotted
    plotted($ + 1) = list("xtitle", varargin(:));
endfunction
function f = gcf()
    f = "figure";
endfunction
function xs2png(f, file)
    global plotted
    plotted($ + 1) = list("xs2png", f, file);
endfunction

here = pwd();
cd(source_dir);
code = fullfile(TMPDIR, "docs_example.sce");
mputl(block, code);
exec(code, -1);
cd(here);

// A day every minute, geodetic heights of a low orbit in km, and its
// passes, as the page says.
assert_checkequal(size(plotted), 3);
assert_checkequal(plotted(1)(1), "plot2d");
assert_checkequal(plotted(1)(2), (0:60:86400) / 3600);
assert_checkequal(plotted(1)(3), height / 1e3);
assert_checkequal(size(height), [1, 1441]);
printed = msprintf("%.1f to %.1f km above WGS-84, latitudes %.2f to %.2f deg", ..
    min(height) / 1e3, max(height) / 1e3, min(lat), max(lat));
assert_checktrue(grep(page, printed) <> []);
printed = msprintf("%d passes over Turin above 10 deg; the first rises at %s", ..
    size(mine, "*"), orv_tle_utc_text(passes.rise(mine(1))));
assert_checktrue(grep(page, printed) <> []);
assert_checkequal(plotted(2)(2), "ORV-LEO 1");
assert_checkequal(plotted(3)(3), "orv-leo-1.png");
