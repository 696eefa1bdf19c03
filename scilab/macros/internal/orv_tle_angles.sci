// x converted by Orv_tools_angles with `code`, an ORV_TOOLS_ANGLE_* of
// orv_tle_geometry.h.
function y = orv_tle_angles(code, x)
    n = size(x, "*");
    if n == 0 then
        y = x;
        return
    end
    orv_tle_check_linked("orv_tle_angles", "Orv_tools_angles");
    orv_tle_check_room("orv_tle_angles", [n, n], 1, "x", msprintf("%dx%d", size(x, 1), size(x, 2)));
    [y, status] = call("Orv_tools_angles", code, 1, "i", n, 2, "i", x, 3, "d", ..
        "out", size(x), 4, "d", [1, 1], 5, "i");
    if status <> 0 then
        error(msprintf("orv_tle_angles: Orv_tools_angles refused conversion %d (status %d).", ..
            code, status));
    end
    y = matrix(y, size(x));
endfunction
