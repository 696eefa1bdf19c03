// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_geodetic and orv_tle_geodetic_position: the values of direct
// calls of the host library in this session in degrees as orv-tle prints
// them, orv-tle's --geodetic columns, WGS-84's own numbers, and every
// error. ORV_TLE_COMMAND names orv-tle, ORV_TLE_SOURCE_DIR the source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("geodetic.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
exec(fullfile(source_dir, "scilab", "tests", "orv_tle_command.sci"), -1);
catalogue = fullfile(source_dir, "examples", "catalogue.tle");
finals = fullfile(source_dir, "scilab", "tests", "unit_tests", "finals2000A_2026_12.txt");
// Degrees per radian as orv-tle converts (to the last digit of a double).
per_radian = 57.295779513082320876798;

// WGS-84: the equator at longitude 0 and 90 deg E, the north pole (b =
// 6356752.3142 m), a point due west (longitude 180, not -180), and a
// position that is no number.
pos = [6378137, 0, 0, 0, -6378137, %nan
       0, 6378137, 0, 0, 0, 0
       0, 0, 6356752.314245179, -6356752.314245179, 0, 0];
[lat, lon, height] = orv_tle_geodetic(pos);
assert_checkalmostequal(lat(1:5), [0, 0, 90, -90, 0], 0, 1e-12);
assert_checkalmostequal(lon([1, 2, 5]), [0, 90, 180], 0, 1e-12);
assert_checkalmostequal(height(1:5), zeros(1, 5), 0, 1e-6);
assert_checkequal(lon(5), 180);
assert_checktrue(and(isnan([lat(6), lon(6), height(6)])));

// The direct call, in radians: latitude times the degrees per radian,
// longitude the same brought into (-180, 180].
[lat_rad, lon_rad, height_direct, status] = call("Orv_tools_geodetic", 6, 1, "i", pos, 2, "d", ..
    "out", [1, 6], 3, "d", [1, 6], 4, "d", [1, 6], 5, "d", [1, 1], 6, "i");
assert_checkequal(status, 0);
assert_checkequal(lat(1:5), lat_rad(1:5) * per_radian);
assert_checkequal(lon(1:4), lon_rad(1:4) * per_radian);
assert_checkequal(lon(5), lon_rad(5) * per_radian);
assert_checkequal(height(1:5), height_direct(1:5));

// Back: the direct call of the radians of the degrees given.
pos2 = orv_tle_geodetic_position(lat(1:5), lon(1:5), height(1:5));
[direct, status] = call("Orv_tools_geodetic_position", 5, 1, "i", lat(1:5) * 0.017453292519943295769237, 2, "d", ..
    lon(1:5) * 0.017453292519943295769237, 3, "d", height(1:5), 4, "d", "out", [3, 5], 5, "d", [1, 1], 6, "i");
assert_checkequal(status, 0);
assert_checkequal(pos2, direct);
assert_checkalmostequal(pos2, pos(:, 1:5), 0, 1e-6);
assert_checkalmostequal(orv_tle_geodetic_position(-45, -7, 1000), ..
    orv_tle_geodetic_position(-45, 353, 1000), 0, 1e-6);
[lat, lon, height] = orv_tle_geodetic([]);
assert_checkequal([lat, lon, height], []);
assert_checkequal(orv_tle_geodetic_position([], [], []), []);

// orv-tle --geodetic with Earth orientation: every set over two days, from
// the TEME states through orv_tle_convert_frame, to the bit.
sets = orv_tle_read(catalogue);
[columns, cells, status] = orv_tle_command_csv("--start 0 --stop 2880 --step 47 --geodetic --eop """ + ..
    finals + """ """ + catalogue + """");
assert_checkequal(status, 0);
values = orv_tle_command_values(columns, cells, ["catalog", "minutes", "status", "lat", "lon", "height"]);
for k = 1:4
    mine = values(:, 1) == sets.catalog(k);
    t = values(mine, 2)' * 60;
    [pos, vel, osc, point_status] = orv_tle_sgp4(1, sets.epoch(k), sets.ecc(k), sets.incl(k), ..
        sets.argp(k), sets.raan(k), sets.mean_anomaly(k), sets.mean_motion(k), sets.bstar(k), t, 72, 1);
    good = point_status == 0 | point_status == 6;
    utc = orv_tle_utc(sets.epoch_day(k), sets.epoch_fraction(k) * 86400 + t);
    p = orv_tle_convert_frame("teme", "itrf", utc(good), pos(:, good), vel(:, good), finals);
    [lat, lon, height] = orv_tle_geodetic(p);
    expected = values(mine, 4:6)';
    assert_checkequal([lat; lon; height], expected(:, good));
    assert_checktrue(and(isnan(expected(:, ~good))));
end

// Errors.
cases = [
    "orv_tle_geodetic()", "orv_tle_geodetic: Wrong number of input arguments: 1 expected, 0 given."
    "orv_tle_geodetic(""x"")", "orv_tle_geodetic: Wrong type for input argument #1 (pos): A real matrix expected, 1x1 string given."
    "orv_tle_geodetic(ones(2, 3))", "orv_tle_geodetic: Wrong size for input argument #1 (pos): 3xn expected, 2x3 given."
    "orv_tle_geodetic_position(0, 0)", ..
    "orv_tle_geodetic_position: Wrong number of input arguments: 3 expected, 2 given."
    "orv_tle_geodetic_position([0; 0], [0; 0], [0; 0])", ..
    "orv_tle_geodetic_position: Wrong size for input argument #1 (lat): A row vector expected, 2x1 given."
    "orv_tle_geodetic_position([0, 0], 0, [0, 0])", ..
    "orv_tle_geodetic_position: Wrong size for input argument #2 (lon): 1x2 expected (as lat, #1), 1x1 given."
    "orv_tle_geodetic_position([0, 0], [0, 0], 0)", ..
    "orv_tle_geodetic_position: Wrong size for input argument #3 (height): 1x2 expected (as lat, #1), 1x1 given."
    "orv_tle_geodetic_position(0, %t, 0)", ..
    "orv_tle_geodetic_position: Wrong type for input argument #2 (lon): A real matrix expected, 1x1 boolean given."
    ];
for k = 1:size(cases, 1)
    assert_checkequal(orv_tle_error_of(cases(k, 1)), cases(k, 2));
end
