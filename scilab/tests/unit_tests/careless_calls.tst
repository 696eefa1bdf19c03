// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// What a careless or hostile caller tries, in one table: every argument is
// checked by shape and range as orv-tle checks it, instants are read from
// no matrix that could be two things, and each error names the argument
// and what was given. Then: no point without a state shows a number, and a
// size that memory cannot hold is a Scilab error, never a crash.

source_dir = getenv("ORV_TLE_SOURCE_DIR", pwd());
exec(fullfile(source_dir, "scilab", "tests", "orv_tle_command.sci"), -1);
deg = %pi / 180;
rev_per_day = 2 * %pi / 86400;
leo = [28113.25, 0.0006703, 51.6416 * deg, 130.5360 * deg, 247.4627 * deg, 325.0288 * deg, ..
    15.72125391 * rev_per_day, 0.10270e-3];
one = strcat(string(leo), ", ");
sets = struct("epoch", leo(1), "ecc", leo(2), "incl", leo(3), "argp", leo(4), "raan", leo(5), ..
    "mean_anomaly", leo(6), "mean_motion", leo(7), "bstar", leo(8));
observer = [45.07, 7.69, 240];
start = orv_tle_utc(28113, 21600);
stop = orv_tle_utc(28114, 21600);
pos = [7e6, 0; 0, 7e6; 0, 0];
vel = [0, -7.5e3; 7.5e3, 0; 0, 0];
wrong = "Wrong value for input argument #";
cases = [
    // Latitudes, longitudes, heights, elevations: the command's ranges.
    "orv_tle_geodetic_position(100, 0, 0)", "orv_tle_geodetic_position: " + wrong + "1 (lat): Latitudes in [-90, 90] expected, 100 given."
    "orv_tle_geodetic_position([0, -90.5], [0, 0], [0, 0])", "orv_tle_geodetic_position: " + wrong + "1 (lat): Latitudes in [-90, 90] expected, -90.5 given (entry 2)."
    "orv_tle_geodetic_position(%nan, 0, 0)", "orv_tle_geodetic_position: " + wrong + "1 (lat): Latitudes in [-90, 90] expected, Nan given."
    "orv_tle_geodetic_position(0, %inf, 0)", "orv_tle_geodetic_position: " + wrong + "2 (lon): Finite longitudes expected, Inf given."
    "orv_tle_geodetic_position(0, 0, -%inf)", "orv_tle_geodetic_position: " + wrong + "3 (height): Finite heights expected, -Inf given."
    "orv_tle_look_angles([91, 7, 300], pos, vel)", "orv_tle_look_angles: " + wrong + "1 (observer): A latitude in [-90, 90] and a finite longitude and height expected, [91, 7, 300] given."
    "orv_tle_passes(sets, [45, 7, %inf], start, stop)", "orv_tle_passes: " + wrong + "2 (observer): A latitude in [-90, 90] and a finite longitude and height expected, [45, 7, Inf] given."
    "orv_tle_passes(sets, observer, start, stop, 91)", "orv_tle_passes: " + wrong + "5 (min_elevation): Degrees in [-90, 90] expected, 91 given."
    "orv_tle_passes(sets, observer, start, stop, -90.001)", "orv_tle_passes: " + wrong + "5 (min_elevation): Degrees in [-90, 90] expected, -90.001 given."
    // Codes: the values the library takes, within int32.
    "orv_tle_sgp4(1, " + one + ", 0, 85, 1)", "orv_tle_sgp4: " + wrong + "11 (gravity_code): 72, 84 or 721 expected, 85 given."
    "orv_tle_sgp4(1, " + one + ", 0, 2^32 + 72, 1)", "orv_tle_sgp4: " + wrong + "11 (gravity_code): An integer value expected, 4.295D+09 given."
    "orv_tle_sgp4(1, " + one + ", 0, 72, -1)", "orv_tle_sgp4: " + wrong + "12 (mode_code): 0 or 1 expected, -1 given."
    "orv_tle_sgp4(2^31 + 1, " + one + ", 0, 72, 1)", "orv_tle_sgp4: " + wrong + "1 (init_mode): An integer value expected, 2.147D+09 given."
    "orv_tle_sgp4(0, " + one + ", 0, 72, 1)", "orv_tle_sgp4: " + wrong + "1 (init_mode): 1 or 2 expected, 0 given."
    "orv_tle_passes(sets, observer, start, stop, 0, 84, 2)", "orv_tle_passes: " + wrong + "7 (mode_code): 0 or 1 expected, 2 given."
    "orv_tle_passes(sets, observer, start, stop, 0, int32(-72))", "orv_tle_passes: " + wrong + "6 (gravity_code): 72, 84 or 721 expected, -72 given."
    "orv_tle_convert_frame(""TEME"", ""itrf"", start, pos(:, 1), vel(:, 1))", "orv_tle_convert_frame: " + wrong + "1 (from): ""teme"", ""itrf"" or ""j2000"" expected, ""TEME"" given."
    // Instants: only the type of orv_tle_utc or date-times; no matrix of
    // numbers, which could be one instant or two days.
    "orv_tle_tai_minus_utc([28000, 28001])", "orv_tle_tai_minus_utc: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 1x2 real given."
    "orv_tle_tai_minus_utc([28000; 28001])", "orv_tle_tai_minus_utc: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 2x1 real given."
    "orv_tle_tai_minus_utc(28000.5)", "orv_tle_tai_minus_utc: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 1x1 real given."
    "orv_tle_tai_minus_utc([28000, 28001; 0, 0])", "orv_tle_tai_minus_utc: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 2x2 real given."
    "orv_tle_tai_minus_utc(int32([28113; 0]))", "orv_tle_tai_minus_utc: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 2x1 int32 given."
    "orv_tle_earth_orientation(28113, """")", "orv_tle_earth_orientation: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 1x1 real given."
    "orv_tle_convert_frame(""teme"", ""itrf"", [28113; 0], pos, vel)", "orv_tle_convert_frame: Wrong type for input argument #3 (utc): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 2x1 real given."
    "orv_tle_passes(sets, observer, [28113; 21600], stop)", "orv_tle_passes: Wrong type for input argument #3 (start): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 2x1 real given."
    "orv_tle_passes(sets, observer, start, [28114; 21600])", "orv_tle_passes: Wrong type for input argument #4 (stop): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 2x1 real given."
    "orv_tle_utc_text([28113; 0])", "orv_tle_utc_text: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) expected, 2x1 real given."
    "orv_tle_utc([28113; 0])", "orv_tle_utc: Wrong type for input argument #1 (text): Strings expected, 2x1 real given; give days and seconds as orv_tle_utc(day, second)."
    "orv_tle_tai_minus_utc(orv_tle_utc(28113, -%inf))", "orv_tle_utc: " + wrong + "2 (second): Finite seconds or NaN expected, -Inf given."
    "orv_tle_tai_minus_utc(orv_tle_utc([28113, 28114], [0, %nan]))", "orv_tle_tai_minus_utc: " + wrong + "1 (utc): Finite instants expected, Nan given (entry 4)."
    // Types and shapes, with what was given.
    "orv_tle_geodetic(list(1, 2, 3))", "orv_tle_geodetic: Wrong type for input argument #1 (pos): A real matrix expected, list given."
    "orv_tle_look_angles(observer, pos, vel(:, 1))", "orv_tle_look_angles: Wrong size for input argument #3 (vel): 3x2 expected (as pos, #2), 3x1 given."
    "orv_tle_passes(sets, observer, start, stop, [0, 10])", "orv_tle_passes: Wrong size for input argument #5 (min_elevation): A scalar expected, 1x2 given."
    "orv_tle_read(struct())", "orv_tle_read: Wrong type for input argument #1 (path): A single string expected, struct given."
];
for k = 1:size(cases, 1)
    assert_checkequal(orv_tle_error_of(cases(k, 1)), cases(k, 2));
end

// A column of days is as many instants as days, whichever way it is given.
assert_checkequal(orv_tle_tai_minus_utc(orv_tle_utc([28000; 28001], 0)), ..
    orv_tle_tai_minus_utc(orv_tle_utc([28000, 28001], [0, 0])));
assert_checkequal(size(orv_tle_tai_minus_utc(orv_tle_utc([28000; 28001], 0))), [1, 2]);

// No point without a state shows a number. A set of eccentricity 0.99 has
// points whose osculating elements are not defined (-999): their state is
// the library's, their elements NaN. The same set with a mean motion that
// fails at some points after good ones (init_mode 2): NaN everywhere
// there, never an earlier point's numbers, and the same whatever the other
// times of the call.
t = 0:600:86400;
[p, v, o, s] = orv_tle_sgp4(1, 28113.25, 0.99, 63.4 * deg, 270 * deg, 300 * deg, 10 * deg, ..
    2 * rev_per_day, 0, t, 72, 1);
no_elements = find(s == -999);
assert_checktrue(no_elements <> [] & or(s == 0));
assert_checktrue(and(isnan(o(:, no_elements))));
assert_checktrue(and(~isnan([p(:, no_elements); v(:, no_elements)])));
assert_checktrue(and(~isnan(o(:, s == 0))));
n = 6;
motion = leo(7) * [1, 1, -1, 1, 0, %nan];
[p, v, o, s] = orv_tle_sgp4(2, leo(1) * ones(1, n), leo(2) * ones(1, n), leo(3) * ones(1, n), ..
    leo(4) * ones(1, n), leo(5) * ones(1, n), leo(6) * ones(1, n), motion, leo(8) * ones(1, n), ..
    (0:n - 1) * 60, 72, 1);
// (Point 5 has status 2; points 3 and 6 have no state either, whatever
// status the library gives them.)
assert_checkequal(s(5), 2);
failed = [3, 5, 6];
assert_checktrue(and(isnan([p(:, failed); v(:, failed); o(:, failed)])));
assert_checktrue(and(~isnan([p(:, 4); v(:, 4); o(:, 4)])));
for k = failed
    [pk, vk, ok] = orv_tle_sgp4(1, leo(1), leo(2), leo(3), leo(4), leo(5), leo(6), motion(k), ..
        leo(8), (k - 1) * 60, 72, 1);
    assert_checkequal(list(p(:, k), v(:, k), o(:, k)), list(pk, vk, ok));
end

// A time row whose results memory cannot hold: a Scilab error naming time,
// in a Scilab of its own under a limit of 1.5 GB (the 1x1.5e7 row itself fits).
script = fullfile(TMPDIR, "huge_time.sce");
mputl(["exec(" + sci2exp(fullfile(source_dir, "scilab", "loader.sce")) + ", -1);"
    "t = zeros(1, 1.5e7);"
    "try"
    "    orv_tle_sgp4(1, " + one + ", t, 72, 1);"
    "    mprintf(""no error\n"");"
    "catch"
    "    mprintf(""%s\n"", lasterror());"
    "end"], script);
[output, status] = unix_g("ulimit -v 1500000; scilab-cli -nb -quit -f " + script + " </dev/null 2>&1");
assert_checkequal(status, 0);
assert_checkequal(output($), "orv_tle_sgp4: Wrong size for input argument #10 (time): 1x15000000 needs 1.7 GB, which can not be allocated.");
