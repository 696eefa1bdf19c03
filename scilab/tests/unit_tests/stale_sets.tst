// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_propagate, orv_tle_passes and orv_tle_conjunctions give one
// warning when they use element sets more than 14 days from their epoch,
// by the host library's rule (orv-tle's), and none within. ORV_TLE_SOURCE_DIR
// names the source tree.

// The lines of warnings that `code` gives, run with warnings on.
function lines = warnings_of(code)
    file = TMPDIR + "/stale_sets_diary.txt";
    deletefile(file);
    diary(file);
    execstr(code);
    diary(file, "close");
    lines = mgetl(file);
    lines = lines(grep(lines, "WARNING"));
endfunction

// A set of 2026-12-21 06:00 UTC and one twenty days older.
tle = TMPDIR + "/stale_sets.tle";
mputl(["ORV-LEO 1"
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345"
    "ORV-OLD 5"
    "1 90005U 26005A   26335.25000000  .00002182  00000-0  10270-3 0  9999"
    "2 90005  51.6416 100.0000 0006703 130.5360 325.0288 15.72125391 12348"], tle);
sets = orv_tle_read(tle);
numbers = [sets.epoch; sets.ecc; sets.incl; sets.argp; sets.raan; sets.mean_anomaly; ..
    sets.mean_motion; sets.bstar];
rule = " element sets used more than 14 days from their epoch (up to ";
observer = [45, 10, 0];

// Within: none, 14 days exactly included.
assert_checkequal(warnings_of("orv_tle_propagate(sets, [-90, 0, 1440, 20160]);"), []);
assert_checkequal(warnings_of("orv_tle_propagate(sets, [""2026-12-10T06:00Z"", ""2026-12-11T06:00Z""]);"), []);
assert_checkequal(warnings_of("orv_tle_passes(sets, observer, ""2026-12-10T06:00Z"", ""2026-12-11T06:00Z"");"), []);
assert_checkequal(warnings_of("orv_tle_conjunctions(tle, ""2026-12-10T06:00Z"");"), []);

// Beyond: one warning naming the sets and their greatest age.
w = warnings_of("orv_tle_propagate(sets, [0, 28800]);");
assert_checkequal(size(w, "*"), 1);
assert_checktrue(strindex(w, "orv_tle_propagate: 2 of 2" + rule + "20.0 days): 90001 ORV-LEO 1, 90005 ORV-OLD 5;") <> []);
w = warnings_of("orv_tle_propagate(sets, [-21600, 0]);");
assert_checktrue(strindex(w, "2 of 2" + rule + "15.0 days)") <> []);
w = warnings_of("orv_tle_propagate(sets, [""2026-12-22T06:00Z"", ""2026-12-21T06:00Z""]);");
assert_checkequal(size(w, "*"), 1);
assert_checktrue(strindex(w, "1 of 2" + rule + "21.0 days): 90005 ORV-OLD 5;") <> []);
// Sets given by their numbers alone are named by their index.
w = warnings_of("orv_tle_propagate(numbers, [""2026-12-21T06:00Z""]);");
assert_checktrue(strindex(w, "1 of 2" + rule + "20.0 days): element set 2;") <> []);
w = warnings_of("orv_tle_passes(sets, observer, ""2026-12-21T06:00Z"", ""2026-12-22T06:00Z"");");
assert_checkequal(size(w, "*"), 1);
assert_checktrue(strindex(w, "orv_tle_passes: 1 of 2" + rule + "21.0 days): 90005 ORV-OLD 5;") <> []);
w = warnings_of("orv_tle_conjunctions(tle, ""2026-12-21T06:00Z"");");
assert_checkequal(size(w, "*"), 1);
assert_checktrue(strindex(w, "orv_tle_conjunctions: 1 of 2" + rule + "21.0 days): 90005 ORV-OLD 5;") <> []);

// The values are those computed all the same.
warning("off");
[quiet_pos, quiet_vel, quiet_status] = orv_tle_propagate(sets, [0, 28800]);
warning("on");
[pos, vel, point_status] = orv_tle_propagate(sets, [0, 28800]);
assert_checkequal(list(pos, vel, point_status), list(quiet_pos, quiet_vel, quiet_status));
