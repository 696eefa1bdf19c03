// Argument checks shared by the functions of the module (not part of its
// interface). Each raises the function's error() in Scilab's wording, with
// the argument's position and name, and returns the value as call() takes
// it: a real double matrix.

// A real double matrix.
function x = orv_tle_check_real(fname, x, position, name)
    if type(x) <> 1 | ~isreal(x) then
        error(msprintf("%s: Wrong type for input argument #%d (%s): A real matrix expected.", ..
            fname, position, name));
    end
endfunction

// A real row vector (1xn, n >= 0; [] stands for 1x0).
function x = orv_tle_check_row(fname, x, position, name)
    x = orv_tle_check_real(fname, x, position, name);
    if x == [] then
        x = zeros(1, 0);
    elseif size(x, 1) <> 1 then
        error(msprintf("%s: Wrong size for input argument #%d (%s): A row vector expected, %dx%d given.", ..
            fname, position, name, size(x, 1), size(x, 2)));
    end
endfunction

// A code: a scalar integer value of int32 range, as a double or an integer type.
function x = orv_tle_check_code(fname, x, position, name)
    if or(type(x) == [1, 8]) & isreal(x) then
        x = double(x);
    else
        error(msprintf("%s: Wrong type for input argument #%d (%s): An integer value expected.", ..
            fname, position, name));
    end
    if size(x, "*") <> 1 then
        error(msprintf("%s: Wrong size for input argument #%d (%s): A scalar expected.", ..
            fname, position, name));
    end
    if x <> round(x) | abs(x) > 2147483647 then
        error(msprintf("%s: Wrong value for input argument #%d (%s): An integer value expected, %s given.", ..
            fname, position, name, string(x)));
    end
endfunction

// Row x has `n` columns, for the reason given (the argument it must match).
function orv_tle_check_length(fname, x, position, name, n, reason)
    if size(x, 2) <> n then
        error(msprintf("%s: Wrong size for input argument #%d (%s): 1x%d expected (%s), 1x%d given.", ..
            fname, position, name, n, reason, size(x, 2)));
    end
endfunction

// The argument count of a call: from `least` to `most`.
function orv_tle_check_count(fname, given, least, most)
    if given >= least & given <= most then
        return
    end
    if least == most then
        expected = string(least);
    else
        expected = msprintf("%d to %d", least, most);
    end
    error(msprintf("%s: Wrong number of input arguments: %s expected, %d given.", ..
        fname, expected, given));
endfunction

// The library functions in `entries` are linked.
function orv_tle_check_linked(fname, entries)
    for entry = entries
        if ~c_link(entry) then
            error(msprintf("%s: %s is not linked; exec the module''s loader.sce first.", ..
                fname, entry));
        end
    end
endfunction

// A single string (a path, a name).
function x = orv_tle_check_string(fname, x, position, name)
    if type(x) <> 10 | size(x, "*") <> 1 then
        error(msprintf("%s: Wrong type for input argument #%d (%s): A single string expected.", ..
            fname, position, name));
    end
endfunction

// A frame name, "teme", "itrf" or "j2000", as its code ORV_TOOLS_FRAME_*.
function code = orv_tle_check_frame(fname, x, position, name)
    frames = ["teme", "itrf", "j2000"];
    if type(x) <> 10 | size(x, "*") <> 1 | ~or(x == frames) then
        error(msprintf("%s: Wrong value for input argument #%d (%s): ""teme"", ""itrf"" or ""j2000"" expected.", ..
            fname, position, name));
    end
    code = find(x == frames) - 1;
endfunction

// States: a real 3xn matrix ([] stands for 3x0).
function x = orv_tle_check_states(fname, x, position, name)
    x = orv_tle_check_real(fname, x, position, name);
    if x == [] then
        x = zeros(3, 0);
    elseif size(x, 1) <> 3 then
        error(msprintf("%s: Wrong size for input argument #%d (%s): 3xn expected, %dx%d given.", ..
            fname, position, name, size(x, 1), size(x, 2)));
    end
endfunction

// A place given as [latitude, longitude east, height] (degrees, degrees,
// m), as the library takes it: a column of rad, rad, m.
function place = orv_tle_check_observer(fname, x, position, name)
    x = orv_tle_check_real(fname, x, position, name);
    if size(x, "*") <> 3 | and(size(x) <> 1) then
        error(msprintf("%s: Wrong size for input argument #%d (%s): [latitude, longitude, height] expected, %dx%d given.", ..
            fname, position, name, size(x, 1), size(x, 2)));
    end
    place = [orv_tle_radians(x(1)); orv_tle_radians(x(2)); x(3)];
endfunction

// UTC instants, as the library takes them: rows of whole days since 1950
// January 1 and seconds into the day. Given as a 2xn matrix [day; second],
// a row of days since 1950 January 1 (a fraction of a day carried into the
// second by the library), or ISO 8601 date-times (a row of strings).
function [day, second] = orv_tle_check_utc(fname, x, position, name)
    if type(x) == 10 then
        if size(x, 1) > 1 then
            error(msprintf("%s: Wrong size for input argument #%d (%s): A row of date-times expected, %dx%d given.", ..
                fname, position, name, size(x, 1), size(x, 2)));
        end
        [day, second] = orv_tle_parse_utc(fname, x, position, name);
        return
    end
    if type(x) <> 1 | ~isreal(x) then
        error(msprintf("%s: Wrong type for input argument #%d (%s): A real matrix or strings expected.", ..
            fname, position, name));
    end
    if x == [] then
        day = zeros(1, 0);
        second = zeros(1, 0);
    elseif size(x, 1) == 2 then
        day = x(1, :);
        second = x(2, :);
    elseif size(x, 1) == 1 then
        day = x;
        second = zeros(x);
    else
        error(msprintf("%s: Wrong size for input argument #%d (%s): 1xn (days) or 2xn ([day; second]) expected, %dx%d given.", ..
            fname, position, name, size(x, 1), size(x, 2)));
    end
    if ~and(abs([day, second]) < %inf) then
        error(msprintf("%s: Wrong value for input argument #%d (%s): Finite instants expected.", ..
            fname, position, name));
    end
endfunction

// One UTC instant, as orv_tle_check_utc.
function instant = orv_tle_check_instant(fname, x, position, name)
    [day, second] = orv_tle_check_utc(fname, x, position, name);
    if size(day, "*") <> 1 then
        error(msprintf("%s: Wrong size for input argument #%d (%s): One instant expected, %d given.", ..
            fname, position, name, size(day, "*")));
    end
    instant = [day, second];
endfunction
