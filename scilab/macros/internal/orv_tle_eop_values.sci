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
