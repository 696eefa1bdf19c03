// Room for what a call() of the libraries allocates: `counts` doubles in
// all (its copies of the inputs and its outputs). call() hands the library
// its buffers without checking that they were allocated, so a call is
// refused when they exceed a Scilab matrix (2147483647 values) or three
// quarters of the memory free (getmemory); otherwise they are allocated here first, in the
// same sizes, and released. A size that does not fit is a Scilab error
// naming the argument that asked for it, never a crash in the library.
function orv_tle_check_room(fname, counts, position, name, given)
    total = sum(counts);
    if or(counts > 2147483647) then
        error(msprintf("%s: Wrong size for input argument #%d (%s): %s gives a matrix of %.0f values, more than Scilab''s 2147483647.", ..
            fname, position, name, given, max(counts)));
    end
    // Three quarters of the memory free: the library writes every buffer,
    // and other processes use memory too.
    usable = getmemory() * 1024 * 3 / 4;
    if total * 8 > usable then
        error(msprintf("%s: Wrong size for input argument #%d (%s): %s needs %.1f GB, more than the %.1f GB usable (three quarters of the memory free).", ..
            fname, position, name, given, total * 8 / 1e9, usable / 1e9));
    end
    try
        room = list();
        for k = 1:size(counts, "*")
            room(k) = zeros(counts(k), 1);
        end
    catch
        error(msprintf("%s: Wrong size for input argument #%d (%s): %s needs %.1f GB, which can not be allocated.", ..
            fname, position, name, given, total * 8 / 1e9));
    end
endfunction
