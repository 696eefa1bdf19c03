"""The host library libOrv_tle_tools over ctypes (include/orv_tle_tools.h,
include/orv_tle_geometry.h, include/orv_tle_pictures.h, include/orv_tle_conjunctions.h
and include/orv_tle_sun.h).

One HostLibrary is one loaded libOrv_tle_tools with the libOrv_tle it
propagates with (an Orv_tools_library handle). Every pointer argument is
declared c_void_p, so that numpy arrays pass as their data address.
"""

import ctypes
import os
import weakref

OK = 0
REJECTED = 1
FAILED = 2

# The code tables of Orv_tools_code_entry (ORV_TOOLS_TABLE_*).
TABLE_GRAVITY = 0
TABLE_MODE = 1
TABLE_FRAME = 2
TABLE_STATUS = 3

# Bytes of the message buffers: longer than any message of the library.
MESSAGE_SIZE = 4096

_i32 = ctypes.c_int32
_i64 = ctypes.c_int64
_ptr = ctypes.c_void_p
_size = ctypes.c_size_t
_text = ctypes.c_char_p

# name: (restype, argtypes), as declared in orv_tle_tools.h.
_PROTOTYPES = {
    "Orv_tools_read_file": (_i32, [_text, _i32, _i32, _ptr, _ptr, _size]),
    "Orv_tools_read_text": (_i32, [_ptr, _size, _text, _i32, _i32, _ptr, _ptr, _size]),
    "Orv_tools_sets_free": (None, [_ptr]),
    "Orv_tools_sets_count": (_i64, [_ptr]),
    "Orv_tools_sets_elements": (None, [_ptr] * 9),
    "Orv_tools_sets_epochs": (None, [_ptr] * 3),
    "Orv_tools_sets_catalogs": (None, [_ptr] * 2),
    "Orv_tools_sets_name": (_text, [_ptr, _i64]),
    "Orv_tools_sets_designator": (_text, [_ptr, _i64]),
    "Orv_tools_sets_line": (_i64, [_ptr, _i64]),
    "Orv_tools_sets_error_count": (_i64, [_ptr]),
    "Orv_tools_sets_error": (_text, [_ptr, _i64]),
    "Orv_tools_sets_select": (_i32, [_ptr, _ptr, _i64, _ptr]),
    "Orv_tools_sets_make": (_i32, [_i64] + [_ptr] * 15 + [_size]),
    "Orv_tools_sets_join": (_i32, [_ptr, _i64, _ptr]),
    "Orv_tools_sets_stale": (_i32, [_ptr, _i64, ctypes.c_double, _i64, ctypes.c_double, _ptr,
                                    _ptr, _ptr, _size]),
    "Orv_tools_stale_days": (ctypes.c_double, []),
    "Orv_tools_load": (_i32, [_text, _ptr, _ptr, _size]),
    "Orv_tools_library_free": (None, [_ptr]),
    "Orv_tools_library_path": (_text, [_ptr]),
    "Orv_tools_propagate_minutes": (
        _i32, [_ptr, _ptr, _i32, _i32, _ptr, _i64, _i32, _ptr, _ptr, _ptr, _ptr, _ptr, _size]),
    "Orv_tools_propagate_utc": (
        _i32, [_ptr, _ptr, _i32, _i32, _ptr, _ptr, _i64, _i32, _ptr, _ptr, _ptr, _ptr, _ptr,
               _size]),
    "Orv_tools_seconds_since_epoch": (_i32, [_ptr, _i64, _ptr, _ptr, _i64, _ptr]),
    "Orv_tools_status_text": (_text, [_i32]),
    "Orv_tools_code_entry": (_i32, [_i32, _i32, _ptr, _ptr]),
    "Orv_tools_parse_utc": (_i32, [_text, _ptr, _ptr]),
    "Orv_tools_format_utc": (_i32, [_i64, ctypes.c_double, _ptr, _size]),
    # orv_tle_geometry.h
    "Orv_tools_geometry_available": (_i32, []),
    "Orv_tools_eop_read_file": (_i32, [_text, _ptr, _ptr, _size]),
    "Orv_tools_eop_read_text": (_i32, [_ptr, _size, _text, _ptr, _ptr, _size]),
    "Orv_tools_eop_free": (None, [_ptr]),
    "Orv_tools_eop_days": (_i32, [_ptr, _ptr, _ptr]),
    "Orv_tools_eop_values": (_i32, [_ptr, _i64, _ptr, _ptr, _ptr, _ptr, _ptr, _ptr, _ptr, _size]),
    "Orv_tools_convert_frame": (None, [_ptr] * 15),
    "Orv_tools_geodetic": (None, [_ptr] * 6),
    "Orv_tools_angles": (None, [_ptr] * 5),
    "Orv_tools_look_angles": (None, [_ptr] * 9),
    "Orv_tools_find_passes": (
        _i32, [_ptr, _ptr, _i64, _i32, _i32, _ptr, _ptr, ctypes.c_double, _i64, ctypes.c_double,
               _i64, ctypes.c_double, _i64, _ptr, _ptr, _ptr, _size]),
    # orv_tle_conjunctions.h
    "Orv_tools_screen": (
        _i32, [_ptr, _ptr, _ptr, _i32, _i32, _i64, ctypes.c_double, ctypes.c_double,
               ctypes.c_double, _i32, _ptr, _ptr, _size]),
    "Orv_tools_screen_part": (
        _i32, [_ptr, _ptr, _ptr, _i32, _i32, _i64, ctypes.c_double, ctypes.c_double,
               ctypes.c_double, _i32, _i32, _i32, _ptr, _ptr, _size]),
    "Orv_tools_conjunctions_free": (None, [_ptr]),
    "Orv_tools_conjunctions_count": (_i64, [_ptr]),
    "Orv_tools_conjunctions_rows": (None, [_ptr, _ptr]),
    "Orv_tools_conjunctions_stop_count": (_i64, [_ptr]),
    "Orv_tools_conjunctions_stop": (_i32, [_ptr, _i64, _ptr, _ptr, _ptr, _ptr, _ptr]),
    # orv_tle_pictures.h
    "Orv_tools_coastline_points": (_i64, [_ptr, _ptr, _i64]),
    "Orv_tools_coastline_source": (_ptr, []),
    # orv_tle_sun.h
    "Orv_tools_sun": (None, [_ptr] * 10),
    "Orv_tools_sunlight": (None, [_ptr] * 7),
    "Orv_tools_sun_elevation": (None, [_ptr] * 11),
    "Orv_tools_doppler": (None, [_ptr] * 5),
    "Orv_tools_find_visible_passes": (
        _i32, [_ptr, _ptr, _i64, _i32, _i32, _ptr, _ptr, ctypes.c_double, ctypes.c_double,
               _i64, ctypes.c_double, _i64, ctypes.c_double, _i64, _ptr, _ptr, _ptr, _size]),
}


def text_of(raw):
    """A str from the bytes of a C string (a NULL pointer gives "")."""
    return raw.decode("utf-8", "replace") if raw else ""


class HostLibrary:
    """libOrv_tle_tools at `path`, propagating with libOrv_tle at `library_path`."""

    def __init__(self, path, library_path):
        self.path = os.fspath(path)
        try:
            dll = ctypes.CDLL(self.path)
        except OSError as e:
            raise OSError("libOrv_tle_tools could not be loaded from %s: %s"
                          % (self.path, e)) from None
        for name, (restype, argtypes) in _PROTOTYPES.items():
            try:
                f = getattr(dll, name)
            except AttributeError:
                raise OSError("%s has no function %s" % (self.path, name)) from None
            f.restype = restype
            f.argtypes = argtypes
            setattr(self, name[len("Orv_tools_"):], f)
        self._dll = dll
        handle = _ptr()
        message = ctypes.create_string_buffer(MESSAGE_SIZE)
        if self.load(os.fsencode(library_path), ctypes.byref(handle), message,
                     MESSAGE_SIZE) != OK:
            raise OSError("libOrv_tle could not be loaded by %s: %s"
                          % (self.path, text_of(message.value)))
        self.handle = handle.value
        weakref.finalize(self, self.library_free, self.handle)


    def code_table(self, table):
        """The entries of the code table `table` (TABLE_*): (name, code) in order."""
        entries = []
        name = ctypes.c_char_p()
        code = ctypes.c_int32()
        while self.code_entry(table, len(entries), ctypes.byref(name), ctypes.byref(code)):
            entries.append((text_of(name.value), code.value))
        return entries


class SetsHandle:
    """An Orv_tools_sets handle, freed when the last holder lets it go."""

    def __init__(self, host, address):
        self.host = host
        self.address = address
        weakref.finalize(self, host.sets_free, address)
