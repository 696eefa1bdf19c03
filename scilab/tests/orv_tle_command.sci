// Helpers of the module's tests (exec'd by them, not part of the module):
// orv-tle's CSV output, and the errors of Scilab code.

// Runs orv-tle (the environment variable ORV_TLE_COMMAND) with `arguments`
// and splits its CSV: the header's column names (a row) and the cells
// of every row (a row of cells per output row).
function [columns, cells, status] = orv_tle_command_csv(arguments)
    command = getenv("ORV_TLE_COMMAND", "");
    if command == "" then
        error("set ORV_TLE_COMMAND to orv-tle");
    end
    [rows, status] = unix_g(command + " " + arguments + " 2>/dev/null");
    columns = [];
    cells = [];
    if rows == [] | rows == "" then
        return
    end
    columns = matrix(strsplit(rows(1), ","), 1, -1);
    width = size(columns, "*");
    cells = emptystr(size(rows, "*") - 1, width);
    for k = 2:size(rows, "*")
        cells(k - 1, :) = matrix(strsplit(rows(k), ","), 1, width);
    end
endfunction

// The cells of the columns `names`, as numbers (empty cells are NaN).
function values = orv_tle_command_values(columns, cells, names)
    values = [];
    for name = names
        values = [values, strtod(cells(:, find(columns == name)))];
    end
endfunction

// The error message of `code` executed, its lines joined; "" if none.
function message = orv_tle_error_of(code)
    message = "";
    try
        execstr(code);
    catch
        message = strcat(lasterror(), ascii(10));
    end
endfunction
