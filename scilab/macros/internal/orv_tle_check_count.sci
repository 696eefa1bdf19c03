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
