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
