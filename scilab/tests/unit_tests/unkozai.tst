// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_unkozai against direct calls of Orv_tle_unkozai, and its errors.

function [a, n_brouwer, status] = direct_unkozai(mean_motion, ecc, incl, gravity)
    n = size(mean_motion, "*");
    [a, n_brouwer, status] = call("Orv_tle_unkozai", mean_motion, 1, "d", ecc, 2, "d", ..
        incl, 3, "d", gravity, 4, "i", n, 5, "i", "out", [1, n], 6, "d", [1, n], 7, "d", ..
        [1, 1], 8, "i");
endfunction

function message = error_of(code)
    message = "";
    try
        execstr(code);
    catch
        message = strcat(lasterror(), ascii(10));
    end
endfunction

rev_per_day = 2 * %pi / 86400;
// The catalogue's four orbits, then values the library does not check:
// an eccentricity of 1, a mean motion of 0.
mean_motion = [15.72125391, 16.05, 2.006, 1.00272, 15, 0] * rev_per_day;
ecc = [0.0006703, 0.0185, 0.7, 0.0002, 1, 0.1];
incl = [51.6416, 65.1, 63.4, 0.05, 98, 98] * %pi / 180;
for gravity = [72, 84, 721]
    [a, n_brouwer] = orv_tle_unkozai(mean_motion, ecc, incl, gravity);
    [a0, n0, status] = direct_unkozai(mean_motion, ecc, incl, gravity);
    assert_checkequal(status, 0);
    assert_checkequal(a, a0);
    assert_checkequal(n_brouwer, n0);
end
assert_checkequal(size(a), [1, 6]);
// The Brouwer mean motion of a low orbit differs from the Kozai one by a
// part in a thousand or less, and the axis is the one it has about mu.
[a, n_brouwer] = orv_tle_unkozai(mean_motion, ecc, incl, 72);
[radius, mu] = orv_tle_getconst(72);
assert_checkalmostequal(n_brouwer(1), mean_motion(1), 1e-3);
assert_checkalmostequal(a(1:4), (mu ./ n_brouwer(1:4) .^ 2) .^ (1 / 3), 1e-14);
// No element set: empty results.
[a, n_brouwer] = orv_tle_unkozai([], [], [], 72);
assert_checkequal(list(a, n_brouwer), list([], []));

f = "orv_tle_unkozai: ";
cases = [
    "orv_tle_unkozai(1e-3, 0.1, 0.5)", f + "Wrong number of input arguments: 4 expected, 3 given."
    "orv_tle_unkozai(1e-3, 0.1, 0.5, 85)", f + "Wrong value for input argument #4 (gravity_code): 72, 84 or 721 expected, 85 given (Orv_tle_unkozai status -1)."
    "orv_tle_unkozai([], [], [], 85)", f + "Wrong value for input argument #4 (gravity_code): 72, 84 or 721 expected, 85 given (Orv_tle_unkozai status -1)."
    "orv_tle_unkozai(1e-3, 0.1, 0.5, -72.5)", f + "Wrong value for input argument #4 (gravity_code): An integer value expected, -72.5 given."
    "orv_tle_unkozai(""1e-3"", 0.1, 0.5, 72)", f + "Wrong type for input argument #1 (mean_motion): A real matrix expected, 1x1 string given."
    "orv_tle_unkozai([1e-3; 2e-3], [0.1 0.1], [0.5 0.5], 72)", f + "Wrong size for input argument #1 (mean_motion): A row vector expected, 2x1 given."
    "orv_tle_unkozai([1e-3 2e-3], 0.1, [0.5 0.5], 72)", f + "Wrong size for input argument #2 (ecc): 1x2 expected (as mean_motion, #1), 1x1 given."
    "orv_tle_unkozai([1e-3 2e-3], [0.1 0.1], [0.5 0.5 0.5], 72)", f + "Wrong size for input argument #3 (incl): 1x2 expected (as mean_motion, #1), 1x3 given."
    "orv_tle_unkozai(1e-3, 0.1, %t, 72)", f + "Wrong type for input argument #3 (incl): A real matrix expected, 1x1 boolean given."
];
for k = 1:size(cases, 1)
    assert_checkequal(error_of(cases(k, 1)), cases(k, 2));
end
