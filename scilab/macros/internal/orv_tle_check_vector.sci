// A real vector, row or column, as a row (1xn; [] stands for 1x0).
function x = orv_tle_check_vector(fname, x, position, name)
    x = orv_tle_check_real(fname, x, position, name);
    if x == [] then
        x = zeros(1, 0);
    elseif size(x, 1) <> 1 & size(x, 2) <> 1 then
        error(msprintf("%s: Wrong size for input argument #%d (%s): A vector expected, %dx%d given.", ..
            fname, position, name, size(x, 1), size(x, 2)));
    end
    x = matrix(x, 1, -1);
endfunction
