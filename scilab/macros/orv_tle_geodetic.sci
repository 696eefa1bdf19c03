// Geodetic latitude, longitude and height on WGS-84 of Earth-fixed
// positions, through the host library (help orv_tle_geodetic).
function [lat, lon, height] = orv_tle_geodetic(pos)
    fname = "orv_tle_geodetic";
    orv_tle_check_count(fname, argn(2), 1, 1);
    orv_tle_check_linked(fname, "Orv_tools_geodetic");
    pos = orv_tle_check_states(fname, pos, 1, "pos");
    n = size(pos, 2);
    orv_tle_check_room(fname, [3 * n, n, n, n], 1, "pos", msprintf("3x%d", n));
    [lat, lon, height, status] = call("Orv_tools_geodetic", ..
        n, 1, "i", pos, 2, "d", ..
        "out", [1, n], 3, "d", [1, n], 4, "d", [1, n], 5, "d", [1, 1], 6, "i");
    if status <> 0 then
        error(msprintf("%s: Orv_tools_geodetic failed (status %d): a host library built without ERFA.", ..
            fname, status));
    end
    lat = orv_tle_degrees(matrix(lat, 1, n));
    lon = orv_tle_degrees_180(matrix(lon, 1, n));
    height = matrix(height, 1, n);
endfunction
