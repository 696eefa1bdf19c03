// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// orv_tle_sgp4 against direct calls of Orv_tle_sgp4 in the same session:
// every gravity model and mode, both init modes, failing points, no points.

function [pos, vel, osc, point_status, status] = direct_sgp4(init, e, time, gravity, opsmode)
    n = size(time, "*");
    [pos, vel, osc, point_status, status] = call("Orv_tle_sgp4", ..
        init, 1, "i", e(1), 2, "d", e(2), 3, "d", e(3), 4, "d", e(4), 5, "d", e(5), 6, "d", ..
        e(6), 7, "d", e(7), 8, "d", e(8), 9, "d", gravity, 10, "i", opsmode, 11, "i", ..
        time, 12, "d", n, 13, "i", ..
        "out", [3, n], 14, "d", [3, n], 15, "d", [6, n], 16, "d", [1, n], 17, "i", [1, 1], 18, "i");
endfunction

// orv_tle_sgp4's results equal the direct call's where the point has them:
// a state (status not 1 to 4) and elements (status 0 or 6). Elsewhere the
// direct call repeats an earlier point's, and orv_tle_sgp4 gives NaN.
function check_as_direct(pos, vel, osc, point_status, p, v, o, ps)
    assert_checkequal(point_status, ps);
    state = find(ps < 1 | ps > 4);
    elements = find(ps == 0 | ps == 6);
    assert_checkequal(pos(:, state), p(:, state));
    assert_checkequal(vel(:, state), v(:, state));
    assert_checkequal(osc(:, elements), o(:, elements));
    none = find(ps >= 1 & ps <= 4);
    assert_checktrue(and(isnan([pos(:, none); vel(:, none)])));
    assert_checktrue(and(isnan(osc(:, setdiff(1:size(ps, 2), elements)))));
endfunction

// The bundled catalogue's four sets (low, decaying, highly eccentric,
// geosynchronous), written out so that this test does not depend on reading.
deg = %pi / 180;
rev_per_day = 2 * %pi / 86400;
catalogue = list( ..
    [28113.25, 0.0006703, 51.6416 * deg, 130.5360 * deg, 247.4627 * deg, 325.0288 * deg, 15.72125391 * rev_per_day, 0.10270e-3], ..
    [28113.25, 0.0185, 65.1 * deg, 45 * deg, 120.25 * deg, 315 * deg, 16.05 * rev_per_day, 0.5e-2], ..
    [28113.25, 0.7, 63.4 * deg, 270 * deg, 300 * deg, 10 * deg, 2.006 * rev_per_day, 0.2e-4], ..
    [28113.25, 0.0002, 0.05 * deg, 180 * deg, 95 * deg, 270 * deg, 1.00272 * rev_per_day, 0]);
time = (-1440:180:4320) * 60;
n = size(time, 2);

// init_mode 1: one set at every time.
failed = 0;
for gravity = [72, 84, 721]
    for opsmode = [0, 1]
        for s = 1:size(catalogue)
            e = catalogue(s);
            [pos, vel, osc, point_status] = orv_tle_sgp4(1, e(1), e(2), e(3), e(4), e(5), ..
                e(6), e(7), e(8), time, gravity, opsmode);
            [p, v, o, ps, status] = direct_sgp4(1, e, time, gravity, opsmode);
            assert_checkequal(status, 0);
            check_as_direct(pos, vel, osc, point_status, p, v, o, ps);
            failed = failed + size(find(ps >= 1 & ps <= 4), "*");
        end
    end
end
// The decaying set fails at the last times: those points are NaN.
assert_checktrue(failed > 0);
assert_checkequal(size(pos), [3, n]);
assert_checkequal(size(vel), [3, n]);
assert_checkequal(size(osc), [6, n]);
assert_checkequal(size(point_status), [1, n]);
assert_checkequal(typeof(point_status), "constant");

// init_mode 2: a set per point. The first two points fail (eccentricity 1.2,
// then a mean motion of 0) with nothing earlier to repeat; the fifth fails
// after a good point: NaN all three, never the good point's state.
bad_ecc = catalogue(1); bad_ecc(2) = 1.2;
bad_motion = catalogue(1); bad_motion(7) = 0;
rows = [bad_ecc; bad_motion; catalogue(1); catalogue(2); bad_ecc; catalogue(3); catalogue(4)];
t2 = [0, 60, 3600, 86400, 120, -7200, 1e6];
[pos, vel, osc, point_status] = orv_tle_sgp4(2, rows(:, 1)', rows(:, 2)', rows(:, 3)', ..
    rows(:, 4)', rows(:, 5)', rows(:, 6)', rows(:, 7)', rows(:, 8)', t2, 72, 1);
e = list();
for k = 1:8
    e(k) = rows(:, k)';
end
[p, v, o, ps, status] = direct_sgp4(2, e, t2, 72, 1);
assert_checkequal(status, 0);
check_as_direct(pos, vel, osc, point_status, p, v, o, ps);
assert_checkequal(point_status([1, 2, 3, 5]), [1, 2, 0, 1]);
assert_checktrue(and(isnan([pos(:, [1, 2, 5]); vel(:, [1, 2, 5]); osc(:, [1, 2, 5])])));
assert_checktrue(and(~isnan([pos(:, 3); vel(:, 3); osc(:, 3)])));
// A set of init_mode 2 gives what init_mode 1 gives for it alone.
p1 = orv_tle_sgp4(1, e(1)(6), e(2)(6), e(3)(6), e(4)(6), e(5)(6), e(6)(6), e(7)(6), e(8)(6), ..
    t2(6), 72, 1);
assert_checkequal(pos(:, 6), p1);

// Integer-typed codes are taken as their values.
[pa, va] = orv_tle_sgp4(int8(1), e(1)(3), e(2)(3), e(3)(3), e(4)(3), e(5)(3), e(6)(3), ..
    e(7)(3), e(8)(3), time, int32(84), uint8(0));
[pb, vb] = orv_tle_sgp4(1, e(1)(3), e(2)(3), e(3)(3), e(4)(3), e(5)(3), e(6)(3), ..
    e(7)(3), e(8)(3), time, 84, 0);
assert_checkequal([pa; va], [pb; vb]);

// No time: empty results, and the codes are still checked by the library.
[pos, vel, osc, point_status] = orv_tle_sgp4(1, e(1)(3), e(2)(3), e(3)(3), e(4)(3), ..
    e(5)(3), e(6)(3), e(7)(3), e(8)(3), [], 72, 1);
assert_checkequal(list(pos, vel, osc, point_status), list([], [], [], []));
[pos, vel, osc, point_status] = orv_tle_sgp4(2, [], [], [], [], [], [], [], [], [], 72, 1);
assert_checkequal(point_status, []);
