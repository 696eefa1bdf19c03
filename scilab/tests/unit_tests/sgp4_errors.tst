// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// Every error of orv_tle_sgp4, with its message.

function message = error_of(code)
    message = "";
    try
        execstr(code);
    catch
        message = strcat(lasterror(), ascii(10));
    end
endfunction

// A low orbit of the bundled catalogue.
e = [28113.25, 0.0006703, 0.9013160, 2.2782828, 4.3190389, 5.6728227, 0.0011433, 0.10270e-3];
[ep, ec, in, ap, ra, ma, mm, bs] = (e(1), e(2), e(3), e(4), e(5), e(6), e(7), e(8));
one = "ep, ec, in, ap, ra, ma, mm, bs";
two = "[ep ep], [ec ec], [in in], [ap ap], [ra ra], [ma ma], [mm mm], [bs bs]";
f = "orv_tle_sgp4: ";
cases = [
    "orv_tle_sgp4(1, " + one + ", [0 60], 72)", f + "Wrong number of input arguments: 12 expected, 11 given."
    "orv_tle_sgp4()", f + "Wrong number of input arguments: 12 expected, 0 given."
    "orv_tle_sgp4(3, " + one + ", [0 60], 72, 1)", f + "Wrong value for input argument #1 (init_mode): 1 or 2 expected, 3 given."
    "orv_tle_sgp4(""1"", " + one + ", [0 60], 72, 1)", f + "Wrong type for input argument #1 (init_mode): An integer value expected, 1x1 string given."
    "orv_tle_sgp4(1.5, " + one + ", [0 60], 72, 1)", f + "Wrong value for input argument #1 (init_mode): An integer value expected, 1.5 given."
    "orv_tle_sgp4(1, ep, ""0.1"", in, ap, ra, ma, mm, bs, [0 60], 72, 1)", f + "Wrong type for input argument #3 (ecc): A real matrix expected, 1x1 string given."
    "orv_tle_sgp4(1, ep, ec, in + %i, ap, ra, ma, mm, bs, [0 60], 72, 1)", f + "Wrong type for input argument #4 (incl): A real matrix expected, 1x1 complex given."
    "orv_tle_sgp4(1, ep, ec, in, ap, ra, ma, mm, int32(0), [0 60], 72, 1)", f + "Wrong type for input argument #9 (bstar): A real matrix expected, 1x1 int32 given."
    "orv_tle_sgp4(1, " + one + ", %t, 72, 1)", f + "Wrong type for input argument #10 (time): A real matrix expected, 1x1 boolean given."
    "orv_tle_sgp4(1, " + one + ", [0; 60], 72, 1)", f + "Wrong size for input argument #10 (time): A row vector expected, 2x1 given."
    "orv_tle_sgp4(1, ep, [ec ec], in, ap, ra, ma, mm, bs, [0 60], 72, 1)", f + "Wrong size for input argument #3 (ecc): 1x1 expected (init_mode 1), 1x2 given."
    "orv_tle_sgp4(1, ep, ec, in, ap, ra, ma, mm, [], [0 60], 72, 1)", f + "Wrong size for input argument #9 (bstar): 1x1 expected (init_mode 1), 1x0 given."
    "orv_tle_sgp4(2, " + two + ", [0 60 120], 72, 1)", f + "Wrong size for input argument #2 (epoch): 1x3 expected (as time, #10), 1x2 given."
    "orv_tle_sgp4(2, [ep ep], [ec ec], [in in], [ap ap], [ra ra], [ma ma], [mm; mm], [bs bs], [0 60], 72, 1)", f + "Wrong size for input argument #8 (mean_motion): A row vector expected, 2x1 given."
    "orv_tle_sgp4(2, " + one + ", [0 60], 72, 1)", f + "Wrong size for input argument #2 (epoch): 1x2 expected (as time, #10), 1x1 given."
    "orv_tle_sgp4(1, " + one + ", [0 60], 85, 1)", f + "Wrong value for input argument #11 (gravity_code): 72, 84 or 721 expected, 85 given."
    "orv_tle_sgp4(1, " + one + ", [0 60], 72, 2)", f + "Wrong value for input argument #12 (mode_code): 0 or 1 expected, 2 given."
    "orv_tle_sgp4(1, " + one + ", [], 85, 1)", f + "Wrong value for input argument #11 (gravity_code): 72, 84 or 721 expected, 85 given."
    "orv_tle_sgp4(1, " + one + ", [0 60], 72.5, 1)", f + "Wrong value for input argument #11 (gravity_code): An integer value expected, 72.5 given."
    "orv_tle_sgp4(1, " + one + ", [0 60], 72, [0 1])", f + "Wrong size for input argument #12 (mode_code): A scalar expected, 1x2 given."
    "orv_tle_sgp4(1, " + one + ", [0 60], ""wgs72"", 1)", f + "Wrong type for input argument #11 (gravity_code): An integer value expected, 1x1 string given."
];
for k = 1:size(cases, 1)
    assert_checkequal(error_of(cases(k, 1)), cases(k, 2));
end
