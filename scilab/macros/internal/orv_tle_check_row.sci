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
