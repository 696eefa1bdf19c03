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
assert_checkequal(typeof(utc), "orv_utc");
assert_checkequal([utc.day(1:4); utc.second(1:4)], [0, 28113, 28113, -1; 0, 21600, 21600.25, 43200]);
[day, second, line, status] = call("Orv_tools_parse_utc_lines", strcat(text, ascii(10)), 1, "c", ..
    5, 2, "i", "out", [1, 5], 3, "d", [1, 5], 4, "d", [1, 1], 5, "i", [1, 1], 6, "i");
assert_checkequal([line, status], [0, 0]);
assert_checkequal([utc.day; utc.second], [day; second]);
assert_checkequal(orv_tle_utc("2026-12-21"), orv_tle_utc(28113, 0));

// Back to text, to the millisecond, as the direct call; NaN instants have
// none; days since 1950 January 1 carry their fraction into the second.
formatted = orv_tle_utc_text(utc);
[lines, status] = call("Orv_tools_format_utc_lines", 5, 1, "i", utc.day, 2, "d", utc.second, 3, "d", ..
    125, 5, "i", "out", [1, 125], 4, "c", [1, 1], 6, "i");
assert_checkequal(status, 0);
assert_checkequal(formatted, strsplit(lines, ascii(10))');
assert_checkequal(formatted, ["1950-01-01T00:00:00.000Z", "2026-12-21T06:00:00.000Z", ..
    "2026-12-21T06:00:00.250Z", "1949-12-31T12:00:00.000Z", "2016-12-31T23:59:59.999Z"]);
assert_checkequal(orv_tle_utc_text(orv_tle_utc([28113, %nan, 28113], [86399.9996, 0, %nan])), ..
    ["2026-12-22T00:00:00.000Z", "", ""]);
assert_checkequal(orv_tle_utc_text(orv_tle_utc([28113.25; 0.5], 0)), ["2026-12-21T06:00:00.000Z", "1950-01-01T12:00:00.000Z"]);
assert_checkequal(orv_tle_utc_text(orv_tle_utc([], [])), emptystr(1, 0));
assert_checkequal(orv_tle_utc(orv_tle_utc_text(utc(1:4))), utc(1:4));

// The type: instants a row, taken apart and put together as a matrix is.
u = orv_tle_utc([28113; 28114], [60, 120]);
assert_checkequal([size(u), size(u, "*"), size(u, 2)], [1, 2, 2, 2]);
assert_checkequal(u(2), orv_tle_utc(28114, 120));
assert_checkequal(u($), u(2));
assert_checkequal([u(2), u(1)], orv_tle_utc([28114, 28113], [120, 60]));
assert_checkequal(orv_tle_utc(28113, [0, 60]), orv_tle_utc([28113, 28113], [0, 60]));
shown = fullfile(TMPDIR, "shown.txt");
diary(shown);
disp(u);
diary(shown, "close");
assert_checktrue(grep(mgetl(shown), "2026-12-22T00:02:00.000Z") <> []);

// orv-tle's utc column: the instants of a grid of minutes since each epoch
// are (epoch_day, epoch_fraction * 86400 + minutes * 60).
sets = orv_tle_read(catalogue);
[columns, cells, status] = orv_tle_command_csv("--start -90 --stop 2880 --step 123.25 """ + catalogue + """");
assert_checkequal(status, 0);
values = orv_tle_command_values(columns, cells, ["catalog", "minutes"]);
for k = 1:4
    mine = values(:, 1) == sets.catalog(k);
    minutes = values(mine, 2)';
    instants = orv_tle_utc(sets.epoch_day(k), sets.epoch_fraction(k) * 86400 + minutes * 60);
    assert_checkequal(orv_tle_utc_text(instants), cells(mine, find(columns == "utc"))');
end

// Errors.
cases = [
    "orv_tle_utc()", "orv_tle_utc: Wrong number of input arguments: 1 to 2 expected, 0 given."
    "orv_tle_utc(28113)", "orv_tle_utc: Wrong type for input argument #1 (text): Strings expected, 1x1 real given; give days and seconds as orv_tle_utc(day, second)."
    "orv_tle_utc([28113; 0])", "orv_tle_utc: Wrong type for input argument #1 (text): Strings expected, 2x1 real given; give days and seconds as orv_tle_utc(day, second)."
    "orv_tle_utc(ones(2, 2), 0)", "orv_tle_utc: Wrong size for input argument #1 (day): A vector expected, 2x2 given."
    "orv_tle_utc(28113, ""0"")", "orv_tle_utc: Wrong type for input argument #2 (second): A real matrix expected, 1x1 string given."
    "orv_tle_utc([28113, 28114], [0, 1, 2])", "orv_tle_utc: Wrong size for input argument #2 (second): 1 or 2 values expected (as day, #1), 3 given."
    "orv_tle_utc(28113, [0, %inf])", "orv_tle_utc: Wrong value for input argument #2 (second): Finite seconds or NaN expected, Inf given (entry 2)."
    "orv_tle_utc(-%inf, 0)", "orv_tle_utc: Wrong value for input argument #1 (day): Finite days or NaN expected, -Inf given."
    "orv_tle_tai_minus_utc(orv_tle_utc(28113, %nan))", "orv_tle_tai_minus_utc: Wrong value for input argument #1 (utc): Finite instants expected, Nan given (entry 2)."
    "orv_tle_utc([""2026-12-21"", ""2026-02-30""])", ..
    "orv_tle_utc: Wrong value for input argument #1 (text): An ISO 8601 date-time expected, ""2026-02-30"" given."
    "orv_tle_utc(""2026-12-21T06:00Z"" + ascii(10) + ""2026-12-22"")", ..
    "orv_tle_utc: Wrong value for input argument #1 (text): An ISO 8601 date-time expected, ""2026-12-21T06:00Z" + ascii(10) + "2026-12-22"" given."
    "orv_tle_utc(["""", ""2026-12-21""])", ..
    "orv_tle_utc: Wrong value for input argument #1 (text): An ISO 8601 date-time expected, """" given."
    "orv_tle_utc([""2026-12-21""; ""2026-12-22""])", ..
    "orv_tle_utc: Wrong size for input argument #1 (text): A row of date-times expected, 2x1 given."
    "orv_tle_utc_text()", "orv_tle_utc_text: Wrong number of input arguments: 1 expected, 0 given."
    "orv_tle_utc_text(""2026-12-21"")", "orv_tle_utc_text: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) expected, 1x1 string given."
    "orv_tle_utc_text(ones(3, 2))", ..
    "orv_tle_utc_text: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) expected, 3x2 real given."
    "orv_tle_utc_text([28113; 0])", ..
    "orv_tle_utc_text: Wrong type for input argument #1 (utc): UTC instants (orv_tle_utc(day, second)) expected, 2x1 real given."
    "orv_tle_utc_text(orv_tle_utc([28113, 28113], [3e6 * 86400, 0]))", ..
    "orv_tle_utc_text: Wrong value for input argument #1 (utc): Instants of the years 0 to 9999 expected, instants from [28113; 0] to [28113; 2.592D+11] given."
    "orv_tle_utc_text(orv_tle_utc(2e9, 0))", ..
    "orv_tle_utc_text: Wrong value for input argument #1 (utc): Instants of the years 0 to 9999 expected, [2.000D+09; 0] given."
    ];
for k = 1:size(cases, 1)
    assert_checkequal(orv_tle_error_of(cases(k, 1)), cases(k, 2));
end
