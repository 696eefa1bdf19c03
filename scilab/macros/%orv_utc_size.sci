// size(utc): the size of UTC instants (the type of orv_tle_utc), a row
// 1xn, as size of a matrix answers it.
function varargout = %orv_utc_size(utc, varargin)
    if argn(1) <= 1 then
        varargout(1) = size(utc.day, varargin(:));
    else
        [varargout(1), varargout(2)] = size(utc.day);
    end
endfunction
