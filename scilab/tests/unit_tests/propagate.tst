// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_propagate: a catalogue at minutes since each epoch equals
// orv_tle_sgp4 set by set; at UTC instants, orv-tle's grid of UTC to the
// bit; points without a state NaN; every error. ORV_TLE_COMMAND names
// orv-tle, ORV_TLE_SOURCE_DIR the source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("propagate.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
exec(fullfile(source_dir, "scilab", "tests", "orv_tle_command.sci"), -1);
catalogue = fullfile(source_dir, "examples", "catalogue.tle");
sets = orv_tle_read(catalogue);

// Minutes since each epoch: set k's states are orv_tle_sgp4's for it, in
// every gravity model and mode; the decaying set fails within the
// fortnight, and has NaN there.
minutes = [-90, 0, 1.5, 720, 1440, 20160];
for codes = list([72, 1], [84, 0], [721, 1])
    [pos, vel, point_status] = orv_tle_propagate(sets, minutes, codes(1), codes(2));
    assert_checkequal(size(pos), [3, 6, 4]);
    assert_checkequal(size(vel), [3, 6, 4]);
    assert_checkequal(size(point_status), [6, 4]);
    for k = 1:4
        [p, v, osc, st] = orv_tle_sgp4(1, sets.epoch(k), sets.ecc(k), sets.incl(k), sets.argp(k), ..
            sets.raan(k), sets.mean_anomaly(k), sets.mean_motion(k), sets.bstar(k), minutes * 60, ..
            codes(1), codes(2));
        assert_checkequal(pos(:, :, k), p);
        assert_checkequal(vel(:, :, k), v);
        assert_checkequal(point_status(:, k), st');
    end
end
assert_checkequal(point_status(6, 2), 1);
assert_checktrue(and(isnan([pos(:, 6, 2); vel(:, 6, 2)])));
// The defaults are orv-tle's: WGS-72, the improved mode.
[p72, v72, s72] = orv_tle_propagate(sets, minutes);
[p, v, s] = orv_tle_propagate(sets, minutes, 72, 1);
assert_checkequal(list(p72, v72, s72), list(p, v, s));

// UTC instants (the type or date-times): orv-tle's grid of UTC to the bit,
// for the points that have a state.
[columns, cells, status] = orv_tle_command_csv("--start 2026-12-21T00:00:00Z --stop " + ..
    "2026-12-22T00:00:00Z --step PT3H """ + catalogue + """");
assert_checkequal(status, 0);
values = orv_tle_command_values(columns, cells, ["catalog", "x", "y", "z", "vx", "vy", "vz", "status"]);
text = cells(values(:, 1) == sets.catalog(1), find(columns == "utc"))';
utc = orv_tle_utc(text);
[pos, vel, point_status] = orv_tle_propagate(sets, utc);
assert_checkequal(size(pos), [3, 9, 4]);
for k = 1:4
    mine = find(values(:, 1) == sets.catalog(k));
    assert_checkequal(point_status(:, k), values(mine, 8));
    good = find(values(mine, 8) == 0 | values(mine, 8) == 6);
    expected = values(mine, 2:7)';
    assert_checkequal([pos(:, good, k); vel(:, good, k)], expected(:, good));
end
[p, v, s] = orv_tle_propagate(sets, text);
assert_checkequal(list(p, v, s), list(pos, vel, point_status));
// Days and seconds carried as the library carries them.
[p, v, s] = orv_tle_propagate(sets, orv_tle_utc(28113 + (0:8) / 8, 0));
assert_checkequal(list(p, v, s), list(pos, vel, point_status));

// Elements as numbers, a column per set: the epoch split from its sum. A
// set of eccentricity 1.5 has no state anywhere.
elements = [sets.epoch; sets.ecc; sets.incl; sets.argp; sets.raan; sets.mean_anomaly; ..
    sets.mean_motion; sets.bstar];
bad = elements(:, 1);
bad(2) = 1.5;
[pos, vel, point_status] = orv_tle_propagate([elements(:, 1), bad], [0, 60]);
assert_checkequal(size(pos), [3, 2, 2]);
assert_checktrue(and(point_status(:, 2) >= 1 & point_status(:, 2) <= 4));
assert_checktrue(and(isnan([pos(:, :, 2), vel(:, :, 2)])));
assert_checkequal(point_status(:, 1), [0; 0]);
[p, v] = orv_tle_sgp4(1, sets.epoch(1), sets.ecc(1), sets.incl(1), sets.argp(1), sets.raan(1), ..
    sets.mean_anomaly(1), sets.mean_motion(1), sets.bstar(1), [0, 3600], 72, 1);
assert_checkalmostequal(pos(:, :, 1), p, 1e-9);
// One set: a 3 x times matrix. No times or no sets: nothing.
assert_checkequal(size(orv_tle_propagate(elements(:, 3), [0, 1, 2])), [3, 3]);
assert_checkequal(orv_tle_propagate(sets, []), []);
assert_checkequal(orv_tle_propagate([], [0, 1]), []);
assert_checkequal(orv_tle_propagate(sets, orv_tle_utc([], [])), []);

// Errors: times that could be read two ways, or not at all, and the rest.
f = "orv_tle_propagate: ";
kinds = "A row of minutes, UTC instants (orv_tle_utc) or date-times expected";
cases = [
    "orv_tle_propagate(sets)", f + "Wrong number of input arguments: 2 to 4 expected, 1 given."
    "orv_tle_propagate(sets, [0; 60])", f + "Wrong size for input argument #2 (times): " + kinds + ", 2x1 given."
    "orv_tle_propagate(sets, [28113, 28114; 0, 0])", f + "Wrong size for input argument #2 (times): " + kinds + ", 2x2 given."
    "orv_tle_propagate(sets, %t)", f + "Wrong type for input argument #2 (times): " + kinds + ", 1x1 boolean given."
    "orv_tle_propagate(sets, [0, %nan])", f + "Wrong value for input argument #2 (times): Finite minutes expected, Nan given (entry 2)."
    "orv_tle_propagate(sets, ""2026-13-01"")", f + "Wrong value for input argument #2 (times): An ISO 8601 date-time expected, ""2026-13-01"" given."
    "orv_tle_propagate(sets, orv_tle_utc(28113, %nan))", f + "Wrong value for input argument #2 (times): Finite instants expected, Nan given (entry 2)."
    "orv_tle_propagate(sets, 0, 85)", f + "Wrong value for input argument #3 (gravity_code): 72, 84 or 721 expected, 85 given."
    "orv_tle_propagate(sets, 0, 72, 2)", f + "Wrong value for input argument #4 (mode_code): 0 or 1 expected, 2 given."
    "orv_tle_propagate(""sets"", 0)", f + "Wrong type for input argument #1 (sets): A struct as orv_tle_read gives or an 8xn real matrix expected, 1x1 string given."
    "s = sets; s.epoch_day(3) = s.epoch_day(3) + 1; orv_tle_propagate(s, 0)", f + "element set 3: the epoch''s day and fraction do not make up its epoch"
    "orv_tle_propagate(sets, orv_tle_utc(2e9, 0))", f + "instant 1 is not a date"
    ];
for k = 1:size(cases, 1)
    assert_checkequal(orv_tle_error_of(cases(k, 1)), cases(k, 2));
end
