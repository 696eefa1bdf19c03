// Units and instants shared by the functions of the module (not part of
// its interface).

// Angles between the library's radians and the degrees orv-tle prints, by
// the host library's own conversions (Orv_tools_angles), so that both give
// the same bits: degrees, degrees in [0, 360) (azimuths) and in
// (-180, 180] (longitudes) for the angles the library gives, and radians.
// A matrix of any size in, one of the same size out.
function deg = orv_tle_degrees(rad)
    deg = orv_tle_angles(0, rad);
endfunction

function deg = orv_tle_degrees_0_360(rad)
    deg = orv_tle_angles(1, rad);
endfunction

function deg = orv_tle_degrees_180(rad)
    deg = orv_tle_angles(2, rad);
endfunction

function rad = orv_tle_radians(deg)
    rad = orv_tle_angles(3, deg);
endfunction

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

// ISO 8601 date-times (strings) to UTC instants, by the host library's
// Orv_tools_parse_utc_lines; an error names the first that is none.
function [day, second] = orv_tle_parse_utc(fname, text, position, name)
    orv_tle_check_linked(fname, "Orv_tools_parse_utc_lines");
    n = size(text, "*");
    text = matrix(text, 1, n);
    orv_tle_check_room(fname, [sum(length(text)) / 8 + n, n, n], position, name, ..
        msprintf("%d date-times", n));
    broken = grep(text, [ascii(10), ascii(13)]);
    if broken <> [] then
        line = broken(1);
    else
        [day, second, line, status] = call("Orv_tools_parse_utc_lines", ..
            strcat(text, ascii(10)), 1, "c", n, 2, "i", ..
            "out", [1, n], 3, "d", [1, n], 4, "d", [1, 1], 5, "i", [1, 1], 6, "i");
        if status == 0 then
            day = matrix(day, 1, n);
            second = matrix(second, 1, n);
            return
        end
    end
    error(msprintf("%s: Wrong value for input argument #%d (%s): An ISO 8601 date-time expected, ""%s"" given.", ..
        fname, position, name, text(line)));
endfunction

// The Earth's orientation at instants (day, second) from a finals file,
// by Orv_tools_eop_file_values; all zero without a file ("").
function [ut1_utc, xp, yp, lod] = orv_tle_eop_values(fname, eop_path, day, second)
    n = size(day, 2);
    if eop_path == "" then
        ut1_utc = zeros(1, n);
        xp = ut1_utc;
        yp = ut1_utc;
        lod = ut1_utc;
        return
    end
    message_size = 4 * length(eop_path) + 1024;
    orv_tle_check_room(fname, [n, n, n, n, n, n], 1, "utc", msprintf("%d instants", n));
    [ut1_utc, xp, yp, lod, status, message] = call("Orv_tools_eop_file_values", ..
        eop_path, 1, "c", n, 2, "i", day, 3, "d", second, 4, "d", message_size, 11, "i", ..
        "out", [1, n], 5, "d", [1, n], 6, "d", [1, n], 7, "d", [1, n], 8, "d", ..
        [1, 1], 9, "i", [1, message_size], 10, "c");
    if status <> 0 then
        error(msprintf("%s: %s", fname, message));
    end
    ut1_utc = matrix(ut1_utc, 1, n);
    xp = matrix(xp, 1, n);
    yp = matrix(yp, 1, n);
    lod = matrix(lod, 1, n);
endfunction
