// The library functions in `entries` are linked.
function orv_tle_check_linked(fname, entries)
    for entry = entries
        if ~c_link(entry) then
            error(msprintf("%s: %s is not linked; exec the module''s loader.sce first.", ..
                fname, entry));
        end
    end
endfunction
