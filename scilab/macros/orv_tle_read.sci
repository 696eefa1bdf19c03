// The element sets of a two-line or orbit mean-element file, through the
// host library's by-address forms of reading (help orv_tle_read).
function sets = orv_tle_read(path, format)
    fname = "orv_tle_read";
    orv_tle_check_count(fname, argn(2), 1, 2);
    orv_tle_check_linked(fname, ["Orv_tools_read_count", "Orv_tools_read_arrays", ..
        "Orv_tools_read_epochs"]);
    path = orv_tle_check_string(fname, path, 1, "path");
    // The codes ORV_TOOLS_FORMAT_* of the host library, in this order from 0.
    formats = ["auto", "tle", "json", "csv", "xml", "kvn"];
    format_code = 0;
    if argn(2) == 2 then
        format = orv_tle_check_string(fname, format, 2, "format");
        if ~or(format == formats) then
            error(msprintf("%s: Wrong value for input argument #2 (format): one of ""%s"" expected, ""%s"" given.", ..
                fname, strcat(formats, """, """), format));
        end
        format_code = find(format == formats) - 1;
    end
    // ORV_TOOLS_OK and ORV_TOOLS_REJECTED; anything else failed.
    ok = 0;
    rejected = 1;
    strict = 0;
    // Room for why nothing was read: the path and a reason.
    failure_size = 4 * length(path) + 1024;

    [n, error_count, names_size, messages_size, status, message] = call("Orv_tools_read_count", ..
        path, 1, "c", format_code, 2, "i", strict, 3, "i", failure_size, 10, "i", ..
        "out", [1, 1], 4, "i", [1, 1], 5, "i", [1, 1], 6, "i", [1, 1], 7, "i", ..
        [1, 1], 8, "i", [1, failure_size], 9, "c");
    if status <> ok & status <> rejected then
        error(msprintf("%s: %s", fname, message));
    end
    orv_tle_check_room(fname, [n * ones(1, 9), names_size / 8 + 1, messages_size / 8 + 1], ..
        1, "path", msprintf("%s, of %d sets,", path, n));
    [count, epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar, catalog, ..
        names, status, message] = call("Orv_tools_read_arrays", ..
        path, 1, "c", format_code, 2, "i", strict, 3, "i", n, 4, "i", ..
        names_size, 16, "i", messages_size, 19, "i", ..
        "out", [1, 1], 5, "i", [1, n], 6, "d", [1, n], 7, "d", [1, n], 8, "d", [1, n], 9, "d", ..
        [1, n], 10, "d", [1, n], 11, "d", [1, n], 12, "d", [1, n], 13, "d", [1, n], 14, "d", ..
        [1, names_size], 15, "c", [1, 1], 17, "i", [1, messages_size], 18, "c");
    if status == rejected then
        records = strsplit(message, ascii(10));
        error([msprintf("%s: %d rejected record(s) in %s:", fname, size(records, "*"), path); records]);
    elseif status <> ok then
        error(msprintf("%s: %s", fname, message));
    end
    // The epochs as read, for UTC instants: the file is read once more.
    [count, epoch_day, epoch_fraction, status, message] = call("Orv_tools_read_epochs", ..
        path, 1, "c", format_code, 2, "i", strict, 3, "i", n, 4, "i", messages_size, 10, "i", ..
        "out", [1, 1], 5, "i", [1, n], 6, "d", [1, n], 7, "d", [1, 1], 8, "i", ..
        [1, messages_size], 9, "c");
    if (status <> ok & status <> rejected) | count <> n then
        error(msprintf("%s: %s changed while it was read: %s", fname, path, message));
    end
    if n == 0 then
        name = [];
    else
        name = matrix(strsplit(names, ascii(10)), 1, n);
    end
    sets = struct("epoch", matrix(epoch, 1, n), "ecc", matrix(ecc, 1, n), ..
        "incl", matrix(incl, 1, n), "argp", matrix(argp, 1, n), "raan", matrix(raan, 1, n), ..
        "mean_anomaly", matrix(mean_anomaly, 1, n), "mean_motion", matrix(mean_motion, 1, n), ..
        "bstar", matrix(bstar, 1, n), "catalog", matrix(catalog, 1, n), "name", name, ..
        "epoch_day", matrix(epoch_day, 1, n), "epoch_fraction", matrix(epoch_fraction, 1, n));
endfunction
