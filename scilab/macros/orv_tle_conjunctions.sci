// The conjunctions of the element sets of a file within a window of UTC,
// through the host library's screening (help orv_tle_conjunctions).
function events = orv_tle_conjunctions(file, start, stop, threshold)
    fname = "orv_tle_conjunctions";
    orv_tle_check_count(fname, argn(2), 2, 4);
    orv_tle_check_linked(fname, ["Orv_tools_conjunctions_file", ..
        "Orv_tools_sets_stale_split_epoch"]);
    path = orv_tle_check_string(fname, file, 1, "file");
    from = orv_tle_check_instant(fname, start, 2, "start");
    if argn(2) >= 3 & ~(type(stop) == 1 & stop == []) then
        to = orv_tle_check_instant(fname, stop, 3, "stop");
    else
        to = [from(1) + 1, from(2)];
    end
    metres = 5000;
    if argn(2) == 4 then
        metres = orv_tle_check_real(fname, threshold, 4, "threshold");
        if size(metres, "*") <> 1 then
            error(msprintf("%s: Wrong size for input argument #4 (threshold): A scalar expected, %dx%d given.", ..
                fname, size(metres, 1), size(metres, 2)));
        end
    end
    duration = (to(1) - from(1)) * 86400 + (to(2) - from(2));
    core = orv_tle_libraries();
    sets = orv_tle_read(path);

    // Room for a thousand events; a screening that finds more is run
    // again with room for them all.
    capacity = 1024;
    message_size = 4 * (length(core) + length(path)) + 4096;
    for attempt = 1:2
        [found, table, status, message] = call("Orv_tools_conjunctions_file", ..
            core, 1, "c", path, 2, "c", 72, 3, "i", 1, 4, "i", from, 5, "d", duration, 6, "d", ..
            metres, 7, "d", capacity, 8, "i", message_size, 13, "i", ..
            "out", [1, 1], 9, "i", [13, capacity], 10, "d", [1, 1], 11, "i", ..
            [1, message_size], 12, "c");
        if status == 2 then
            error(msprintf("%s: %s", fname, message));
        end
        if found <= capacity then
            break
        end
        capacity = found;
        orv_tle_check_room(fname, 13 * capacity, 3, "stop", ..
            msprintf("A window of %d conjunctions", found));
    end
    [elements, split] = orv_tle_check_sets(fname, sets);
    orv_tle_warn_stale(fname, sets, elements, split, 1, from, to);
    rows = matrix(table, 13, capacity);
    rows = rows(:, 1:found);
    // Fields in the order of ORV_TOOLS_CONJUNCTION_*; indices from 1.
    first = rows(1, :) + ones(1, found);
    second = rows(2, :) + ones(1, found);
    events = struct("index_1", first, "index_2", second, ..
        "catalog_1", sets.catalog(first), "catalog_2", sets.catalog(second), ..
        "days_since_epoch_1", rows(11, :), "days_since_epoch_2", rows(12, :), ..
        "tca", orv_tle_instants(rows(3, :), rows(4, :)), "range", rows(5, :), ..
        "relative_speed", rows(6, :), "enter", orv_tle_instants(rows(7, :), rows(8, :)), ..
        "exit", orv_tle_instants(rows(9, :), rows(10, :)));
endfunction
