// The elevation of the Sun's centre at an observer on the Earth, through
// the host library (help orv_tle_sun_elevation).
function el = orv_tle_sun_elevation(observer, utc, refracted, eop_file)
    fname = "orv_tle_sun_elevation";
    orv_tle_check_count(fname, argn(2), 2, 4);
    orv_tle_check_linked(fname, ["Orv_tools_sun_elevation", "Orv_tools_eop_file_values"]);
    place = orv_tle_check_observer(fname, observer, 1, "observer");
    [day, second] = orv_tle_check_utc(fname, utc, 2, "utc");
    n = size(day, 2);
    flag = 0;
    if argn(2) >= 3 then
        if type(refracted) == 4 & size(refracted, "*") == 1 then
            flag = bool2s(refracted);
        else
            error(msprintf("%s: Wrong type for input argument #3 (refracted): A boolean expected, %s given.", ..
                fname, orv_tle_kind(refracted)));
        end
    end
    eop_path = "";
    if argn(2) == 4 then
        eop_path = orv_tle_check_string(fname, eop_file, 4, "eop_file");
    end
    [ut1_utc, xp, yp, lod] = orv_tle_eop_values(fname, eop_path, day, second);
    orv_tle_check_room(fname, 7 * n, 2, "utc", msprintf("%d instants", n));
    [el, status] = call("Orv_tools_sun_elevation", place, 1, "d", flag, 2, "i", n, 3, "i", ..
        day, 4, "d", second, 5, "d", ut1_utc, 6, "d", xp, 7, "d", yp, 8, "d", lod, 9, "d", ..
        "out", [1, n], 10, "d", [1, 1], 11, "i");
    if status <> 0 then
        error(msprintf("%s: Orv_tools_sun_elevation failed (status %d): a host library built without ERFA.", ..
            fname, status));
    end
    el = orv_tle_degrees(matrix(el, 1, n));
endfunction
