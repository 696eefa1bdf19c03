// Azimuth, elevation, range and range rate of Earth-fixed states seen by
// an observer on the Earth, through the host library
// (help orv_tle_look_angles).
function [az, el, range, range_rate] = orv_tle_look_angles(observer, pos, vel)
    fname = "orv_tle_look_angles";
    orv_tle_check_count(fname, argn(2), 3, 3);
    orv_tle_check_linked(fname, "Orv_tools_look_angles");
    place = orv_tle_check_observer(fname, observer, 1, "observer");
    pos = orv_tle_check_states(fname, pos, 2, "pos");
    n = size(pos, 2);
    vel = orv_tle_check_states(fname, vel, 3, "vel");
    if size(vel, 2) <> n then
        error(msprintf("%s: Wrong size for input argument #3 (vel): 3x%d expected (as pos, #2), 3x%d given.", ..
            fname, n, size(vel, 2)));
    end
    orv_tle_check_room(fname, [3 * n, 3 * n, n, n, n, n], 2, "pos", msprintf("3x%d", n));
    [az, el, range, range_rate, status] = call("Orv_tools_look_angles", ..
        place, 1, "d", n, 2, "i", pos, 3, "d", vel, 4, "d", ..
        "out", [1, n], 5, "d", [1, n], 6, "d", [1, n], 7, "d", [1, n], 8, "d", [1, 1], 9, "i");
    if status <> 0 then
        error(msprintf("%s: Orv_tools_look_angles failed (status %d): a host library built without ERFA.", ..
            fname, status));
    end
    az = orv_tle_degrees_0_360(matrix(az, 1, n));
    el = orv_tle_degrees(matrix(el, 1, n));
    range = matrix(range, 1, n);
    range_rate = matrix(range_rate, 1, n);
endfunction
