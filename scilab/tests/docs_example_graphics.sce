// The worked example of docs/scilab.md with its graphics, in a Scilab that
// has them (scilab-adv-cli under a virtual display): run from a folder
// where "scilab" and "examples" are the source tree's, it writes its plot
// there (orv-leo-1.png). ORV_TLE_SOURCE_DIR names the source tree. The
// stage scripts/stages/scilab.sh runs it.
page = mgetl(fullfile(getenv("ORV_TLE_SOURCE_DIR"), "docs", "scilab.md"));
heading = find(page == "## A worked example");
starts = find(page == "```scilab");
ends = find(page == "```");
first = starts(find(starts > heading, 1));
last = ends(find(ends > first, 1));
code = fullfile(TMPDIR, "docs_example.sce");
mputl(page(first + 1:last - 1), code);
exec(code, -1);
