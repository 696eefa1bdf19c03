// Positions, velocities and osculating elements of element sets at times
// since their epochs, from Orv_tle_sgp4 (help orv_tle_sgp4).
function [pos, vel, osc, point_status] = orv_tle_sgp4(init_mode, epoch, ecc, incl, argp, ..
    raan, mean_anomaly, mean_motion, bstar, time, gravity_code, mode_code)
    fname = "orv_tle_sgp4";
    orv_tle_check_count(fname, argn(2), 12, 12);
    orv_tle_check_linked(fname, ["Orv_tle_sgp4", "Orv_tools_code_table"]);
    init = orv_tle_check_choice(fname, init_mode, 1, "init_mode", [1, 2]);
    time = orv_tle_check_row(fname, time, 10, "time");
    n = size(time, 2);
    if init == 1 then
        columns = 1;
        reason = "init_mode 1";
    else
        columns = n;
        reason = "as time, #10";
    end
    names = ["epoch", "ecc", "incl", "argp", "raan", "mean_anomaly", "mean_motion", "bstar"];
    elements = list(epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar);
    for k = 1:8
        elements(k) = orv_tle_check_row(fname, elements(k), k + 1, names(k));
        orv_tle_check_length(fname, elements(k), k + 1, names(k), columns, reason);
    end
    gravity = orv_tle_check_choice(fname, gravity_code, 11, "gravity_code", ..
        orv_tle_code_table(0, %t));
    mode_number = orv_tle_check_choice(fname, mode_code, 12, "mode_code", ..
        orv_tle_code_table(1, %t));
    orv_tle_check_room(fname, [n, 8 * columns, 3 * n, 3 * n, 6 * n, n], 10, "time", ..
        msprintf("1x%d", n));

    [pos, vel, osc, point_status, status] = call("Orv_tle_sgp4", ..
        init, 1, "i", elements(1), 2, "d", elements(2), 3, "d", elements(3), 4, "d", ..
        elements(4), 5, "d", elements(5), 6, "d", elements(6), 7, "d", elements(7), 8, "d", ..
        elements(8), 9, "d", gravity, 10, "i", mode_number, 11, "i", time, 12, "d", n, 13, "i", ..
        "out", [3, n], 14, "d", [3, n], 15, "d", [6, n], 16, "d", [1, n], 17, "i", ..
        [1, 1], 18, "i");
    if status == -1 then
        error(msprintf("%s: Orv_tle_sgp4 refused gravity_code %d or mode_code %d (status -1): gravity_code 72, 84 or 721 and mode_code 0 or 1 expected.", ..
            fname, gravity, mode_number));
    end
    // call() gives 0x0 for outputs of no column.
    pos = matrix(pos, 3, n);
    vel = matrix(vel, 3, n);
    osc = matrix(osc, 6, n);
    point_status = matrix(point_status, 1, n);
    // A point that failed (1 to 4) has no state, one of -999 no elements:
    // the library repeats an earlier point's there.
    no_state = find(point_status >= 1 & point_status <= 4);
    pos(:, no_state) = %nan;
    vel(:, no_state) = %nan;
    osc(:, [no_state, find(point_status == -999)]) = %nan;
endfunction
