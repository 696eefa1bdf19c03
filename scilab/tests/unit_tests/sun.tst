// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_sunlight, orv_tle_sun_elevation, orv_tle_doppler and
// orv_tle_visible_passes: orv-tle's cells of --illumination, --sun,
// --frequency and --passes --visible, to the bit, and every error.
// ORV_TLE_COMMAND names orv-tle, ORV_TLE_SOURCE_DIR the source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("sun.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
exec(fullfile(source_dir, "scilab", "tests", "orv_tle_command.sci"), -1);
catalogue = fullfile(source_dir, "examples", "catalogue.tle");
observer = [48.85, 2.35, 35];
window = " --start 2026-12-21T06:00:00Z --stop 2026-12-23T06:00:00Z --observer=48.85,2.35,35 ";

// The columns of rows, from the command's own TEME states and instants.
arguments = "--step PT9M --sun --frequency 437.1e6 --illumination" + window + """" + catalogue + """";
[columns, cells, status] = orv_tle_command_csv(arguments);
assert_checkequal(status, 0);
assert_checkequal(columns($-3:$), ["sun_el", "doppler", "sun_fraction", "illumination"]);
state = find(cells(:, find(columns == "x")) <> "");
assert_checktrue(size(state, "*") > 100);
utc = cells(state, find(columns == "utc"))';
pos = orv_tle_command_values(columns, cells(state, :), ["x", "y", "z"])';
[fraction, illumination] = orv_tle_sunlight(utc, pos);
assert_checkequal(fraction, orv_tle_command_values(columns, cells(state, :), "sun_fraction")');
assert_checkequal(illumination, cells(state, find(columns == "illumination"))');
assert_checktrue(or(illumination == "sunlit") & or(illumination == "umbra"));
assert_checkequal(orv_tle_sun_elevation(observer, utc), ..
    orv_tle_command_values(columns, cells(state, :), "sun_el")');
rate = orv_tle_command_values(columns, cells(state, :), "range_rate")';
assert_checkequal(orv_tle_doppler(rate, 437.1e6), orv_tle_command_values(columns, cells(state, :), "doppler")');
// The Doppler factor, and a matrix keeps its shape.
assert_checkequal(orv_tle_doppler([-7000, 0; 0, 7000]), [-7000, 0; 0, 7000] / -299792458);
assert_checkequal(orv_tle_doppler([]), []);
// One instant for every state; refraction lifts the horizon.
[f1, s1] = orv_tle_sunlight(utc(1), pos(:, 1:3));
assert_checkequal(size(f1), [1, 3]);
assert_checkequal(f1(1), fraction(1));
[columns, cells] = orv_tle_command_csv("--step PT9M --sun=refracted" + window + """" + catalogue + """");
refracted = orv_tle_command_values(columns, cells(state, :), "sun_el")';
assert_checkequal(orv_tle_sun_elevation(observer, utc, %t), refracted);

// Visible passes: the rows of --passes --visible, for each twilight.
sets = orv_tle_read(catalogue);
names = ["civil", "nautical", "astronomical"];
for k = 1:3
    p = orv_tle_visible_passes(sets, observer, "2026-12-21T06:00:00Z", "2026-12-23T06:00:00Z", 0, names(k));
    [columns, cells, status] = orv_tle_command_csv("--passes --visible=" + names(k) + window + """" + catalogue + """");
    assert_checkequal(status, 0);
    assert_checkequal(columns($-4:$), ["illumination", "visible_start", "visible_end", "visible_el", "visible_az"]);
    assert_checkequal(size(p.index, "*"), size(cells, 1));
    assert_checkequal(strtod(cells(:, 1))', sets.catalog(p.index));
    assert_checkequal([orv_tle_utc_text(p.visible_start); orv_tle_utc_text(p.visible_end)], cells(:, [12, 13])');
    assert_checkequal([p.visible_el; p.visible_az], strtod(cells(:, [14, 15]))');
    assert_checkequal(p.illumination, cells(:, 11)');
end
// The default twilight is nautical.
assert_checkequal(orv_tle_visible_passes(sets, observer, "2026-12-21T06:00:00Z", "2026-12-23T06:00:00Z"), ..
    orv_tle_visible_passes(sets, observer, "2026-12-21T06:00:00Z", "2026-12-23T06:00:00Z", 0, "nautical"));

// Errors.
cases = [
    "orv_tle_sunlight(utc)", "orv_tle_sunlight: Wrong number of input arguments: 2 expected, 1 given."
    "orv_tle_sunlight(utc(1:2), pos(:, 1:3))", ..
    "orv_tle_sunlight: Wrong size for input argument #1 (utc): 1 or 3 instants expected (as pos, #2), 2 given."
    "orv_tle_sun_elevation(observer, utc, 1)", ..
    "orv_tle_sun_elevation: Wrong type for input argument #3 (refracted): A boolean expected, 1x1 real given."
    "orv_tle_doppler(rate, 0)", ..
    "orv_tle_doppler: Wrong value for input argument #2 (frequency): A frequency in Hz above 0 expected, 0 given."
    "orv_tle_visible_passes(sets, observer, ""2026-12-21T06:00:00Z"", ""2026-12-22T06:00:00Z"", 0, ""dusk"")", ..
    "orv_tle_visible_passes: Wrong value for input argument #6 (twilight): ""civil"", ""nautical"" or ""astronomical"" expected, 1x1 string given."
    "orv_tle_visible_passes(sets, observer, ""2026-12-21T06:00:00Z"", ""2026-12-22T06:00:00Z"", 0, ""civil"", 73)", ..
    "orv_tle_visible_passes: Wrong value for input argument #7 (gravity_code): 72, 84 or 721 expected, 73 given."
];
for k = 1:size(cases, 1)
    assert_checkequal(orv_tle_error_of(cases(k, 1)), cases(k, 2));
end
