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
