// The Earth's orientation at UTC instants from an IERS finals file,
// through the host library (help orv_tle_earth_orientation).
function [ut1_utc, xp, yp, lod] = orv_tle_earth_orientation(utc, eop_file)
    fname = "orv_tle_earth_orientation";
    orv_tle_check_count(fname, argn(2), 2, 2);
    orv_tle_check_linked(fname, "Orv_tools_eop_file_values");
    [day, second] = orv_tle_check_utc(fname, utc, 1, "utc");
    eop_path = orv_tle_check_string(fname, eop_file, 2, "eop_file");
    [ut1_utc, xp, yp, lod] = orv_tle_eop_values(fname, eop_path, day, second);
endfunction
