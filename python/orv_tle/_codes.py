"""The host library's code tables (Orv_tools_code_entry), the names and
texts of orv-tle: GRAVITY_CODES, MODE_CODES and FRAME_CODES (name: code)
and STATUS_TEXT (point status: text). They are read once, from the host
library of the default Library, when first asked for, so that importing
the package needs no library."""

import threading

from . import _host

NAMES = ("GRAVITY_CODES", "MODE_CODES", "FRAME_CODES", "STATUS_TEXT")

_lock = threading.Lock()
_tables = None


def tables():
    """The four tables by name (see NAMES)."""
    global _tables
    with _lock:
        if _tables is None:
            from . import _library
            host = _library.default_library().host()
            _tables = {
                "GRAVITY_CODES": dict(host.code_table(_host.TABLE_GRAVITY)),
                "MODE_CODES": dict(host.code_table(_host.TABLE_MODE)),
                "FRAME_CODES": dict(host.code_table(_host.TABLE_FRAME)),
                "STATUS_TEXT": {code: text for text, code in host.code_table(_host.TABLE_STATUS)},
            }
    return _tables


def module_attribute(module, name):
    """A module's __getattr__ for the names of the tables it offers."""
    if name in NAMES:
        return tables()[name]
    raise AttributeError("module %r has no attribute %r" % (module, name))
