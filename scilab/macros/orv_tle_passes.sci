// The passes of element sets over an observer within a window of UTC,
// through the host library's pass search (help orv_tle_passes).
function passes = orv_tle_passes(sets, observer, start, stop, min_elevation, gravity_code, ..
    mode_code, eop_file)
    fname = "orv_tle_passes";
    orv_tle_check_count(fname, argn(2), 4, 8);
    options = list();
    if argn(2) >= 5 then
        options(1) = min_elevation;
    end
    if argn(2) >= 6 then
        options(2) = gravity_code;
    end
    if argn(2) >= 7 then
        options(3) = mode_code;
    end
    if argn(2) == 8 then
        options(4) = eop_file;
    end
    passes = orv_tle_pass_search(fname, sets, observer, start, stop, options, [5, 6, 7, 8], %nan);
endfunction
