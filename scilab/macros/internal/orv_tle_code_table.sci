// A code table of the host library (Orv_tools_code_table): `table` 0 for
// the gravity models, 1 the modes, 2 the frames; their codes (a row, in
// ascending order when `sorted`) and their names (a row, in the same order).
function [codes, names] = orv_tle_code_table(table, sorted)
    [count, found, text] = call("Orv_tools_code_table", table, 1, "i", 16, 2, "i", 512, 6, "i", ..
        "out", [1, 1], 3, "i", [1, 16], 4, "i", [1, 512], 5, "c");
    codes = double(found(1:count));
    names = matrix(strsplit(text, ascii(10)), 1, -1);
    if sorted then
        [codes, order] = gsort(codes, "g", "i");
        names = names(order);
    end
endfunction
