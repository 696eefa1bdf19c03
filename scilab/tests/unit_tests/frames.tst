// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_convert_frame, orv_tle_earth_orientation, orv_tle_tai_minus_utc:
// their results equal to the bit those of direct calls of the host
// library in this session, orv-tle's --frame columns, known values, and
// every error. ORV_TLE_COMMAND names orv-tle, ORV_TLE_SOURCE_DIR the
// source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("frames.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
exec(fullfile(source_dir, "scilab", "tests", "orv_tle_command.sci"), -1);
catalogue = fullfile(source_dir, "examples", "catalogue.tle");
// Earth orientation of 2026 December 14 to 2027 January 10 (made up).
finals = fullfile(source_dir, "scilab", "tests", "unit_tests", "finals2000A_2026_12.txt");
sets = orv_tle_read(catalogue);

// The TEME states of set k at times t (s since its epoch) and their UTC
// instants as orv-tle forms them.
function [pos, vel, point_status, utc] = states_of(sets, k, t)
    [pos, vel, osc, point_status] = orv_tle_sgp4(1, sets.epoch(k), sets.ecc(k), sets.incl(k), ..
        sets.argp(k), sets.raan(k), sets.mean_anomaly(k), sets.mean_motion(k), sets.bstar(k), ..
        t, 72, 1);
    utc = orv_tle_utc(sets.epoch_day(k), sets.epoch_fraction(k) * 86400 + t);
endfunction

// Orv_tools_eop_file_values and Orv_tools_convert_frame called here.
function [p, v, status] = direct_convert(from, to, set_count, utc, pos, vel, eop_path)
    T = size(utc.day, 2);
    n = size(pos, 2);
    [u, x, y, l, eop_status, message] = call("Orv_tools_eop_file_values", ..
        eop_path, 1, "c", T, 2, "i", utc.day, 3, "d", utc.second, 4, "d", 512, 11, "i", ..
        "out", [1, T], 5, "d", [1, T], 6, "d", [1, T], 7, "d", [1, T], 8, "d", [1, 1], 9, "i", ..
        [1, 512], 10, "c");
    assert_checkequal(eop_status, 0);
    [p, v, status] = call("Orv_tools_convert_frame", ..
        from, 1, "i", to, 2, "i", set_count, 3, "i", T, 4, "i", utc.day, 5, "d", ..
        utc.second, 6, "d", u, 7, "d", x, 8, "d", y, 9, "d", l, 10, "d", pos, 11, "d", vel, 12, "d", ..
        "out", [3, n], 13, "d", [3, n], 14, "d", [1, 1], 15, "i");
endfunction

// Every pair of frames, with and without Earth orientation, an instant per
// state: the bits of the direct call.
frames = ["teme", "itrf", "j2000"];
t = 0:3600:86400;
[pos, vel, point_status, utc] = states_of(sets, 1, t);
for eop_path = ["", finals]
    for from = 1:3
        for to = 1:3
            if eop_path == "" then
                [p, v] = orv_tle_convert_frame(frames(from), frames(to), utc, pos, vel);
            else
                [p, v] = orv_tle_convert_frame(frames(from), frames(to), utc, pos, vel, eop_path);
            end
            [p_direct, v_direct, status] = direct_convert(from - 1, to - 1, 1, utc, pos, vel, eop_path);
            assert_checkequal(status, 0);
            assert_checkequal(p, p_direct);
            assert_checkequal(v, v_direct);
            // TEME to TEME is the identity; ITRF and J2000 to themselves
            // go through TEME, so round.
            if from == 1 & to == 1 then
                assert_checkequal([p; v], [pos; vel]);
            end
        end
    end
end

// One instant shared by every state: the states of four sets at once.
one = orv_tle_utc(28113, 43200);
all_pos = [];
all_vel = [];
for k = 1:4
    [p1, v1] = states_of(sets, k, 21600);
    all_pos = [all_pos, p1];
    all_vel = [all_vel, v1];
end
[p, v] = orv_tle_convert_frame("teme", "itrf", one, all_pos, all_vel, finals);
[p_direct, v_direct] = direct_convert(0, 1, 4, one, all_pos, all_vel, finals);
assert_checkequal([p; v], [p_direct; v_direct]);
[p_each] = orv_tle_convert_frame("teme", "itrf", orv_tle_utc(28113 * ones(1, 4), 43200), all_pos, all_vel, finals);
assert_checkequal(p_each, p);

// Days since 1950 January 1 with a fraction are given as orv_tle_utc(day, 0)
// (the library carries the fraction); date-times are the instants orv_tle_utc gives.
days = 28113.25 + t / 86400;
[p, v] = orv_tle_convert_frame("teme", "j2000", orv_tle_utc(days, 0), pos, vel);
[p_direct, v_direct] = direct_convert(0, 2, 1, orv_tle_utc(days, 0), pos, vel, "");
assert_checkequal([p; v], [p_direct; v_direct]);
text = orv_tle_utc_text(utc);
[p, v] = orv_tle_convert_frame("teme", "itrf", text, pos, vel);
[p_direct, v_direct] = direct_convert(0, 1, 1, orv_tle_utc(text), pos, vel, "");
assert_checkequal([p; v], [p_direct; v_direct]);

// No states.
[p, v] = orv_tle_convert_frame("teme", "itrf", orv_tle_utc([], []), [], []);
assert_checkequal(p, []);
assert_checkequal(v, []);

// orv-tle --frame: every set over a day from its epoch, the states of the
// points that have one, to the bit.
for frame = ["itrf", "j2000"]
    [columns, cells, status] = orv_tle_command_csv("--start 0 --stop 1440 --step 90 --frame " + ..
        frame + " --eop """ + finals + """ """ + catalogue + """");
    assert_checkequal(status, 0);
    values = orv_tle_command_values(columns, cells, ["catalog", "minutes", "x", "y", "z", ..
        "vx", "vy", "vz", "status"]);
    for k = 1:4
        mine = values(:, 1) == sets.catalog(k);
        [pos, vel, point_status, utc] = states_of(sets, k, values(mine, 2)' * 60);
        assert_checkequal(point_status, values(mine, 9)');
        good = point_status == 0 | point_status == 6;
        [p, v] = orv_tle_convert_frame("teme", frame, utc(good), pos(:, good), vel(:, good), finals);
        expected = values(mine, 3:8)';
        assert_checkequal([p; v], expected(:, good));
    end
end

// orv-tle on a grid of UTC: the times since each epoch are those of the
// epochs as read, (day - epoch_day) * 86400 + (second - epoch_fraction *
// 86400), and the states the same.
[columns, cells, status] = orv_tle_command_csv("--start 2026-12-21T00:00:00Z --stop " + ..
    "2026-12-22T00:00:00Z --step PT3H --frame itrf """ + catalogue + """");
assert_checkequal(status, 0);
values = orv_tle_command_values(columns, cells, ["catalog", "minutes", "x", "y", "z", "vx", ..
    "vy", "vz", "status"]);
utc_text = cells(:, find(columns == "utc"))';
for k = [1, 3, 4]
    mine = find(values(:, 1) == sets.catalog(k));
    utc = orv_tle_utc(utc_text(mine));
    seconds = (utc.day - sets.epoch_day(k)) * 86400 + (utc.second - sets.epoch_fraction(k) * 86400);
    assert_checkequal(seconds / 60, values(mine, 2)');
    [pos, vel, point_status] = states_of(sets, k, seconds);
    [p, v] = orv_tle_convert_frame("teme", "itrf", utc, pos, vel);
    assert_checkequal([p; v], values(mine, 3:8)');
end

// Round trips, and a point at rest on the equator, which moves at the
// Earth's rate times its radius in TEME: 465.10 m/s.
[pos, vel, point_status, utc] = states_of(sets, 3, t);
for frame = ["itrf", "j2000"]
    [p, v] = orv_tle_convert_frame("teme", frame, utc, pos, vel, finals);
    [p2, v2] = orv_tle_convert_frame(frame, "teme", utc, p, v, finals);
    assert_checkalmostequal(p2, pos, 0, 1e-6);
    assert_checkalmostequal(v2, vel, 0, 1e-9);
end
[p, v] = orv_tle_convert_frame("itrf", "teme", orv_tle_utc(28113, 0), [6378137; 0; 0], [0; 0; 0]);
assert_checkalmostequal(norm(v), 465.10, 0, 0.005);
assert_checkalmostequal(norm(p), 6378137, 1e-15);

// Earth orientation: the direct call's values, and the file's at 0 h of
// one of its days (2026 December 21: x 0.16061", y 0.33491",
// UT1 - UTC 0.058183 s).
utc = orv_tle_utc([28113, 28113, 28114], [0, 43200, 0]);
[ut1_utc, xp, yp, lod] = orv_tle_earth_orientation(utc, finals);
[u, x, y, l, status, message] = call("Orv_tools_eop_file_values", ..
    finals, 1, "c", 3, 2, "i", utc.day, 3, "d", utc.second, 4, "d", 512, 11, "i", ..
    "out", [1, 3], 5, "d", [1, 3], 6, "d", [1, 3], 7, "d", [1, 3], 8, "d", [1, 1], 9, "i", ..
    [1, 512], 10, "c");
assert_checkequal([ut1_utc; xp; yp; lod], [u; x; y; l]);
arcsec = %pi / 180 / 3600;
assert_checkalmostequal(ut1_utc(1), 0.058183, 0, 1e-12);
assert_checkalmostequal([xp(1), yp(1)], [0.16061, 0.33491] * arcsec, 1e-12);
assert_checkequal(size(orv_tle_earth_orientation(orv_tle_utc([], []), finals)), [0, 0]);
[ut1_utc, xp, yp, lod] = orv_tle_earth_orientation(utc, "");
assert_checkequal([ut1_utc; xp; yp; lod], zeros(4, 3));

// Leap seconds: TAI - UTC before 1972, across the last step (2017 January
// 1) and in 2026, equal to the direct call's.
utc = orv_tle_utc(["1955-06-01", "2016-12-31T23:59:59.5Z", "2017-01-01", "2026-12-21T06:00Z"]);
tai_utc = orv_tle_tai_minus_utc(utc);
[direct, status] = call("Orv_tools_tai_minus_utc", 4, 1, "i", utc.day, 2, "d", utc.second, 3, "d", ..
    "out", [1, 4], 4, "d", [1, 1], 5, "i");
assert_checkequal(tai_utc, direct);
assert_checkequal(tai_utc, [0, 36, 37, 37]);

// Errors.
good = "[pos, vel] = states_of(sets, 1, [0, 60]); utc = orv_tle_utc([28113, 28113], [0, 60]);";
execstr(good);
cases = [
    "orv_tle_convert_frame(""teme"", ""itrf"", utc, pos)", ..
    "orv_tle_convert_frame: Wrong number of input arguments: 5 to 6 expected, 4 given."
    "orv_tle_convert_frame(""gcrf"", ""itrf"", utc, pos, vel)", ..
    "orv_tle_convert_frame: Wrong value for input argument #1 (from): ""teme"", ""itrf"" or ""j2000"" expected, ""gcrf"" given."
    "orv_tle_convert_frame(""teme"", 1, utc, pos, vel)", ..
    "orv_tle_convert_frame: Wrong type for input argument #2 (to): ""teme"", ""itrf"" or ""j2000"" expected, 1x1 real given."
    "orv_tle_convert_frame(""teme"", ""itrf"", %t, pos, vel)", ..
    "orv_tle_convert_frame: Wrong type for input argument #3 (utc): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 1x1 boolean given."
    "orv_tle_convert_frame(""teme"", ""itrf"", [utc.day; utc.second], pos, vel)", ..
    "orv_tle_convert_frame: Wrong type for input argument #3 (utc): UTC instants (orv_tle_utc(day, second)) or ISO 8601 date-times expected, 2x2 real given."
    "orv_tle_convert_frame(""teme"", ""itrf"", orv_tle_utc([28113, %nan], [0, 0]), pos, vel)", ..
    "orv_tle_convert_frame: Wrong value for input argument #3 (utc): Finite instants expected, Nan given (entry 3)."
    "orv_tle_convert_frame(""teme"", ""itrf"", [""2026-12-21"", ""2026-12-32""], pos, vel)", ..
    "orv_tle_convert_frame: Wrong value for input argument #3 (utc): An ISO 8601 date-time expected, ""2026-12-32"" given."
    "orv_tle_convert_frame(""teme"", ""itrf"", [""2026-12-21""; ""2026-12-22""], pos, vel)", ..
    "orv_tle_convert_frame: Wrong size for input argument #3 (utc): A row of date-times expected, 2x1 given."
    "orv_tle_convert_frame(""teme"", ""itrf"", orv_tle_utc([28113, 28113, 28113], 0), pos, vel)", ..
    "orv_tle_convert_frame: Wrong size for input argument #3 (utc): 1 or 2 instants expected (as pos, #4), 3 given."
    "orv_tle_convert_frame(""teme"", ""itrf"", utc, pos(1:2, :), vel)", ..
    "orv_tle_convert_frame: Wrong size for input argument #4 (pos): 3xn expected, 2x2 given."
    "orv_tle_convert_frame(""teme"", ""itrf"", utc, pos, vel(:, 1))", ..
    "orv_tle_convert_frame: Wrong size for input argument #5 (vel): 3x2 expected (as pos, #4), 3x1 given."
    "orv_tle_convert_frame(""teme"", ""itrf"", utc, pos, vel * %i)", ..
    "orv_tle_convert_frame: Wrong type for input argument #5 (vel): A real matrix expected, 3x2 complex given."
    "orv_tle_convert_frame(""teme"", ""itrf"", utc, pos, vel, 1)", ..
    "orv_tle_convert_frame: Wrong type for input argument #6 (eop_file): A single string expected, 1x1 real given."
    "orv_tle_convert_frame(""teme"", ""itrf"", orv_tle_utc(2e9, 0), pos, vel)", ..
    "orv_tle_convert_frame: Orv_tools_convert_frame failed (status 2): an instant beyond any calendar, or a host library built without ERFA; [2.000D+09; 0] given."
    "orv_tle_earth_orientation(utc)", ..
    "orv_tle_earth_orientation: Wrong number of input arguments: 2 expected, 1 given."
    "orv_tle_earth_orientation(utc, [""a"", ""b""])", ..
    "orv_tle_earth_orientation: Wrong type for input argument #2 (eop_file): A single string expected, 1x2 string given."
    "orv_tle_tai_minus_utc(""2026"")", ..
    "orv_tle_tai_minus_utc: Wrong value for input argument #1 (utc): An ISO 8601 date-time expected, ""2026"" given."
    "orv_tle_tai_minus_utc(orv_tle_utc(2e9, 0))", ..
    "orv_tle_tai_minus_utc: Orv_tools_tai_minus_utc failed (status 2): an instant beyond any calendar, or a host library built without ERFA; [2.000D+09; 0] given."
    ];
for k = 1:size(cases, 1)
    assert_checkequal(orv_tle_error_of(cases(k, 1)), cases(k, 2));
end

// The host library's messages: a grid outside the file (as orv-tle says
// it), and a file that cannot be read.
outside = orv_tle_error_of("orv_tle_convert_frame(""teme"", ""itrf"", orv_tle_utc(28134, 0), pos(:, 1), vel(:, 1), finals)");
assert_checkequal(outside, "orv_tle_convert_frame: 2027-01-11T00:00:00.000Z is outside the Earth orientation of " + ..
    finals + ", which covers 2026-12-14 to 2027-01-10 (0 h UTC)");
[columns, cells, status] = orv_tle_command_csv("--start 2027-01-11T00:00Z --stop 2027-01-11T01:00Z " + ..
    "--frame itrf --eop """ + finals + """ """ + catalogue + """");
assert_checkequal(status, 2);
[_, status, command_error] = unix_g(getenv("ORV_TLE_COMMAND") + " --start 2027-01-11T00:00Z " + ..
    "--stop 2027-01-11T01:00Z --frame itrf --eop """ + finals + """ """ + catalogue + """");
assert_checkequal("orv_tle_convert_frame: " + part(command_error, 10:length(command_error)), outside);
[u, x, y, l, status, message] = call("Orv_tools_eop_file_values", ..
    "/nonexistent/finals.all", 1, "c", 1, 2, "i", 28113, 3, "d", 0, 4, "d", 512, 11, "i", ..
    "out", [1, 1], 5, "d", [1, 1], 6, "d", [1, 1], 7, "d", [1, 1], 8, "d", [1, 1], 9, "i", ..
    [1, 512], 10, "c");
assert_checkequal(status, 2);
assert_checkequal(orv_tle_error_of("orv_tle_earth_orientation(orv_tle_utc(28113, 0), ""/nonexistent/finals.all"")"), ..
    "orv_tle_earth_orientation: " + message);
