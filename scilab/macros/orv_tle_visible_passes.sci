// The parts of the passes of element sets over an observer in which the
// satellite is seen, through the host library (help orv_tle_visible_passes).
function passes = orv_tle_visible_passes(sets, observer, start, stop, min_elevation, ..
    twilight, gravity_code, mode_code, eop_file)
    fname = "orv_tle_visible_passes";
    orv_tle_check_count(fname, argn(2), 4, 9);
    options = list();
    if argn(2) >= 5 then
        options(1) = min_elevation;
    end
    // The Sun's elevation at the end of each twilight, rad (ORV_TOOLS_TWILIGHT_*).
    names = ["civil", "nautical", "astronomical"];
    limits = [-0.10471975511965978, -0.20943951023931956, -0.3141592653589793];
    sun_limit = limits(2);
    if argn(2) >= 6 then
        if type(twilight) <> 10 | size(twilight, "*") <> 1 | ~or(twilight == names) then
            error(msprintf("%s: Wrong value for input argument #6 (twilight): ""civil"", ""nautical"" or ""astronomical"" expected, %s given.", ..
                fname, orv_tle_kind(twilight)));
        end
        sun_limit = limits(twilight == names);
    end
    if argn(2) >= 7 then
        options(2) = gravity_code;
    end
    if argn(2) >= 8 then
        options(3) = mode_code;
    end
    if argn(2) == 9 then
        options(4) = eop_file;
    end
    passes = orv_tle_pass_search(fname, sets, observer, start, stop, options, [5, 7, 8, 9], ..
        sun_limit);
endfunction
