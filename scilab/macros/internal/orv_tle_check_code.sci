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
