// TAI - UTC at UTC instants, from the leap-second table of the host
// library's ERFA (help orv_tle_tai_minus_utc).
function tai_utc = orv_tle_tai_minus_utc(utc)
    fname = "orv_tle_tai_minus_utc";
    orv_tle_check_count(fname, argn(2), 1, 1);
    orv_tle_check_linked(fname, "Orv_tools_tai_minus_utc");
    [day, second] = orv_tle_check_utc(fname, utc, 1, "utc");
    n = size(day, 2);
    orv_tle_check_room(fname, [n, n, n], 1, "utc", msprintf("%d instants", n));
    [tai_utc, status] = call("Orv_tools_tai_minus_utc", ..
        n, 1, "i", day, 2, "d", second, 3, "d", "out", [1, n], 4, "d", [1, 1], 5, "i");
    if status <> 0 then
        error(msprintf("%s: Orv_tools_tai_minus_utc failed (status %d): an instant beyond any calendar, or a host library built without ERFA; %s given.", ..
            fname, status, orv_tle_instants_given(day, second)));
    end
    tai_utc = matrix(tai_utc, 1, n);
endfunction
