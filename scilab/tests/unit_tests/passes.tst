// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_passes: the passes of direct calls of the host library's pass
// search in this session, orv-tle's --passes rows, and every error.
// ORV_TLE_COMMAND names orv-tle, ORV_TLE_SOURCE_DIR the source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("passes.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
exec(fullfile(source_dir, "scilab", "tests", "orv_tle_command.sci"), -1);
catalogue = fullfile(source_dir, "examples", "catalogue.tle");
finals = fullfile(source_dir, "scilab", "tests", "unit_tests", "finals2000A_2026_12.txt");
per_radian = 57.295779513082320876798;
observer = [45, 7, 300];
// A sun-synchronous orbit whose epoch fraction, 0.12345678, is no double.
odd = fullfile(TMPDIR, "odd_epoch.tle");
mputl(["ORV-LEO 5"
       "1 90005U 26005A   26355.12345678  .00002182  00000-0  10270-3 0  9990"
       "2 90005  97.6416 247.4627 0006703 130.5360 325.0288 15.22125391 12344"], odd);
sets = orv_tle_read(catalogue);
[core, tools] = orv_tle_libraries();

// The rows of a direct call for one set, the elements a column and the
// epoch split [day; fraction] (Orv_tools_passes with split = []).
function rows = direct_passes(elements, split, start, stop, min_elevation, eop_path)
    place = [observer(1:2) * 0.017453292519943295769237, observer(3)];
    min_rad = min_elevation * 0.017453292519943295769237;
    entry = "Orv_tools_passes_split_epoch";
    if split == [] then
        entry = "Orv_tools_passes";
    end
    if ~c_link(entry) then
        link(tools, entry, "c");
    end
    if split == [] then
        [found, table, status, message] = call(entry, core, 1, "c", elements, 2, "d", 72, 3, "i", ..
            1, 4, "i", eop_path, 5, "c", place, 6, "d", min_rad, 7, "d", [start.day, start.second], 8, "d", [stop.day, stop.second], 9, "d", ..
            200, 10, "i", 512, 15, "i", "out", [1, 1], 11, "i", [11, 200], 12, "d", [1, 1], 13, "i", ..
            [1, 512], 14, "c");
    else
        [found, table, status, message] = call(entry, core, 1, "c", elements, 2, "d", split, 3, "d", ..
            72, 4, "i", 1, 5, "i", eop_path, 6, "c", place, 7, "d", min_rad, 8, "d", [start.day, start.second], 9, "d", ..
            [stop.day, stop.second], 10, "d", 200, 11, "i", 512, 16, "i", "out", [1, 1], 12, "i", [11, 200], 13, "d", ..
            [1, 1], 14, "i", [1, 512], 15, "c");
    end
    assert_checkequal(status, 0);
    rows = table(:, 1:found);
endfunction

// Passes as the direct call's rows: instants as they are, azimuths in
// [0, 360), elevations in degrees.
function check_rows(p, mine, rows)
    assert_checkequal(typeof(p.rise), "orv_utc");
    assert_checkequal([p.rise.day(mine); p.rise.second(mine); p.culmination.day(mine); ..
        p.culmination.second(mine); p.set.day(mine); p.set.second(mine)], rows([1, 2, 4, 5, 7, 8], :));
    assert_checkequal(p.culmination_el(mine), rows(6, :) * per_radian);
    for f = [3, 9]
        az = rows(f, :) * per_radian;
        known = ~isnan(az);
        az(known) = modulo(az(known), 360);
        if f == 3 then
            assert_checkequal(p.rise_az(mine), az);
        else
            assert_checkequal(p.set_az(mine), az);
        end
    end
endfunction

// Three days of the catalogue from 2026 December 21, 6 h: more passes of
// the low orbits than a first search has room for, a geostationary orbit
// always up (no rise, no set), the epochs as read.
start = orv_tle_utc("2026-12-21T06:00:00Z");
stop = orv_tle_utc("2026-12-24T06:00:00Z");
p = orv_tle_passes(sets, observer, start, stop);
assert_checkequal(fieldnames(p), ["index"; "rise"; "rise_az"; "culmination"; "culmination_el"; "set"; "set_az"; "begins"; "ends"; "illumination"]);
for k = 1:4
    elements = [sets.epoch(k); sets.ecc(k); sets.incl(k); sets.argp(k); sets.raan(k); ..
        sets.mean_anomaly(k); sets.mean_motion(k); sets.bstar(k)];
    check_rows(p, find(p.index == k), direct_passes(elements, [sets.epoch_day(k); sets.epoch_fraction(k)], ..
        start, stop, 0, ""));
end
assert_checktrue(sum(p.index == 1) > 16);
geo = find(p.index == 4);
assert_checkequal(size(geo, "*"), 1);
assert_checktrue(and(isnan([p.rise.day(geo); p.rise.second(geo); p.rise_az(geo); p.set.day(geo); p.set.second(geo); p.set_az(geo)])));
assert_checkequal([p.begins(geo), p.ends(geo)], ["window", "window"]);

// orv-tle --passes: the same passes, times to the millisecond, angles to
// the bit; then with a minimum elevation and Earth orientation.
function check_command(p, sets, arguments)
    [columns, cells, status] = orv_tle_command_csv(arguments);
    assert_checkequal(status, 0);
    assert_checkequal(columns, ["catalog", "name", "rise", "rise_az", "culmination", ..
        "culmination_el", "set", "set_az", "begins", "ends", "illumination"]);
    assert_checkequal(strtod(cells(:, 1))', sets.catalog(p.index));
    assert_checkequal(cells(:, 2)', sets.name(p.index));
    assert_checkequal([orv_tle_utc_text(p.rise); orv_tle_utc_text(p.culmination); orv_tle_utc_text(p.set)], ..
        cells(:, [3, 5, 7])');
    assert_checkequal([p.rise_az; p.culmination_el; p.set_az], strtod(cells(:, [4, 6, 8]))');
    assert_checkequal([p.begins; p.ends; p.illumination], cells(:, [9, 10, 11])');
endfunction
window = " --start 2026-12-21T06:00:00Z --stop 2026-12-24T06:00:00Z --observer=45,7,300 ";
check_command(p, sets, "--passes" + window + """" + catalogue + """");
p10 = orv_tle_passes(sets, observer, "2026-12-21T06:00:00Z", "2026-12-24T06:00:00Z", 10, 72, 1, finals);
assert_checktrue(size(p10.index, "*") < size(p.index, "*"));
assert_checktrue(and(p10.culmination_el > 10));
check_command(p10, sets, "--passes --min-elevation 10 --eop """ + finals + """" + window + """" + catalogue + """");
p84 = orv_tle_passes(sets, observer, start, stop, 0, 84, 0);
check_command(p84, sets, "--passes --gravity wgs84 --mode a" + window + """" + catalogue + """");

// An epoch that is no double: the search from the epoch as read gives
// orv-tle's passes; the elements alone (a matrix) split the epoch from
// its sum, as Orv_tools_passes does.
odd_sets = orv_tle_read(odd);
p = orv_tle_passes(odd_sets, observer, start, stop);
check_command(p, odd_sets, "--passes" + window + """" + odd + """");
elements = [odd_sets.epoch; odd_sets.ecc; odd_sets.incl; odd_sets.argp; odd_sets.raan; ..
    odd_sets.mean_anomaly; odd_sets.mean_motion; odd_sets.bstar];
by_numbers = orv_tle_passes(elements, observer, start, stop);
check_rows(by_numbers, 1:size(by_numbers.index, "*"), direct_passes(elements, [], start, stop, 0, ""));
assert_checkequal(orv_tle_passes(elements', observer, start, stop), by_numbers);
assert_checkequal(size(by_numbers.index), size(p.index));
assert_checkalmostequal(by_numbers.culmination.second, p.culmination.second, 0, 1e-3);

// A window of one instant: only the geostationary orbit is up, culminating
// then. Passes above 89 deg in an hour: none. No sets.
p = orv_tle_passes(sets, observer, start, start);
assert_checkequal(p.index, 4);
assert_checkequal(p.culmination, start);
assert_checktrue(and(isnan([p.rise.day, p.rise.second, p.set.day, p.set.second])));
p = orv_tle_passes(sets, observer, start, orv_tle_utc(start.day, start.second + 3600), 89);
assert_checkequal([p.index, p.rise.day, p.rise_az, p.culmination.second, p.culmination_el, p.set.day, p.set_az], []);
p = orv_tle_passes([], observer, start, stop);
assert_checkequal(p.index, []);

// Errors: the arguments, and the host library's refusals, named by the set.
f = "orv_tle_passes: ";
cases = [
    "orv_tle_passes(sets, observer, start)", f + "Wrong number of input arguments: 4 to 8 expected, 3 given."
    "orv_tle_passes(""sets"", observer, start, stop)", ..
    f + "Wrong type for input argument #1 (sets): A struct as orv_tle_read gives or an 8xn real matrix expected, 1x1 string given."
    "orv_tle_passes(ones(7, 2), observer, start, stop)", ..
    f + "Wrong type for input argument #1 (sets): A struct as orv_tle_read gives or an 8xn real matrix expected, 7x2 real given."
    "orv_tle_passes(struct(""epoch"", 1), observer, start, stop)", ..
    f + "Wrong value for input argument #1 (sets): A struct with fields epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar expected, a struct without ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar given."
    "s = sets; s.ecc = s.ecc(1:2); orv_tle_passes(s, observer, start, stop)", ..
    f + "Wrong value for input argument #1 (sets): Field ecc of 4 reals expected, 1x2 real given."
    "s = sets; s.epoch_day = 1; orv_tle_passes(s, observer, start, stop)", ..
    f + "Wrong value for input argument #1 (sets): Fields epoch_day and epoch_fraction of 4 reals expected, epoch_day 1x1 real given."
    "orv_tle_passes(sets, [45, 7], start, stop)", ..
    f + "Wrong size for input argument #2 (observer): [latitude, longitude, height] expected, 1x2 given."
    "orv_tle_passes(sets, observer, [start, stop], stop)", f + "Wrong size for input argument #3 (start): One instant expected, 2 given."
    "orv_tle_passes(sets, observer, start, ""tomorrow"")", ..
    f + "Wrong value for input argument #4 (stop): An ISO 8601 date-time expected, ""tomorrow"" given."
    "orv_tle_passes(sets, observer, start, stop, [0, 1])", f + "Wrong size for input argument #5 (min_elevation): A scalar expected, 1x2 given."
    "orv_tle_passes(sets, observer, start, stop, 0, 72.5)", ..
    f + "Wrong value for input argument #6 (gravity_code): An integer value expected, 72.5 given."
    "orv_tle_passes(sets, observer, start, stop, 0, 72, ""i"")", ..
    f + "Wrong type for input argument #7 (mode_code): An integer value expected, 1x1 string given."
    "orv_tle_passes(sets, observer, start, stop, 0, 72, 1, 0)", ..
    f + "Wrong type for input argument #8 (eop_file): A single string expected, 1x1 real given."
    "orv_tle_passes(sets, [91, 7, 300], start, stop)", ..
    f + "Wrong value for input argument #2 (observer): A latitude in [-90, 90] and a finite longitude and height expected, [91, 7, 300] given."
    "orv_tle_passes(sets, observer, start, stop, 0, 85)", ..
    f + "Wrong value for input argument #6 (gravity_code): 72, 84 or 721 expected, 85 given."
    "orv_tle_passes(sets, observer, start, stop, %nan)", f + "Wrong value for input argument #5 (min_elevation): Degrees in [-90, 90] expected, Nan given."
    "s = sets; s.epoch_day(2) = s.epoch_day(2) + 1; orv_tle_passes(s, observer, start, stop)", ..
    f + "element set 2: the epoch''s day and fraction do not make up its epoch"
    ];
for k = 1:size(cases, 1)
    assert_checkequal(orv_tle_error_of(cases(k, 1)), cases(k, 2));
end
// Messages of the search itself: as the direct call gives them.
function message = direct_message(start, stop, gravity, eop_path)
    elements = [sets.epoch(1); sets.ecc(1); sets.incl(1); sets.argp(1); sets.raan(1); ..
        sets.mean_anomaly(1); sets.mean_motion(1); sets.bstar(1)];
    [found, table, status, message] = call("Orv_tools_passes_split_epoch", core, 1, "c", elements, 2, "d", ..
        [sets.epoch_day(1); sets.epoch_fraction(1)], 3, "d", gravity, 4, "i", 1, 5, "i", eop_path, 6, "c", ..
        [0.785; 0.122; 300], 7, "d", 0, 8, "d", [start.day, start.second], 9, "d", [stop.day, stop.second], 10, "d", 1, 11, "i", 512, 16, "i", ..
        "out", [1, 1], 12, "i", [11, 1], 13, "d", [1, 1], 14, "i", [1, 512], 15, "c");
    assert_checkequal(status, 2);
endfunction
refusals = list(list(stop, start, 72, ""), ..
    list(start, orv_tle_utc("2027-02-01"), 72, finals), list(start, stop, 72, "/nonexistent/finals.all"));
for k = 1:size(refusals)
    r = refusals(k);
    message = orv_tle_error_of("orv_tle_passes(sets, observer, r(1), r(2), 0, r(3), 1, r(4))");
    assert_checkequal(message, f + "element set 1: " + direct_message(r(1), r(2), r(3), r(4)));
end
