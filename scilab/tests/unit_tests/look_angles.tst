// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_look_angles: the values of direct calls of the host library in
// this session in degrees as orv-tle prints them, orv-tle's --observer
// columns, the geometry of a point overhead, and every error.
// ORV_TLE_COMMAND names orv-tle, ORV_TLE_SOURCE_DIR the source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("look_angles.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
exec(fullfile(source_dir, "scilab", "tests", "orv_tle_command.sci"), -1);
catalogue = fullfile(source_dir, "examples", "catalogue.tle");
finals = fullfile(source_dir, "scilab", "tests", "unit_tests", "finals2000A_2026_12.txt");
per_radian = 57.295779513082320876798;
observer = [-33.86, 151.21, 58];

// A point 500 km straight above the observer, rising at 10 m/s along the
// normal: elevation 90 deg, 500 km away, receding at 10 m/s.
place = orv_tle_geodetic_position(observer(1), observer(2), observer(3));
above = orv_tle_geodetic_position(observer(1), observer(2), observer(3) + 500e3);
up = (above - place) / norm(above - place);
[az, el, range, range_rate] = orv_tle_look_angles(observer, above, 10 * up);
assert_checkalmostequal(el, 90, 0, 1e-6);
assert_checkalmostequal(range, 500e3, 0, 1e-6);
assert_checkalmostequal(range_rate, 10, 0, 1e-9);

// The direct call: azimuths in [0, 360), elevations times the degrees per
// radian, the observer in radians.
sets = orv_tle_read(catalogue);
t = 0:300:86400;
[pos, vel] = orv_tle_sgp4(1, sets.epoch(1), sets.ecc(1), sets.incl(1), sets.argp(1), ..
    sets.raan(1), sets.mean_anomaly(1), sets.mean_motion(1), sets.bstar(1), t, 72, 1);
utc = orv_tle_utc(sets.epoch_day(1), sets.epoch_fraction(1) * 86400 + t);
[p, v] = orv_tle_convert_frame("teme", "itrf", utc, pos, vel);
[az, el, range, range_rate] = orv_tle_look_angles(observer, p, v);
n = size(t, 2);
[az_rad, el_rad, range_direct, rate_direct, status] = call("Orv_tools_look_angles", ..
    [observer(1:2) * 0.017453292519943295769237, observer(3)], 1, "d", n, 2, "i", p, 3, "d", v, 4, "d", ..
    "out", [1, n], 5, "d", [1, n], 6, "d", [1, n], 7, "d", [1, n], 8, "d", [1, 1], 9, "i");
assert_checkequal(status, 0);
assert_checkequal(el, el_rad * per_radian);
assert_checkequal(az, modulo(az_rad * per_radian, 360));
assert_checktrue(and(az >= 0 & az < 360));
assert_checkequal([range; range_rate], [range_direct; rate_direct]);
assert_checkequal(orv_tle_look_angles(observer', p, v), az);
[az, el, range, range_rate] = orv_tle_look_angles(observer, [], []);
assert_checkequal([az, el, range, range_rate], []);

// orv-tle --observer with Earth orientation: every set over two days, from
// the TEME states, to the bit.
[columns, cells, status] = orv_tle_command_csv("--start 0 --stop 2880 --step 37 --observer=" + ..
    strcat(string(observer), ",") + " --eop """ + finals + """ """ + catalogue + """");
assert_checkequal(status, 0);
values = orv_tle_command_values(columns, cells, ["catalog", "minutes", "status", "az", "el", ..
    "range", "range_rate"]);
for k = 1:4
    mine = values(:, 1) == sets.catalog(k);
    t = values(mine, 2)' * 60;
    [pos, vel, osc, point_status] = orv_tle_sgp4(1, sets.epoch(k), sets.ecc(k), sets.incl(k), ..
        sets.argp(k), sets.raan(k), sets.mean_anomaly(k), sets.mean_motion(k), sets.bstar(k), t, 72, 1);
    good = point_status == 0 | point_status == 6;
    utc = orv_tle_utc(sets.epoch_day(k), sets.epoch_fraction(k) * 86400 + t);
    [p, v] = orv_tle_convert_frame("teme", "itrf", utc(good), pos(:, good), vel(:, good), finals);
    [az, el, range, range_rate] = orv_tle_look_angles(observer, p, v);
    expected = values(mine, 4:7)';
    assert_checkequal([az; el; range; range_rate], expected(:, good));
end

// Errors.
cases = [
    "orv_tle_look_angles(observer, p)", ..
    "orv_tle_look_angles: Wrong number of input arguments: 3 expected, 2 given."
    "orv_tle_look_angles(observer(1:2), p, v)", ..
    "orv_tle_look_angles: Wrong size for input argument #1 (observer): [latitude, longitude, height] expected, 1x2 given."
    "orv_tle_look_angles(""Sydney"", p, v)", ..
    "orv_tle_look_angles: Wrong type for input argument #1 (observer): A real matrix expected, 1x1 string given."
    "orv_tle_look_angles(observer, p(1:2, :), v)", ..
    "orv_tle_look_angles: Wrong size for input argument #2 (pos): 3xn expected, 2x" + string(size(p, 2)) + " given."
    "orv_tle_look_angles(observer, p, v(:, 1))", ..
    "orv_tle_look_angles: Wrong size for input argument #3 (vel): 3x" + string(size(p, 2)) + " expected (as pos, #2), 3x1 given."
    "orv_tle_look_angles([91, 0, 0], p, v)", ..
    "orv_tle_look_angles: Wrong value for input argument #1 (observer): A latitude in [-90, 90] and a finite longitude and height expected, [91, 0, 0] given."
    "orv_tle_look_angles([0, %nan, 0], p, v)", ..
    "orv_tle_look_angles: Wrong value for input argument #1 (observer): A latitude in [-90, 90] and a finite longitude and height expected, [0, Nan, 0] given."
    ];
for k = 1:size(cases, 1)
    assert_checkequal(orv_tle_error_of(cases(k, 1)), cases(k, 2));
end
