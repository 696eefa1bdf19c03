// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_getconst against direct calls of Orv_tle_getconst, and its errors.

function [radius, mu, j2, j3, j4, status] = direct_getconst(code)
    [radius, mu, j2, j3, j4, status] = call("Orv_tle_getconst", code, 1, "i", ..
        "out", [1, 1], 2, "d", [1, 1], 3, "d", [1, 1], 4, "d", [1, 1], 5, "d", ..
        [1, 1], 6, "d", [1, 1], 7, "i");
endfunction

function message = error_of(code)
    message = "";
    try
        execstr(code);
    catch
        message = strcat(lasterror(), ascii(10));
    end
endfunction

for code = list(72, 84, 721, int32(84), int8(72))
    [radius, mu, j2, j3, j4] = orv_tle_getconst(code);
    [r, m, a, b, c, status] = direct_getconst(double(code));
    assert_checkequal(status, 0);
    assert_checkequal([radius, mu, j2, j3, j4], [r, m, a, b, c]);
end

// The WGS-84 values as published: a = 6378.137 km, GM = 398600.5 km^3/s^2.
[radius, mu] = orv_tle_getconst(84);
assert_checkequal(radius, 6378137);
assert_checkequal(mu, 398600.5e9);
// The three models differ.
[r72, mu72, j272] = orv_tle_getconst(72);
[r721, mu721, j2721] = orv_tle_getconst(721);
assert_checkfalse(r72 == radius);
assert_checkequal(r721, r72);
assert_checkfalse(mu721 == mu72 & j2721 == j272);

// Errors: each message names the function, the argument and what is wrong.
cases = [
    "orv_tle_getconst(85)", "orv_tle_getconst: Wrong value for input argument #1 (gravity_code): 72, 84 or 721 expected, 85 given (Orv_tle_getconst status -1)."
    "orv_tle_getconst(0)", "orv_tle_getconst: Wrong value for input argument #1 (gravity_code): 72, 84 or 721 expected, 0 given (Orv_tle_getconst status -1)."
    "orv_tle_getconst(72.5)", "orv_tle_getconst: Wrong value for input argument #1 (gravity_code): An integer value expected, 72.5 given."
    "orv_tle_getconst(%nan)", "orv_tle_getconst: Wrong value for input argument #1 (gravity_code): An integer value expected, Nan given."
    "orv_tle_getconst(2^31 + 72)", "orv_tle_getconst: Wrong value for input argument #1 (gravity_code): An integer value expected, 2.147D+09 given."
    "orv_tle_getconst(""72"")", "orv_tle_getconst: Wrong type for input argument #1 (gravity_code): An integer value expected, 1x1 string given."
    "orv_tle_getconst(72 + %i)", "orv_tle_getconst: Wrong type for input argument #1 (gravity_code): An integer value expected, 1x1 complex given."
    "orv_tle_getconst([72, 84])", "orv_tle_getconst: Wrong size for input argument #1 (gravity_code): A scalar expected, 1x2 given."
    "orv_tle_getconst()", "orv_tle_getconst: Wrong number of input arguments: 1 expected, 0 given."
];
for k = 1:size(cases, 1)
    assert_checkequal(error_of(cases(k, 1)), cases(k, 2));
end
