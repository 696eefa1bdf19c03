// [radius, mu, j2, j3, j4] = orv_tle_getconst(gravity_code)
// Constants of a gravity model, in SI units, from Orv_tle_getconst.
function [radius, mu, j2, j3, j4] = orv_tle_getconst(gravity_code)
    fname = "orv_tle_getconst";
    orv_tle_check_count(fname, argn(2), 1, 1);
    orv_tle_check_linked(fname, "Orv_tle_getconst");
    code = orv_tle_check_code(fname, gravity_code, 1, "gravity_code");
    [radius, mu, j2, j3, j4, status] = call("Orv_tle_getconst", ..
        code, 1, "i", ..
        "out", [1, 1], 2, "d", [1, 1], 3, "d", [1, 1], 4, "d", [1, 1], 5, "d", ..
        [1, 1], 6, "d", [1, 1], 7, "i");
    if status == -1 then
        error(msprintf("%s: Wrong value for input argument #1 (gravity_code): 72, 84 or 721 expected, %d given (Orv_tle_getconst status -1).", ..
            fname, code));
    end
endfunction
