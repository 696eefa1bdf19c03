// States from one frame into another (TEME, ITRF, J2000), through the
// host library (help orv_tle_convert_frame).
function [pos_out, vel_out] = orv_tle_convert_frame(from, to, utc, pos, vel, eop_file)
    fname = "orv_tle_convert_frame";
    orv_tle_check_count(fname, argn(2), 5, 6);
    orv_tle_check_linked(fname, ["Orv_tools_convert_frame", "Orv_tools_eop_file_values", ..
        "Orv_tools_code_table"]);
    from_code = orv_tle_check_frame(fname, from, 1, "from");
    to_code = orv_tle_check_frame(fname, to, 2, "to");
    [day, second] = orv_tle_check_utc(fname, utc, 3, "utc");
    pos = orv_tle_check_states(fname, pos, 4, "pos");
    vel = orv_tle_check_states(fname, vel, 5, "vel");
    n = size(pos, 2);
    if size(vel, 2) <> n then
        error(msprintf("%s: Wrong size for input argument #5 (vel): 3x%d expected (as pos, #4), 3x%d given.", ..
            fname, n, size(vel, 2)));
    end
    // One instant for every state, or an instant each.
    times = size(day, 2);
    if times == 1 then
        set_count = n;
    elseif times == n then
        set_count = 1;
    else
        error(msprintf("%s: Wrong size for input argument #3 (utc): 1 or %d instants expected (as pos, #4), %d given.", ..
            fname, n, times));
    end
    orv_tle_check_room(fname, [6 * times, 3 * n, 3 * n, 3 * n, 3 * n], 4, "pos", ..
        msprintf("3x%d", n));
    eop_path = "";
    if argn(2) == 6 then
        eop_path = orv_tle_check_string(fname, eop_file, 6, "eop_file");
    end
    [ut1_utc, xp, yp, lod] = orv_tle_eop_values(fname, eop_path, day, second);
    [pos_out, vel_out, status] = call("Orv_tools_convert_frame", ..
        from_code, 1, "i", to_code, 2, "i", set_count, 3, "i", times, 4, "i", ..
        day, 5, "d", second, 6, "d", ut1_utc, 7, "d", xp, 8, "d", yp, 9, "d", lod, 10, "d", ..
        pos, 11, "d", vel, 12, "d", ..
        "out", [3, n], 13, "d", [3, n], 14, "d", [1, 1], 15, "i");
    if status <> 0 then
        error(msprintf("%s: Orv_tools_convert_frame failed (status %d): an instant beyond any calendar, or a host library built without ERFA; %s given.", ..
            fname, status, orv_tle_instants_given(day, second)));
    end
    pos_out = matrix(pos_out, 3, n);
    vel_out = matrix(vel_out, 3, n);
endfunction
