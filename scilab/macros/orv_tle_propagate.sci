// Positions and velocities of every element set of a catalogue at UTC
// instants or at minutes since each epoch, through the host library's
// catalogue propagation (help orv_tle_propagate).
function [pos, vel, point_status] = orv_tle_propagate(sets, times, gravity_code, mode_code)
    fname = "orv_tle_propagate";
    orv_tle_check_count(fname, argn(2), 2, 4);
    orv_tle_check_linked(fname, ["Orv_tools_propagate_split_epoch", ..
        "Orv_tools_sets_stale_split_epoch", "Orv_tools_code_table"]);
    [elements, split] = orv_tle_check_sets(fname, sets);
    // UTC instants (the type, or date-times), or a row of minutes.
    if type(times) == 10 | typeof(times) == "orv_utc" then
        kind = 1;
        [first, second] = orv_tle_check_utc(fname, times, 2, "times");
    elseif type(times) == 1 & isreal(times) then
        kind = 0;
        if times <> [] & size(times, 1) <> 1 then
            error(msprintf("%s: Wrong size for input argument #2 (times): A row of minutes, UTC instants (orv_tle_utc) or date-times expected, %dx%d given.", ..
                fname, size(times, 1), size(times, 2)));
        end
        first = orv_tle_check_row(fname, times, 2, "times");
        orv_tle_check_finite(fname, first, 2, "times", "minutes");
        second = [];
    else
        error(msprintf("%s: Wrong type for input argument #2 (times): A row of minutes, UTC instants (orv_tle_utc) or date-times expected, %s given.", ..
            fname, orv_tle_kind(times)));
    end
    gravity = 72;
    mode_number = 1;
    if argn(2) >= 3 then
        gravity = orv_tle_check_choice(fname, gravity_code, 3, "gravity_code", ..
            orv_tle_code_table(0, %t));
    end
    if argn(2) == 4 then
        mode_number = orv_tle_check_choice(fname, mode_code, 4, "mode_code", ..
            orv_tle_code_table(1, %t));
    end
    S = size(elements, 2);
    T = size(first, 2);
    if S * T == 0 then
        pos = [];
        vel = [];
        point_status = [];
        return
    end
    orv_tle_check_room(fname, [8 * S, 2 * S, T, size(second, "*"), 3 * S * T, 3 * S * T, ..
        S * T], 2, "times", msprintf("%d times of %d sets", T, S));
    core = orv_tle_libraries();
    message_size = 4 * length(core) + 4096;
    jobs = 0;
    if second == [] then
        second = 0;
    end
    [pos, vel, point_status, status, message] = call("Orv_tools_propagate_split_epoch", ..
        core, 1, "c", S, 2, "i", elements, 3, "d", split, 4, "d", gravity, 5, "i", ..
        mode_number, 6, "i", kind, 7, "i", T, 8, "i", first, 9, "d", second, 10, "d", ..
        jobs, 11, "i", message_size, 17, "i", ..
        "out", [3 * T, S], 12, "d", [3 * T, S], 13, "d", [T, S], 14, "i", [1, 1], 15, "i", ..
        [1, message_size], 16, "c");
    if status <> 0 then
        error(msprintf("%s: %s", fname, message));
    end
    // The window: the earliest and the latest time.
    if kind == 1 then
        at = first + second / 86400;
        [ignored, earliest] = min(at);
        [ignored, latest] = max(at);
        orv_tle_warn_stale(fname, sets, elements, split, 1, ..
            [first(earliest), second(earliest)], [first(latest), second(latest)]);
    else
        orv_tle_warn_stale(fname, sets, elements, split, 0, [min(first), 0], [max(first), 0]);
    end
    // Set-major, a point's three values together: 3 x times x sets.
    point_status = matrix(point_status, T, S);
    no_state = find(point_status >= 1 & point_status <= 4);
    pos = matrix(pos, 3, T * S);
    vel = matrix(vel, 3, T * S);
    pos(:, no_state) = %nan;
    vel(:, no_state) = %nan;
    pos = matrix(pos, [3, T, S]);
    vel = matrix(vel, [3, T, S]);
endfunction
