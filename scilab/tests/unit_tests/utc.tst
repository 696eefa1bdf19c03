// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_utc and orv_tle_utc_text: the instants and texts of direct calls
// of the host library in this session, orv-tle's utc column, known dates,
// and every error. ORV_TLE_COMMAND names orv-tle, ORV_TLE_SOURCE_DIR the
// source tree.

source_dir = getenv("ORV_TLE_SOURCE_DIR", "");
if source_dir == "" then
    error("utc.tst: set ORV_TLE_SOURCE_DIR to the source tree");
end
exec(fullfile(source_dir, "scilab", "tests", "orv_tle_command.sci"), -1);
catalogue = fullfile(source_dir, "examples", "catalogue.tle");

// Known dates: 1950 January 1 is day 0; an offset east of Greenwich is
// ahead of UTC; a date alone is 0 h.
text = ["1950-01-01", "2026-12-21T06:00:00Z", "2026-12-21T07:30:00.250+01:30", ..
    "1949-12-31T12:00", "2016-12-31T23:59:59.999Z"];
utc = orv_tle_utc(text);
assert_checkequal(utc(:, 1:4), [0, 28113, 28113, -1; 0, 21600, 21600.25, 43200]);
[day, second, line, status] = call("Orv_tools_parse_utc_lines", strcat(text, ascii(10)), 1, "c", ..
    5, 2, "i", "out", [1, 5], 3, "d", [1, 5], 4, "d", [1, 1], 5, "i", [1, 1], 6, "i");
assert_checkequal([line, status], [0, 0]);
assert_checkequal(utc, [day; second]);
assert_checkequal(orv_tle_utc("2026-12-21"), [28113; 0]);

// Back to text, to the millisecond, as the direct call; NaN instants have
// none; days since 1950 January 1 carry their fraction into the second.
formatted = orv_tle_utc_text(utc);
[lines, status] = call("Orv_tools_format_utc_lines", 5, 1, "i", utc(1, :), 2, "d", utc(2, :), 3, "d", ..
    125, 5, "i", "out", [1, 125], 4, "c", [1, 1], 6, "i");
assert_checkequal(status, 0);
assert_checkequal(formatted, strsplit(lines, ascii(10))');
assert_checkequal(formatted, ["1950-01-01T00:00:00.000Z", "2026-12-21T06:00:00.000Z", ..
    "2026-12-21T06:00:00.250Z", "1949-12-31T12:00:00.000Z", "2016-12-31T23:59:59.999Z"]);
assert_checkequal(orv_tle_utc_text([28113, %nan, 28113; 86399.9996, 0, %nan]), ..
    ["2026-12-22T00:00:00.000Z", "", ""]);
assert_checkequal(orv_tle_utc_text([28113.25, 0.5; 0, 0]), ["2026-12-21T06:00:00.000Z", "1950-01-01T12:00:00.000Z"]);
assert_checkequal(orv_tle_utc_text([]), []);
assert_checkequal(orv_tle_utc(orv_tle_utc_text(utc(:, 1:4))), utc(:, 1:4));

// orv-tle's utc column: the instants of a grid of minutes since each epoch
// are (epoch_day, epoch_fraction * 86400 + minutes * 60).
sets = orv_tle_read(catalogue);
[columns, cells, status] = orv_tle_command_csv("--start -90 --stop 2880 --step 123.25 """ + catalogue + """");
assert_checkequal(status, 0);
values = orv_tle_command_values(columns, cells, ["catalog", "minutes"]);
for k = 1:4
    mine = values(:, 1) == sets.catalog(k);
    minutes = values(mine, 2)';
    instants = [sets.epoch_day(k) * ones(minutes); sets.epoch_fraction(k) * 86400 + minutes * 60];
    assert_checkequal(orv_tle_utc_text(instants), cells(mine, find(columns == "utc"))');
end

// Errors.
cases = [
    "orv_tle_utc()", "orv_tle_utc: Wrong number of input arguments: 1 expected, 0 given."
    "orv_tle_utc(28113)", "orv_tle_utc: Wrong type for input argument #1 (text): Strings expected, 1x1 real given."
    "orv_tle_utc([""2026-12-21"", ""2026-02-30""])", ..
    "orv_tle_utc: Wrong value for input argument #1 (text): An ISO 8601 date-time expected, ""2026-02-30"" given."
    "orv_tle_utc(""2026-12-21T06:00Z"" + ascii(10) + ""2026-12-22"")", ..
    "orv_tle_utc: Wrong value for input argument #1 (text): An ISO 8601 date-time expected, ""2026-12-21T06:00Z" + ascii(10) + "2026-12-22"" given."
    "orv_tle_utc(["""", ""2026-12-21""])", ..
    "orv_tle_utc: Wrong value for input argument #1 (text): An ISO 8601 date-time expected, """" given."
    "orv_tle_utc([""2026-12-21""; ""2026-12-22""])", ..
    "orv_tle_utc: Wrong size for input argument #1 (text): A row of date-times expected, 2x1 given."
    "orv_tle_utc_text()", "orv_tle_utc_text: Wrong number of input arguments: 1 expected, 0 given."
    "orv_tle_utc_text(""2026-12-21"")", "orv_tle_utc_text: Wrong type for input argument #1 (utc): [day; second] instants (a real 2xn matrix) expected, 1x1 string given."
    "orv_tle_utc_text(ones(3, 2))", ..
    "orv_tle_utc_text: Wrong size for input argument #1 (utc): [day; second] instants (2xn, an instant a column) expected, 3x2 given; give days d as [d; zeros(d)]."
    "orv_tle_utc_text([28113, 28113; 3e6 * 86400, 0])", ..
    "orv_tle_utc_text: Wrong value for input argument #1 (utc): Instants of the years 0 to 9999 expected, instants from [28113; 0] to [28113; 2.592D+11] given."
    "orv_tle_utc_text([28113; %inf])", ..
    "orv_tle_utc_text: Wrong value for input argument #1 (utc): Instants of the years 0 to 9999 expected, [28113; Inf] given."
    ];
for k = 1:size(cases, 1)
    assert_checkequal(orv_tle_error_of(cases(k, 1)), cases(k, 2));
end
