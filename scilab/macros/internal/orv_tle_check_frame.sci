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
