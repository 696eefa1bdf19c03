// Semi-major axes and Brouwer mean motions of Kozai mean motions, from
// Orv_tle_unkozai (help orv_tle_unkozai).
function [a, n_brouwer] = orv_tle_unkozai(mean_motion, ecc, incl, gravity_code)
    fname = "orv_tle_unkozai";
    orv_tle_check_count(fname, argn(2), 4, 4);
    orv_tle_check_linked(fname, "Orv_tle_unkozai");
    mean_motion = orv_tle_check_row(fname, mean_motion, 1, "mean_motion");
    n = size(mean_motion, 2);
    ecc = orv_tle_check_row(fname, ecc, 2, "ecc");
    orv_tle_check_length(fname, ecc, 2, "ecc", n, "as mean_motion, #1");
    incl = orv_tle_check_row(fname, incl, 3, "incl");
    orv_tle_check_length(fname, incl, 3, "incl", n, "as mean_motion, #1");
    gravity = orv_tle_check_code(fname, gravity_code, 4, "gravity_code");
    orv_tle_check_room(fname, [n, n, n, n, n], 1, "mean_motion", msprintf("1x%d", n));

    [a, n_brouwer, status] = call("Orv_tle_unkozai", ..
        mean_motion, 1, "d", ecc, 2, "d", incl, 3, "d", gravity, 4, "i", n, 5, "i", ..
        "out", [1, n], 6, "d", [1, n], 7, "d", [1, 1], 8, "i");
    if status == -1 then
        error(msprintf("%s: Wrong value for input argument #4 (gravity_code): 72, 84 or 721 expected, %d given (Orv_tle_unkozai status -1).", ..
            fname, gravity));
    end
    a = matrix(a, 1, n);
    n_brouwer = matrix(n_brouwer, 1, n);
endfunction
