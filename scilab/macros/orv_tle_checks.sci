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
