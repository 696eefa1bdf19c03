// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_conjunctions: orv-tle --conjunctions's rows, range bit for bit,
// and every error. ORV_TLE_COMMAND names orv-tle, ORV_TLE_SOURCE_DIR the
// source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("conjunctions.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
exec(fullfile(source_dir, "scilab", "tests", "orv_tle_command.sci"), -1);
catalogue = fullfile(source_dir, "examples", "catalogue.tle");

// The command's events, within 5000 km over a day and within 20000 km
// over two.
for window = [1, 2]
    threshold = [5e6, 2e7](window);
    stop = orv_tle_utc(28113 + window, 21600);
    events = orv_tle_conjunctions(catalogue, "2026-12-21T06:00Z", stop, threshold);
    [columns, cells, status] = orv_tle_command_csv(msprintf( ..
        "--conjunctions --start 2026-12-21T06:00Z --stop %s --threshold %.17g ""%s""", ..
        orv_tle_utc_text(stop), threshold, catalogue));
    assert_checkequal(status, 0);
    assert_checktrue(size(cells, 1) >= 2);
    assert_checkequal(size(events.range, "*"), size(cells, 1));
    values = orv_tle_command_values(columns, cells, ["catalog_1", "catalog_2", "range", ..
        "relative_speed", "days_since_epoch_1"]);
    assert_checkequal(events.catalog_1', values(:, 1));
    assert_checkequal(events.catalog_2', values(:, 2));
    assert_checkequal(events.range', values(:, 3));
    assert_checkequal(events.relative_speed', values(:, 4));
    assert_checkequal(events.days_since_epoch_1', values(:, 5));
    assert_checkequal(orv_tle_utc_text(events.tca)', cells(:, find(columns == "tca")));
    assert_checktrue(and(events.index_1 < events.index_2));
end

// One day after start by default, 5000 m by default.
default = orv_tle_conjunctions(catalogue, "2026-12-21T06:00Z");
assert_checkequal(size(default.range, 2), 0);
day = orv_tle_conjunctions(catalogue, "2026-12-21T06:00Z", [], 5e6);
assert_checkequal(size(day.range, "*"), 2);

// Errors.
assert_checktrue(strindex(orv_tle_error_of("orv_tle_conjunctions(catalogue)"), "Wrong number") <> []);
assert_checktrue(strindex(orv_tle_error_of( ..
    "orv_tle_conjunctions(catalogue, ""2026-12-21T06:00Z"", [], -1)"), "threshold") <> []);
assert_checktrue(strindex(orv_tle_error_of( ..
    "orv_tle_conjunctions(catalogue, ""2026-12-21T06:00Z"", ""2026-12-20T06:00Z"")"), "length") <> []);
assert_checktrue(strindex(orv_tle_error_of( ..
    "orv_tle_conjunctions(catalogue + "".missing"", ""2026-12-21T06:00Z"")"), "missing") <> []);
assert_checktrue(strindex(orv_tle_error_of( ..
    "orv_tle_conjunctions(catalogue, ""2026-12-21T06:00Z"", [], [1, 2])"), "scalar") <> []);
