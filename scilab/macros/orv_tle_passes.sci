// The passes of element sets over an observer within a window of UTC,
// through the host library's pass search (help orv_tle_passes).
function passes = orv_tle_passes(sets, observer, start, stop, min_elevation, gravity_code, ..
    mode_code, eop_file)
    fname = "orv_tle_passes";
    orv_tle_check_count(fname, argn(2), 4, 8);
    options = list();
    if argn(2) >= 5 then
        options(1) = min_elevation;
    end
    if argn(2) >= 6 then
        options(2) = gravity_code;
    end
    if argn(2) >= 7 then
        options(3) = mode_code;
    end
    if argn(2) == 8 then
        options(4) = eop_file;
    end
    passes = orv_tle_pass_search(fname, sets, observer, start, stop, options, [5, 6, 7, 8], %nan);
endfunction

// The search of orv_tle_passes and orv_tle_visible_passes, by
// Orv_tools_visible_passes_split_epoch with the Sun's limit `sun_limit`
// (rad; NaN for every pass): `options` the min_elevation, gravity_code,
// mode_code and eop_file given (a list, the first ones), at the argument
// positions `positions`.
function passes = orv_tle_pass_search(fname, sets, observer, start, stop, options, positions, ..
    sun_limit)
    orv_tle_check_linked(fname, "Orv_tools_visible_passes_split_epoch");
    [elements, split] = orv_tle_passes_sets(fname, sets);
    place = orv_tle_check_observer(fname, observer, 2, "observer");
    from = orv_tle_check_instant(fname, start, 3, "start");
    to = orv_tle_check_instant(fname, stop, 4, "stop");
    min_rad = 0;
    gravity = 72;
    mode_number = 1;
    eop_path = "";
    if size(options) >= 1 then
        min_elevation = orv_tle_check_real(fname, options(1), positions(1), "min_elevation");
        if size(min_elevation, "*") <> 1 then
            error(msprintf("%s: Wrong size for input argument #%d (min_elevation): A scalar expected, %dx%d given.", ..
                fname, positions(1), size(min_elevation, 1), size(min_elevation, 2)));
        end
        orv_tle_check_range(fname, min_elevation, positions(1), "min_elevation", -90, 90, "Degrees");
        min_rad = orv_tle_radians(min_elevation);
    end
    if size(options) >= 2 then
        gravity = orv_tle_check_choice(fname, options(2), positions(2), "gravity_code", [72, 84, 721]);
    end
    if size(options) >= 3 then
        mode_number = orv_tle_check_choice(fname, options(3), positions(3), "mode_code", [0, 1]);
    end
    if size(options) >= 4 then
        eop_path = orv_tle_check_string(fname, options(4), positions(4), "eop_file");
    end
    core = orv_tle_libraries();

    // Room for a day of passes of a low orbit; a search that finds more
    // is run again with room for them all.
    capacity = 16;
    fields = 18;
    message_size = 4 * (length(core) + length(eop_path)) + 4096;
    index = [];
    rows = zeros(fields, 0);
    for k = 1:size(elements, 2)
        for attempt = 1:2
            [found, table, status, message] = call("Orv_tools_visible_passes_split_epoch", ..
                core, 1, "c", elements(:, k), 2, "d", split(:, k), 3, "d", gravity, 4, "i", ..
                mode_number, 5, "i", eop_path, 6, "c", place, 7, "d", min_rad, 8, "d", ..
                sun_limit, 9, "d", from, 10, "d", to, 11, "d", capacity, 12, "i", ..
                message_size, 17, "i", "out", [1, 1], 13, "i", [fields, capacity], 14, "d", ..
                [1, 1], 15, "i", [1, message_size], 16, "c");
            if status <> 0 then
                error(msprintf("%s: element set %d: %s", fname, k, message));
            end
            if found <= capacity then
                break
            end
            capacity = found;
            orv_tle_check_room(fname, fields * capacity, 4, "stop", ..
                msprintf("A window of %d passes of element set %d", found, k));
        end
        table = matrix(table, fields, capacity);
        index = [index, k * ones(1, found)];
        rows = [rows, table(:, 1:found)];
    end
    // Fields in the order of ORV_TOOLS_PASS_* and ORV_TOOLS_VISIBLE_*; how
    // a pass begins and ends, and its sunlight, in the words of orv-tle's
    // columns (codes 0, 1, 2).
    begin_words = ["rise", "window", "failure"];
    end_words = ["set", "window", "failure"];
    light_words = ["sunlit", "penumbra", "umbra"];
    passes = struct("index", index, "rise", rows(1:2, :), "rise_az", orv_tle_degrees_0_360(rows(3, :)), ..
        "culmination", rows(4:5, :), "culmination_el", orv_tle_degrees(rows(6, :)), ..
        "set", rows(7:8, :), "set_az", orv_tle_degrees_0_360(rows(9, :)), ..
        "begins", begin_words(rows(10, :) + 1), "ends", end_words(rows(11, :) + 1), ..
        "illumination", light_words(rows(12, :) + 1));
    if ~isnan(sun_limit) then
        passes.visible_start = rows(13:14, :);
        passes.visible_end = rows(15:16, :);
        passes.visible_el = orv_tle_degrees(rows(17, :));
        passes.visible_az = orv_tle_degrees_0_360(rows(18, :));
    end
endfunction

// The element sets of orv_tle_passes: the columns of its elements (8xn)
// and of its epochs split into day and fraction (2xn), from a struct as
// orv_tle_read gives, or from a real matrix of a column per set.
function [elements, split] = orv_tle_passes_sets(fname, sets)
    names = ["epoch", "ecc", "incl", "argp", "raan", "mean_anomaly", "mean_motion", "bstar"];
    if typeof(sets) == "st" then
        if size(sets, "*") <> 1 | ~and(isfield(sets, names)) then
            missing = names(~isfield(sets, names));
            if missing == [] then
                given = msprintf("%dx%d struct", size(sets, 1), size(sets, 2));
            else
                given = "a struct without " + strcat(missing, ", ");
            end
            error(msprintf("%s: Wrong value for input argument #1 (sets): A struct with fields %s expected, %s given.", ..
                fname, strcat(names, ", "), given));
        end
        n = size(sets.epoch, "*");
        elements = zeros(8, n);
        for f = 1:8
            value = sets(names(f));
            if type(value) <> 1 | ~isreal(value) | size(value, "*") <> n then
                error(msprintf("%s: Wrong value for input argument #1 (sets): Field %s of %d reals expected, %s given.", ..
                    fname, names(f), n, orv_tle_kind(value)));
            end
            elements(f, :) = matrix(value, 1, n);
        end
        if and(isfield(sets, ["epoch_day", "epoch_fraction"])) then
            for field = ["epoch_day", "epoch_fraction"]
                value = sets(field);
                if type(value) <> 1 | ~isreal(value) | size(value, "*") <> n then
                    error(msprintf("%s: Wrong value for input argument #1 (sets): Fields epoch_day and epoch_fraction of %d reals expected, %s %s given.", ..
                        fname, n, field, orv_tle_kind(value)));
                end
            end
            split = [matrix(sets.epoch_day, 1, n); matrix(sets.epoch_fraction, 1, n)];
            return
        end
    elseif type(sets) == 1 & sets == [] then
        elements = [];
        split = [];
        return
    elseif type(sets) == 1 & isreal(sets) & (size(sets, 1) == 8 | and(size(sets) == [1, 8])) then
        elements = matrix(sets, 8, -1);
    else
        error(msprintf("%s: Wrong type for input argument #1 (sets): A struct as orv_tle_read gives or an 8xn real matrix expected, %s given.", ..
            fname, orv_tle_kind(sets)));
    end
    // Without the epochs as read, the split of each epoch.
    split = [floor(elements(1, :)); elements(1, :) - floor(elements(1, :))];
endfunction
