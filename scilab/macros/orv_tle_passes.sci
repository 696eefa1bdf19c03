// The passes of element sets over an observer within a window of UTC,
// through the host library's pass search (help orv_tle_passes).
function passes = orv_tle_passes(sets, observer, start, stop, min_elevation, gravity_code, ..
    mode_code, eop_file)
    fname = "orv_tle_passes";
    orv_tle_check_count(fname, argn(2), 4, 8);
    orv_tle_check_linked(fname, ["Orv_tools_passes_split_epoch", ..
        "Orv_tools_sets_stale_split_epoch", "Orv_tools_code_table"]);
    [elements, split] = orv_tle_check_sets(fname, sets);
    place = orv_tle_check_observer(fname, observer, 2, "observer");
    from = orv_tle_check_instant(fname, start, 3, "start");
    to = orv_tle_check_instant(fname, stop, 4, "stop");
    min_rad = 0;
    gravity = 72;
    mode_number = 1;
    eop_path = "";
    if argn(2) >= 5 then
        min_elevation = orv_tle_check_real(fname, min_elevation, 5, "min_elevation");
        if size(min_elevation, "*") <> 1 then
            error(msprintf("%s: Wrong size for input argument #5 (min_elevation): A scalar expected, %dx%d given.", ..
                fname, size(min_elevation, 1), size(min_elevation, 2)));
        end
        orv_tle_check_range(fname, min_elevation, 5, "min_elevation", -90, 90, "Degrees");
        min_rad = orv_tle_radians(min_elevation);
    end
    if argn(2) >= 6 then
        gravity = orv_tle_check_choice(fname, gravity_code, 6, "gravity_code", ..
            orv_tle_code_table(0, %t));
    end
    if argn(2) >= 7 then
        mode_number = orv_tle_check_choice(fname, mode_code, 7, "mode_code", ..
            orv_tle_code_table(1, %t));
    end
    if argn(2) == 8 then
        eop_path = orv_tle_check_string(fname, eop_file, 8, "eop_file");
    end
    core = orv_tle_libraries();

    // Room for a day of passes of a low orbit; a search that finds more
    // is run again with room for them all.
    capacity = 16;
    message_size = 4 * (length(core) + length(eop_path)) + 4096;
    index = [];
    rows = zeros(11, 0);
    for k = 1:size(elements, 2)
        for attempt = 1:2
            [found, table, status, message] = call("Orv_tools_passes_split_epoch", ..
                core, 1, "c", elements(:, k), 2, "d", split(:, k), 3, "d", gravity, 4, "i", ..
                mode_number, 5, "i", eop_path, 6, "c", place, 7, "d", min_rad, 8, "d", ..
                from, 9, "d", to, 10, "d", capacity, 11, "i", message_size, 16, "i", ..
                "out", [1, 1], 12, "i", [11, capacity], 13, "d", [1, 1], 14, "i", ..
                [1, message_size], 15, "c");
            if status <> 0 then
                error(msprintf("%s: element set %d: %s", fname, k, message));
            end
            if found <= capacity then
                break
            end
            capacity = found;
            orv_tle_check_room(fname, 11 * capacity, 4, "stop", ..
                msprintf("A window of %d passes of element set %d", found, k));
        end
        table = matrix(table, 11, capacity);
        index = [index, k * ones(1, found)];
        rows = [rows, table(:, 1:found)];
    end
    orv_tle_warn_stale(fname, sets, elements, split, 1, from, to);
    // Fields in the order of ORV_TOOLS_PASS_*; how a pass begins and ends
    // in the words of orv-tle's columns (edge codes 0, 1, 2).
    begin_words = ["rise", "window", "failure"];
    end_words = ["set", "window", "failure"];
    passes = struct("index", index, "rise", orv_tle_instants(rows(1, :), rows(2, :)), "rise_az", orv_tle_degrees_0_360(rows(3, :)), ..
        "culmination", orv_tle_instants(rows(4, :), rows(5, :)), "culmination_el", orv_tle_degrees(rows(6, :)), ..
        "set", orv_tle_instants(rows(7, :), rows(8, :)), "set_az", orv_tle_degrees_0_360(rows(9, :)), ..
        "begins", begin_words(rows(10, :) + 1), "ends", end_words(rows(11, :) + 1));
endfunction

