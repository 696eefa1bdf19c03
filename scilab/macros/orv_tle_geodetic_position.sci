// Earth-fixed positions of geodetic latitudes, longitudes and heights on
// WGS-84, through the host library (help orv_tle_geodetic_position).
function pos = orv_tle_geodetic_position(lat, lon, height)
    fname = "orv_tle_geodetic_position";
    orv_tle_check_count(fname, argn(2), 3, 3);
    orv_tle_check_linked(fname, "Orv_tools_geodetic_position");
    lat = orv_tle_check_row(fname, lat, 1, "lat");
    n = size(lat, 2);
    lon = orv_tle_check_row(fname, lon, 2, "lon");
    orv_tle_check_length(fname, lon, 2, "lon", n, "as lat, #1");
    height = orv_tle_check_row(fname, height, 3, "height");
    orv_tle_check_length(fname, height, 3, "height", n, "as lat, #1");
    orv_tle_check_range(fname, lat, 1, "lat", -90, 90, "Latitudes");
    orv_tle_check_finite(fname, lon, 2, "lon", "longitudes");
    orv_tle_check_finite(fname, height, 3, "height", "heights");
    orv_tle_check_room(fname, [n, n, n, 3 * n], 1, "lat", msprintf("1x%d", n));
    [pos, status] = call("Orv_tools_geodetic_position", ..
        n, 1, "i", orv_tle_radians(lat), 2, "d", orv_tle_radians(lon), 3, "d", height, 4, "d", ..
        "out", [3, n], 5, "d", [1, 1], 6, "i");
    if status <> 0 then
        error(msprintf("%s: Orv_tools_geodetic_position failed (status %d): a host library built without ERFA.", ..
            fname, status));
    end
    pos = matrix(pos, 3, n);
endfunction
