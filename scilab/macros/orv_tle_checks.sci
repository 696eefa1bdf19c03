// Argument checks shared by the functions of the module (not part of its
// interface). Each raises the function's error() in Scilab's wording, with
// the argument's position and name, and returns the value as call() takes
// it: a real double matrix.

// A real double matrix.
function x = orv_tle_check_real(fname, x, position, name)
    if type(x) <> 1 | ~isreal(x) then
        error(msprintf("%s: Wrong type for input argument #%d (%s): A real matrix expected, %s given.", ..
            fname, position, name, orv_tle_kind(x)));
    end
endfunction

// What a value is, for a message: its Scilab type, and its size.
function kind = orv_tle_kind(x)
    kind = typeof(x);
    if kind == "constant" then
        kind = "real";
    elseif kind == "st" then
        kind = "struct";
    end
    if type(x) == 1 & ~isreal(x) then
        kind = "complex";
    end
    if or(type(x) == [1, 4, 8, 10]) then
        kind = msprintf("%dx%d %s", size(x, 1), size(x, 2), kind);
    end
endfunction

// Every value of x finite and within [low, high]; `what` names them.
function orv_tle_check_range(fname, x, position, name, low, high, what)
    bad = find(~(x >= low & x <= high));
    if bad == [] then
        return
    end
    where = "";
    if size(x, "*") > 1 then
        where = msprintf(" (entry %d)", bad(1));
    end
    error(msprintf("%s: Wrong value for input argument #%d (%s): %s in [%s, %s] expected, %s given%s.", ..
        fname, position, name, what, string(low), string(high), string(x(bad(1))), where));
endfunction

// Every value of x finite; `what` names them.
function orv_tle_check_finite(fname, x, position, name, what)
    bad = find(~(abs(x) < %inf));
    if bad == [] then
        return
    end
    where = "";
    if size(x, "*") > 1 then
        where = msprintf(" (entry %d)", bad(1));
    end
    error(msprintf("%s: Wrong value for input argument #%d (%s): Finite %s expected, %s given%s.", ..
        fname, position, name, what, string(x(bad(1))), where));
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
        error(msprintf("%s: Wrong type for input argument #%d (%s): An integer value expected, %s given.", ..
            fname, position, name, orv_tle_kind(x)));
    end
    if size(x, "*") <> 1 then
        error(msprintf("%s: Wrong size for input argument #%d (%s): A scalar expected, %dx%d given.", ..
            fname, position, name, size(x, 1), size(x, 2)));
    end
    if x <> round(x) | x > 2147483647 | x < -2147483648 then
        error(msprintf("%s: Wrong value for input argument #%d (%s): An integer value expected, %s given.", ..
            fname, position, name, string(x)));
    end
endfunction

// A code among `allowed` (a row of its values), as orv_tle_check_code.
function x = orv_tle_check_choice(fname, x, position, name, allowed)
    x = orv_tle_check_code(fname, x, position, name);
    if ~or(x == allowed) then
        if size(allowed, "*") == 2 then
            expected = strcat(string(allowed), " or ");
        else
            expected = strcat(string(allowed(1:$-1)), ", ") + " or " + string(allowed($));
        end
        error(msprintf("%s: Wrong value for input argument #%d (%s): %s expected, %s given.", ..
            fname, position, name, expected, string(x)));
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
        error(msprintf("%s: Wrong type for input argument #%d (%s): A single string expected, %s given.", ..
            fname, position, name, orv_tle_kind(x)));
    end
endfunction

// A frame name, "teme", "itrf" or "j2000", as its code ORV_TOOLS_FRAME_*.
function code = orv_tle_check_frame(fname, x, position, name)
    frames = ["teme", "itrf", "j2000"];
    if type(x) <> 10 | size(x, "*") <> 1 then
        error(msprintf("%s: Wrong type for input argument #%d (%s): ""teme"", ""itrf"" or ""j2000"" expected, %s given.", ..
            fname, position, name, orv_tle_kind(x)));
    end
    if ~or(x == frames) then
        error(msprintf("%s: Wrong value for input argument #%d (%s): ""teme"", ""itrf"" or ""j2000"" expected, ""%s"" given.", ..
            fname, position, name, x));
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
    if ~(abs(x(1)) <= 90) | ~and(abs(x(2:3)) < %inf) then
        error(msprintf("%s: Wrong value for input argument #%d (%s): A latitude in [-90, 90] and a finite longitude and height expected, [%s] given.", ..
            fname, position, name, strcat(string(x(:)'), ", ")));
    end
    place = [orv_tle_radians(x(1)); orv_tle_radians(x(2)); x(3)];
endfunction

// UTC instants, as the library takes them: rows of days since 1950
// January 1 and seconds into the day. Given as a 2xn matrix [day; second],
// an instant a column, or as ISO 8601 date-times (a row of strings). No
// other matrix is read as instants: a row of days, or a column of them,
// could also be read as [day; second] pairs, and is refused.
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
        error(msprintf("%s: Wrong type for input argument #%d (%s): [day; second] instants (a real 2xn matrix) or date-times (strings) expected, %s given.", ..
            fname, position, name, orv_tle_kind(x)));
    end
    if x == [] then
        day = zeros(1, 0);
        second = zeros(1, 0);
        return
    end
    if size(x, 1) <> 2 then
        error(msprintf("%s: Wrong size for input argument #%d (%s): [day; second] instants (2xn, an instant a column) expected, %dx%d given; give days d as [d; zeros(d)].", ..
            fname, position, name, size(x, 1), size(x, 2)));
    end
    day = x(1, :);
    second = x(2, :);
    orv_tle_check_finite(fname, x, position, name, "instants");
endfunction

// The instants given, for a message: the one, or the earliest and the
// latest (one of which is the first outside any range of time).
function given = orv_tle_instants_given(day, second)
    t = day + second / 86400;
    [lowest, first] = min(t);
    [highest, last] = max(t);
    given = msprintf("[%s; %s]", string(day(first)), string(second(first)));
    if size(day, "*") > 1 then
        given = msprintf("instants from %s to [%s; %s]", given, string(day(last)), ..
            string(second(last)));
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

// Room for what a call() of the libraries allocates: `counts` doubles in
// all (its copies of the inputs and its outputs). call() hands the library
// its buffers without checking that they were allocated, so a call is
// refused when they exceed a Scilab matrix (2147483647 values) or three
// quarters of the memory free (getmemory); otherwise they are allocated here first, in the
// same sizes, and released. A size that does not fit is a Scilab error
// naming the argument that asked for it, never a crash in the library.
function orv_tle_check_room(fname, counts, position, name, given)
    total = sum(counts);
    if or(counts > 2147483647) then
        error(msprintf("%s: Wrong size for input argument #%d (%s): %s gives a matrix of %.0f values, more than Scilab''s 2147483647.", ..
            fname, position, name, given, max(counts)));
    end
    // Three quarters of the memory free: the library writes every buffer,
    // and other processes use memory too.
    usable = getmemory() * 1024 * 3 / 4;
    if total * 8 > usable then
        error(msprintf("%s: Wrong size for input argument #%d (%s): %s needs %.1f GB, more than the %.1f GB usable (three quarters of the memory free).", ..
            fname, position, name, given, total * 8 / 1e9, usable / 1e9));
    end
    try
        room = list();
        for k = 1:size(counts, "*")
            room(k) = zeros(counts(k), 1);
        end
    catch
        error(msprintf("%s: Wrong size for input argument #%d (%s): %s needs %.1f GB, which can not be allocated.", ..
            fname, position, name, given, total * 8 / 1e9));
    end
endfunction
