// The search of orv_tle_passes and orv_tle_visible_passes, by
// Orv_tools_visible_passes_split_epoch with the Sun's limit `sun_limit`
// (rad; NaN for every pass): `options` the min_elevation, gravity_code,
// mode_code and eop_file given (a list, the first ones), at the argument
// positions `positions`.
function passes = orv_tle_pass_search(fname, sets, observer, start, stop, options, positions, ..
    sun_limit)
    orv_tle_check_linked(fname, ["Orv_tools_visible_passes_split_epoch", ..
        "Orv_tools_sets_stale_split_epoch", "Orv_tools_code_table"]);
    [elements, split] = orv_tle_check_sets(fname, sets);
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
        gravity = orv_tle_check_choice(fname, options(2), positions(2), "gravity_code", ..
            orv_tle_code_table(0, %t));
    end
    if size(options) >= 3 then
        mode_number = orv_tle_check_choice(fname, options(3), positions(3), "mode_code", ..
            orv_tle_code_table(1, %t));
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
    orv_tle_warn_stale(fname, sets, elements, split, 1, from, to);
    // Fields in the order of ORV_TOOLS_PASS_* and ORV_TOOLS_VISIBLE_*; how
    // a pass begins and ends, and its sunlight, in the words of orv-tle's
    // columns (codes 0, 1, 2).
    begin_words = ["rise", "window", "failure"];
    end_words = ["set", "window", "failure"];
    light_words = ["sunlit", "penumbra", "umbra"];
    passes = struct("index", index, "rise", orv_tle_instants(rows(1, :), rows(2, :)), "rise_az", orv_tle_degrees_0_360(rows(3, :)), ..
        "culmination", orv_tle_instants(rows(4, :), rows(5, :)), "culmination_el", orv_tle_degrees(rows(6, :)), ..
        "set", orv_tle_instants(rows(7, :), rows(8, :)), "set_az", orv_tle_degrees_0_360(rows(9, :)), ..
        "begins", begin_words(rows(10, :) + 1), "ends", end_words(rows(11, :) + 1), ..
        "illumination", light_words(rows(12, :) + 1));
    if ~isnan(sun_limit) then
        passes.visible_start = orv_tle_instants(rows(13, :), rows(14, :));
        passes.visible_end = orv_tle_instants(rows(15, :), rows(16, :));
        passes.visible_el = orv_tle_degrees(rows(17, :));
        passes.visible_az = orv_tle_degrees_0_360(rows(18, :));
    end
endfunction
