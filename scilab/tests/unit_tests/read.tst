// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_read gives the element sets orv-tle propagates: the bundled
// catalogue propagated here from them equals orv-tle's output to the bit,
// and rejected records give orv-tle's messages. ORV_TLE_COMMAND names
// orv-tle, ORV_TLE_SOURCE_DIR the source tree.

function message = error_of(code)
    message = "";
    try
        execstr(code);
    catch
        message = strcat(lasterror(), ascii(10));
    end
endfunction

command = getenv("ORV_TLE_COMMAND", "");
source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if command == "" | source_dir == "" then
    error("read.tst: set ORV_TLE_COMMAND to orv-tle and ORV_TLE_SOURCE_DIR to the source tree");
end
catalogue = fullfile(source_dir, "examples", "catalogue.tle");

sets = orv_tle_read(catalogue);
assert_checkequal(fieldnames(sets), ["epoch"; "ecc"; "incl"; "argp"; "raan"; ..
    "mean_anomaly"; "mean_motion"; "bstar"; "catalog"; "name"; "epoch_day"; "epoch_fraction"]);
assert_checkequal(sets.catalog, [90001, 90002, 90003, 90004]);
assert_checkequal(sets.name, ["ORV-LEO 1", "ORV-DECAY 2", "ORV-HEO 3", "ORV-GEO 4"]);
// 2026 December 21, 6 h UTC is 28113.25 days after 1950 January 1.
assert_checkequal(sets.epoch, 28113.25 * ones(1, 4));
assert_checkequal([sets.epoch_day; sets.epoch_fraction], [28113; 0.25] * ones(1, 4));
assert_checkequal(sets.ecc, [0.0006703, 0.0185, 0.7, 0.0002]);
assert_checkalmostequal(sets.incl, [51.6416, 65.1, 63.4, 0.05] * %pi / 180, 1e-15);
assert_checkalmostequal(sets.mean_motion, [15.72125391, 16.05, 2.006, 1.00272] * 2 * %pi / 86400, 1e-15);
assert_checkalmostequal(sets.bstar, [0.10270e-3, 0.5e-2, 0.2e-4, 0], 1e-15);

// orv-tle over a fortnight, WGS-72 and the improved mode (its defaults):
// the decaying set fails after a day; orv-tle leaves the values of a
// failed point empty.
[rows, status] = unix_g(command + " --start -1440 --stop 20160 --step 720 """ + catalogue + """");
assert_checkequal(status, 0);
assert_checkequal(rows(1), "catalog,name,minutes,utc,x,y,z,vx,vy,vz,a,e,i,argp,raan,m,status,status_text");
fields = [];
for k = 2:size(rows, "*")
    fields = [fields; strsplit(rows(k), ",")'];
end
values = strtod(fields(:, [1, 3, 5:17]));
failed = 0;
for s = 1:4
    mine = values(:, 1) == sets.catalog(s);
    assert_checkequal(unique(fields(mine, 2)), sets.name(s));
    minutes = values(mine, 2)';
    [pos, vel, osc, point_status] = orv_tle_sgp4(1, sets.epoch(s), sets.ecc(s), sets.incl(s), ..
        sets.argp(s), sets.raan(s), sets.mean_anomaly(s), sets.mean_motion(s), sets.bstar(s), ..
        minutes * 60, 72, 1);
    expected = values(mine, 3:15)';
    assert_checkequal(point_status, expected(13, :));
    good = point_status == 0;
    assert_checkequal([pos(:, good); vel(:, good); osc(:, good)], expected(1:12, good));
    assert_checktrue(and(isnan(expected(1:12, ~good))));
    failed = failed + sum(~good);
end
assert_checktrue(failed > 0);

// The same sets read as two-line sets by name, and as orbit mean-element
// messages in the key = value form.
assert_checkequal(orv_tle_read(catalogue, "tle"), sets);
kvn = fullfile(TMPDIR, "leo.kvn");
mputl(["CCSDS_OMM_VERS = 2.0"; "OBJECT_NAME = ORV-LEO 1"; "OBJECT_ID = 2026-001A"
       "EPOCH = 2026-355T06:00:00.000"; "MEAN_MOTION = 15.72125391"; "ECCENTRICITY = .0006703"
       "INCLINATION = 51.6416"; "RA_OF_ASC_NODE = 247.4627"; "ARG_OF_PERICENTER = 130.5360"
       "MEAN_ANOMALY = 325.0288"; "NORAD_CAT_ID = 90001"; "BSTAR = .10270E-3"], kvn);
leo = orv_tle_read(kvn);
for field = fieldnames(sets)'
    assert_checkequal(leo(field), sets(field)(1));
end

// The epochs as read, by a direct call of Orv_tools_read_epochs: a
// fraction that is no double (0.12345678) is the one read, not the one
// left of its sum with the day.
odd = fullfile(TMPDIR, "odd_epoch.tle");
mputl(["ORV-LEO 5"
       "1 90005U 26005A   26355.12345678  .00002182  00000-0  10270-3 0  9990"
       "2 90005  97.6416 247.4627 0006703 130.5360 325.0288 15.22125391 12344"], odd);
odd_sets = orv_tle_read(odd);
[count, day, fraction, status, message] = call("Orv_tools_read_epochs", ..
    odd, 1, "c", 0, 2, "i", 0, 3, "i", 1, 4, "i", 256, 10, "i", ..
    "out", [1, 1], 5, "i", [1, 1], 6, "d", [1, 1], 7, "d", [1, 1], 8, "i", [1, 256], 9, "c");
assert_checkequal([count, status], [1, 0]);
assert_checkequal([odd_sets.epoch_day, odd_sets.epoch_fraction], [day, fraction]);
assert_checkequal(odd_sets.epoch_fraction, 0.12345678);
assert_checktrue(odd_sets.epoch - odd_sets.epoch_day <> odd_sets.epoch_fraction);

// An empty file: no sets, empty fields.
empty = fullfile(TMPDIR, "empty.tle");
mclose(mopen(empty, "wt"));
none = orv_tle_read(empty);
assert_checkequal(none.epoch, []);
assert_checkequal(none.name, []);
assert_checkequal([none.epoch_day, none.epoch_fraction], []);

// Rejected records: the error counts them, then gives every one as orv-tle
// prints it on standard error.
bad = fullfile(TMPDIR, "bad.tle");
mputl(["BROKEN"
       "1 90002U 26002A   26355.25000000  .01250000  12345-4  50000-2 0  9981"
       "2 90002  65.1000 120.2500 0185000  45.0000 315.0000 16.05000000  8120"
       "ORV-HEO 3"
       "1 90003U 26003A   26355.25000000  .00000120  00000-0  20000-4 0  9978"
       "2 90003  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000  4560"
       "SHORT"
       "1 90004U 26004A   26355.25000000 -.00000150  00000-0  00000-0 0  9967"
       "2 90004   0.0500  95.0000 0002000 180.0000 270.0000  1.002720"], bad);
// (unix_g gives no standard error here: it is redirected to the output.)
[printed, status] = unix_g(command + " --stop 0 """ + bad + """ 2>&1 >/dev/null");
assert_checkequal(status, 1);
assert_checkequal(size(printed, "*"), 2);
assert_checkequal(error_of("orv_tle_read(bad)"), ..
    strcat(["orv_tle_read: 2 rejected record(s) in " + bad + ":"; printed], ascii(10)));
assert_checktrue(strindex(printed(1), bad + ":2: ") == 1);

f = "orv_tle_read: ";
missing = fullfile(TMPDIR, "missing.tle");
cases = [
    "orv_tle_read(missing)", f + missing + ": No such file or directory"
    "orv_tle_read()", f + "Wrong number of input arguments: 1 to 2 expected, 0 given."
    "orv_tle_read(1)", f + "Wrong type for input argument #1 (path): A single string expected, 1x1 real given."
    "orv_tle_read([catalogue, catalogue])", f + "Wrong type for input argument #1 (path): A single string expected, 1x2 string given."
    "orv_tle_read(catalogue, ""omm"")", f + "Wrong value for input argument #2 (format): one of ""auto"", ""tle"", ""json"", ""csv"", ""xml"", ""kvn"" expected, ""omm"" given."
    "orv_tle_read(catalogue, 1)", f + "Wrong type for input argument #2 (format): A single string expected, 1x1 real given."
];
for k = 1:size(cases, 1)
    assert_checkequal(error_of(cases(k, 1)), cases(k, 2));
end
// Read in a form it is not in: its first line is refused.
kvn_error = strsplit(error_of("orv_tle_read(catalogue, ""kvn"")"), ascii(10));
assert_checkequal(kvn_error(1), f + "1 rejected record(s) in " + catalogue + ":");
assert_checktrue(strindex(kvn_error(2), catalogue + ":1: ") == 1);
