#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets (fuzz/corpus/<target>/) and
the regression inputs (fuzz/regressions/<target>/).

Seeds of the exports' targets follow the input layout of fuzz_input.h: code
selector bytes, a count byte, and doubles with tag 0 followed by eight
little-endian bytes. They are realistic orbits of every kind. Seeds of the
readers' targets (read_tle, read_json, read_csv, read_xml, read_kvn, eop)
are files of that form, valid and broken. Run from anywhere; rewrites the seeds.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DEG = math.pi / 180.0
EPOCH_2024 = 27028.5  # days since 1950 January 1, 0 h


def rpd(n):
    """Revolutions per day to rad/s."""
    return n * 2.0 * math.pi / 86400.0


# name: (ecc, incl deg, argp deg, raan deg, mean anomaly deg, rev/day, bstar)
ORBITS = {
    "near_earth": (0.0006703, 51.64, 130.5, 247.46, 325.0, 15.72125391, 3.8792e-5),
    "low_perigee": (0.001, 51.6, 30.0, 10.0, 0.0, 16.05, 3.0e-4),
    "very_low_perigee": (0.01, 51.6, 30.0, 10.0, 0.0, 16.4, 1.0e-3),
    "twelve_hour": (0.005, 55.0, 30.0, 10.0, 20.0, 2.00563, 1.0e-5),
    "half_day_resonant": (0.7, 63.4, 270.0, 10.0, 5.0, 2.00614, 1.0e-5),
    "geostationary": (0.0002, 0.05, 30.0, 10.0, 200.0, 1.00272, 1.0e-6),
    "equatorial": (0.001, 0.0, 30.0, 10.0, 0.0, 14.0, 1.0e-5),
    "equatorial_geo": (0.0, 0.0, 0.0, 0.0, 0.0, 1.00272, 0.0),
    "retrograde": (0.001, 98.7, 30.0, 10.0, 0.0, 14.2, 1.0e-5),
    "retrograde_170": (0.001, 170.0, 30.0, 10.0, 0.0, 14.2, 1.0e-5),
    "deep_eccentric": (0.6, 30.0, 30.0, 10.0, 0.0, 0.5, 1.0e-5),
    "heavy_drag": (0.001, 51.6, 30.0, 10.0, 0.0, 15.5, 0.5),
}

TIMES = [0.0, 86400.0, 864000.0, -864000.0, 43200.0, 8640000.0, -86400.0, 3.15576e7]


def real(x):
    return b"\x00" + struct.pack("<d", x)


def element_set(name):
    e, i, w, o, m, n, b = ORBITS[name]
    return b"".join(real(v) for v in
                    (EPOCH_2024, e, i * DEG, w * DEG, o * DEG, m * DEG, rpd(n), b))


GRAVITY = {72: 0, 84: 1, 721: 2}


def sgp4_seed(gravity, mode, init_mode, names, times):
    count = len(times)
    head = bytes([GRAVITY[gravity], mode, 0 if init_mode == 1 else 1, count + 2])
    sets = names[:1] if init_mode == 1 else names
    assert init_mode == 1 or len(sets) == count
    return head + b"".join(element_set(s) for s in sets) + b"".join(real(t) for t in times)


def unkozai_seed(gravity, names):
    head = bytes([GRAVITY[gravity], len(names) + 2])
    body = b""
    for s in names:
        e, i, _, _, _, n, _ = ORBITS[s]
        body += real(rpd(n)) + real(e) + real(i * DEG)
    return head + body


def write(target, name, data, kind="corpus"):
    d = os.path.join(HERE, kind, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    names = list(ORBITS)
    gravities = [72, 84, 721]
    for k, name in enumerate(names):
        g = gravities[k % 3]
        # Each orbit over a time grid, once-initialised, in both modes.
        write("sgp4", name + "_init1", sgp4_seed(g, k % 2, 1, [name], TIMES))
        # The same orbit at every point, initialised at every point.
        write("sgp4", name + "_init2", sgp4_seed(g, (k + 1) % 2, 2, [name] * 4, TIMES[:4]))
    # Batches mixing every kind.
    write("sgp4", "mixed_8", sgp4_seed(72, 1, 2, names[:8], TIMES))
    write("sgp4", "mixed_4", sgp4_seed(84, 0, 2, names[8:12], TIMES[4:8]))
    # Resonant orbits at times ordered away from epoch (the integrator's
    # cache), and non-finite times.
    write("sgp4", "resonant_ordered", sgp4_seed(72, 1, 1, ["half_day_resonant"],
                                              [0.0, 43200.0, 86400.0, 172800.0, 1.0e7, 1.0e8]))
    write("sgp4", "resonant_nonfinite", sgp4_seed(72, 1, 1, ["geostationary"],
                                                [math.inf, -math.inf, math.nan, 1.0e25, 86400.0]))
    # Regression inputs (fuzz/regressions/): faults found, replayed first.
    # A time that takes no resonance step after a long one on its side of
    # epoch (the integrator's cached state must not change its outcome).
    write("sgp4", "no_step_time_after_cached_state",
          sgp4_seed(72, 1, 1, ["geostationary"], [-1.5576e8, -1.0e25]), "regressions")
    write("sgp4", "infinite_time_after_cached_state",
          sgp4_seed(72, 1, 1, ["geostationary"], [86400.0, math.inf]), "regressions")
    # count 0 and invalid codes.
    write("sgp4", "count_0", sgp4_seed(72, 1, 2, [], []))
    write("sgp4", "invalid_mode", bytes([0, 4, 1, 3]) + element_set("near_earth") + real(0.0))

    for k, name in enumerate(names):
        write("unkozai", name, unkozai_seed(gravities[k % 3], [name]))
    write("unkozai", "mixed_8", unkozai_seed(72, names[:8]))
    write("unkozai", "invalid_code", bytes([9, 3]) + real(1.1e-3) + real(0.001) + real(0.9))

    for code, sel in (("72", 0), ("84", 1), ("721", 2), ("73", 9)):
        write("getconst", "code_" + code, bytes([sel]))
    write("getconst", "code_any", bytes([0xF0]) + struct.pack("<i", 123456))

    write_reader_seeds()
    write_writer_seeds()



# ---------------------------------------------------------------------------
# Seeds of the readers: whole files.

def tle_checksum(line):
    return sum(int(c) if c.isdigit() else 1 if c == "-" else 0 for c in line[:68]) % 10


def tle_line(body):
    """A data line of 68 columns and its checksum."""
    assert len(body) == 68, (len(body), body)
    return body + str(tle_checksum(body))


TLE_LEO = (tle_line("1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  999"),
           tle_line("2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 1234"))
TLE_HEO = (tle_line("1 A0000U 26003A   26001.50000000  .00000120  00000-0  20000-4 0  997"),
           tle_line("2 A0000  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000  456"))
TLE_GEO = (tle_line("1 Z9999U          24060.75000000 -.00000150  00000-0  00000-0 0  996"),
           tle_line("2 Z9999   0.0500  95.0000 0002000 180.0000 270.0000  1.00272000  321"))


def tle_seeds():
    leo, heo, geo = TLE_LEO, TLE_HEO, TLE_GEO
    good = "ORV-LEO 1\n%s\n%s\n0 ORV-HEO 3\n%s\n%s\n%s\n%s\n" % (leo + heo + geo)
    yield "catalogue", good
    yield "no_names", "\n".join(leo + geo) + "\n"
    yield "crlf_bom", "\ufeff" + good.replace("\n", "\r\n")
    yield "blank_lines_tabs", "\n\n  \nORV-LEO 1\t\n\n%s   \n\t\n%s\n\n" % leo
    yield "no_final_newline", "%s\n%s" % leo
    yield "bad_checksum", "%s\n%s\n" % (leo[0][:68] + "0", leo[1])
    yield "short_line", "%s\n%s\n" % (leo[0][:60], leo[1])
    yield "long_line", "%s\n%s\n%s\n" % ("N" * 300, leo[0] + " " * 40 + "x", leo[1])
    yield "line2_alone", "%s\n%s\n%s\n" % (leo[1], geo[0], geo[1])
    yield "line1_at_end", "ORV-LEO 1\n%s\n" % leo[0]
    yield "name_at_end", "%s\n%s\nORV-LAST\n" % leo
    yield "name_then_name", "A NAME\nANOTHER NAME\n%s\n%s\n" % leo
    yield "wrong_line_number", "%s\n%s\n%s\n%s\n" % ("3" + leo[0][1:], leo[1], geo[0], geo[1])
    yield "numbers_differ", "%s\n%s\n" % (leo[0], geo[1])
    bad_fields = [
        (0, 18, "XX"), (0, 20, "999.00000000"), (0, 33, " .0000x182"), (0, 44, " 0000a-0"),
        (0, 53, " 1027Q-3"), (1, 8, " 181.000"), (1, 17, " -10.000"), (1, 26, "00067a3"),
        (1, 52, " 0.00000000"), (1, 52, "-1.00000000"), (0, 2, "I0001"), (0, 9, "99999ZZZ"),
    ]
    for k, (which, col, text) in enumerate(bad_fields):
        lines = list(leo)
        body = lines[which][:col] + text + lines[which][col + len(text):68]
        lines[which] = tle_line(body)
        yield "bad_field_%02d" % k, "%s\n%s\n" % tuple(lines)
    yield "binary", "\x00\x01\x7f\xff\n1 \n2 \n"
    yield "empty", ""


OMM_RECORDS = [
    {"OBJECT_NAME": "ORV, LEO 1", "OBJECT_ID": "2026-001A", "EPOCH": "2026-12-21T06:00:00.123456",
     "MEAN_MOTION": "15.72125391", "ECCENTRICITY": ".0006703", "INCLINATION": "51.6416",
     "RA_OF_ASC_NODE": "247.4627", "ARG_OF_PERICENTER": "130.5360", "MEAN_ANOMALY": "325.0288",
     "NORAD_CAT_ID": "90001", "BSTAR": ".10270E-3", "MEAN_ELEMENT_THEORY": "SGP4"},
    {"OBJECT_NAME": "ORV-HEO 3", "EPOCH": "2026-001T12:00:00Z", "MEAN_MOTION": "2.006",
     "ECCENTRICITY": "0.7", "INCLINATION": "63.4", "RA_OF_ASC_NODE": "300",
     "ARG_OF_PERICENTER": "270", "MEAN_ANOMALY": "10", "NORAD_CAT_ID": "100000", "BSTAR": "2E-5",
     "MEAN_ELEMENT_THEORY": "SGP4"},
    {"OBJECT_NAME": "ORV-GEO 4", "EPOCH": "2024-02-29", "MEAN_MOTION": "1.00272",
     "ECCENTRICITY": "0.0002", "INCLINATION": "0.05", "RA_OF_ASC_NODE": "95",
     "ARG_OF_PERICENTER": "180", "MEAN_ANOMALY": "270", "NORAD_CAT_ID": "339999", "BSTAR": "0",
     "MEAN_ELEMENT_THEORY": "SDP4"},
]

# Records that must be rejected: one keyword changed (None removes it).
OMM_BROKEN = {
    "missing_epoch": ("EPOCH", None),
    "bad_epoch": ("EPOCH", "2026-02-30T00:00:00"),
    "bad_time": ("EPOCH", "2026-12-21T24:00:00"),
    "bad_number": ("MEAN_MOTION", "15.7.2"),
    "huge_mean_motion": ("MEAN_MOTION", "1e308"),
    "overflowing_number": ("BSTAR", "1e999"),
    "bad_catalogue": ("NORAD_CAT_ID", "9000x"),
    "long_catalogue": ("NORAD_CAT_ID", "99999999999999999999"),
    "other_theory": ("MEAN_ELEMENT_THEORY", "DSST"),
}


def broken_records():
    for name, (key, value) in OMM_BROKEN.items():
        r = dict(OMM_RECORDS[0])
        if value is None:
            del r[key]
        else:
            r[key] = value
        yield name, [r, OMM_RECORDS[1]]


def json_value(v):
    try:
        float(v)
        return v if not v.startswith(".") else '"%s"' % v
    except ValueError:
        return '"%s"' % v.replace('"', '\\"')


def json_text(records):
    return "[" + ",\n ".join("{" + ", ".join('"%s": %s' % (k, json_value(v)) for k, v in r.items()) + "}"
                             for r in records) + "]\n"


def json_seeds():
    yield "catalogue", json_text(OMM_RECORDS)
    yield "one_object", json_text(OMM_RECORDS[:1])[1:-2] + "\n"
    for name, records in broken_records():
        yield name, json_text(records)
    good = json_text(OMM_RECORDS[:1])
    yield "nested_and_null", good.replace('"BSTAR": ".10270E-3"',
                                          '"BSTAR": null, "EXTRA": {"A": [1, {"B": true}]}')
    yield "boolean_and_array", good.replace('"NORAD_CAT_ID": 90001', '"NORAD_CAT_ID": [90001]')
    yield "twice", good.replace('"BSTAR"', '"EPOCH": "2026-12-21", "BSTAR"')
    yield "lower_case_keys", good.lower()
    yield "not_objects", '[1, "two", null, [3], {"NORAD_CAT_ID": 5}]\n'
    yield "scalar", "42\n"
    yield "truncated", json_text(OMM_RECORDS)[:150]
    yield "escapes", good.replace("ORV, LEO 1", r'ORV\u0000\n\t\"\\ \ud83d\ude80')
    yield "bad_utf8", good.replace("ORV, LEO 1", "\udcff\udcfe")
    yield "trailing_garbage", good + "]]}"


def csv_text(records, quote_all=False):
    keys = list(records[0])
    for r in records[1:]:
        keys += [k for k in r if k not in keys]

    def cell(v):
        if v is None:
            return ""
        if quote_all or "," in v or '"' in v or "\n" in v:
            return '"' + v.replace('"', '""') + '"'
        return v

    rows = [",".join(keys)] + [",".join(cell(r.get(k)) for k in keys) for r in records]
    return "\n".join(rows) + "\n"


def csv_seeds():
    yield "catalogue", csv_text(OMM_RECORDS)
    yield "quoted", csv_text(OMM_RECORDS, quote_all=True)
    for name, records in broken_records():
        yield name, csv_text(records)
    good = csv_text(OMM_RECORDS[:2])
    yield "crlf_bom", "\ufeff" + good.replace("\n", "\r\n")
    yield "blank_lines", good.replace("\n", "\n\n")
    yield "multiline_cell", good.replace('"ORV, LEO 1"', '"ORV\nLEO ""1"""')
    yield "cells_short", good + "1,2,3\n"
    yield "cells_long", good.rstrip("\n") + ",extra\n"
    yield "unterminated_quote", good.replace('"ORV, LEO 1"', '"ORV, LEO 1')
    yield "quote_inside", good.replace('"ORV, LEO 1"', 'ORV "LEO" 1')
    yield "header_only", good.split("\n")[0] + "\n"
    yield "duplicate_column", good.replace("BSTAR", "EPOCH")


def xml_text(records, wrapper=True, prefix=""):
    omms = []
    for r in records:
        fields = "".join("<%s>%s</%s>" % (k, v.replace("&", "&amp;").replace("<", "&lt;"), k)
                         for k, v in r.items())
        omms.append('<%somm id="CCSDS_OMM_VERS" version="2.0"><body><segment><data>%s</data>'
                    "</segment></body></%somm>" % (prefix, fields, prefix))
    body = "\n".join(omms)
    if wrapper:
        body = "<%sndm>\n%s\n</%sndm>" % (prefix, body, prefix)
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + body + "\n"


def xml_seeds():
    yield "catalogue", xml_text(OMM_RECORDS)
    yield "one_omm", xml_text(OMM_RECORDS[:1], wrapper=False)
    yield "prefixed", xml_text(OMM_RECORDS[:2], prefix="n:").replace("<n:ndm>", '<n:ndm xmlns:n="urn:x">')
    for name, records in broken_records():
        yield name, xml_text(records)
    good = xml_text(OMM_RECORDS[:1])
    yield "cdata_entities_comments", good.replace("<BSTAR>.10270E-3</BSTAR>",
                                                  "<!-- c --><BSTAR><![CDATA[.10270E-3]]></BSTAR>"
                                                  "<OBJECT_ID>&#x32;026&lt;</OBJECT_ID>")
    yield "nested_leaf", good.replace("<BSTAR>.10270E-3</BSTAR>", "<BSTAR><V>.10270E-3</V></BSTAR>")
    yield "no_omm", '<?xml version="1.0"?>\n<ndm><opm/></ndm>\n'
    yield "truncated", xml_text(OMM_RECORDS)[:300]
    yield "mismatched", good.replace("</data>", "</dat>")
    yield "deep", "<ndm><omm>" + "<a>" * 200 + "x" + "</a>" * 200 + "</omm></ndm>\n"


def kvn_text(records, units=False):
    unit = {"MEAN_MOTION": " [rev/day]", "INCLINATION": " [deg]", "BSTAR": " [1/ER]"}
    out = []
    for r in records:
        out.append("CCSDS_OMM_VERS = 2.0")
        out.append("COMMENT a record")
        out.append("META_START")
        for k, v in r.items():
            out.append("%s = %s%s" % (k, v, unit.get(k, "") if units else ""))
            if k == "OBJECT_ID":
                out.append("META_STOP")
        out.append("")
    return "\n".join(out) + "\n"


def kvn_seeds():
    yield "catalogue", kvn_text(OMM_RECORDS)
    yield "units", kvn_text(OMM_RECORDS, units=True)
    for name, records in broken_records():
        yield name, kvn_text(records)
    good = kvn_text(OMM_RECORDS[:2])
    yield "crlf_bom", "\ufeff" + good.replace("\n", "\r\n")
    yield "no_equals", good.replace("BSTAR = ", "BSTAR ")
    yield "lower_case", good.lower()
    yield "empty_value", good.replace("= 90001", "=")
    yield "unit_only", good.replace("= 2.006", "= [rev/day]")
    yield "before_first_version", "EPOCH = 2026-12-21\n" + good


def write_reader_seeds():
    texts = {"json": json_text, "csv": csv_text, "xml": xml_text, "kvn": kvn_text}
    for form, seeds in (("tle", tle_seeds), ("json", json_seeds), ("csv", csv_seeds),
                        ("xml", xml_seeds), ("kvn", kvn_seeds)):
        for name, text in seeds():
            write("read_" + form, name, text.encode("utf-8", "surrogateescape"))
    # Regression inputs of the readers. A mean motion that is a finite
    # number but overflows in rad/s was handed on as infinite.
    overflow = dict(OMM_RECORDS[0], MEAN_MOTION="1e308")
    for form, text in texts.items():
        write("read_" + form, "mean_motion_overflow", text([overflow]).encode(), "regressions")
    # Quotes after a long cell: the CSV reader's time grew with the square
    # of the row (beyond the fuzzers' 10 s for this row of 300 kB).
    write("read_csv", "quotes_after_long_cell",
          ("EPOCH,NORAD_CAT_ID\n" + "a" * 150000 + '"' * 150000 + "\n").encode(), "regressions")



# ---------------------------------------------------------------------------
# Seeds of the Earth orientation reader: IERS finals files, valid and broken.

def eop_row(mjd, x, y, ut1, date="170101"):
    """A row of a finals file: Bulletin A's pole x, y (arcsec) and UT1-UTC (s)."""
    return ("%s %8.2f I %9.6f 0.000030 %9.6f 0.000030  I%10.7f 0.0000080  1.4400 0.0060  I"
            "    -0.115    0.060    -0.062    0.060\n" % (date, mjd, x, y, ut1))


def eop_seeds():
    # Across the leap second at the end of 2016, then dates alone.
    rows = [eop_row(57750 + k, 0.0335 + 0.0015 * k, 0.274 + 0.001 * k,
                    (-0.587 - 0.0014 * k) if k < 4 else (0.4127 - 0.0014 * k))
            for k in range(8)]
    dates = "170106 57758.00\n170107 57759.00\n"
    good = "".join(rows) + dates
    yield "good", good
    yield "crlf", good.replace("\n", "\r\n")
    yield "one_row", rows[4]
    yield "cut_field", rows[0] + rows[1][:62] + "\n"
    yield "cut_row", rows[0] + rows[1][:30] + "\n" + rows[2]
    yield "nan", rows[0] + rows[1][:58] + "       nan" + rows[1][68:]
    yield "blank_line", rows[0] + "\n" + "".join(rows[1:])
    yield "gap", rows[0] + "".join(rows[2:])
    yield "dates_between", rows[0] + "170102 57751.00\n" + "".join(rows[2:])
    yield "ut1_5s", eop_row(57754, 0.03962, 0.27798, 5.0)
    yield "pole_99", eop_row(57754, 99.0, 0.27798, 0.40727)


def write_eop_seeds():
    for name, text in eop_seeds():
        write("eop", name, text.encode())
    # Regression input: a control byte in a field was written raw into the
    # message that quotes the field.
    write("eop", "control_byte_in_field",
          eop_row(57754, 0.03962, 0.27798, 0.40727).replace("57754.00", "5775\x14.00").encode(),
          "regressions")

# ---------------------------------------------------------------------------
# Seeds of the ephemeris message writers: three strings (a length byte,
# then the bytes), the first day in hundreds of days, then five bytes per
# point (kind, step in ms, microseconds of the first point).

def writer_seed(name, object_id, originator, hundreds_of_days, points):
    def text(b):
        return bytes([len(b)]) + b
    out = text(name) + text(object_id) + text(originator) + struct.pack("<h", hundreds_of_days)
    for kind, step_ms, fraction_us in points:
        out += bytes([kind]) + struct.pack("<HH", step_ms, fraction_us)
    return out


def write_writer_seeds():
    write("write_oem", "plain", writer_seed(b"ORV-LEO 1", b"2026-001A", b"libOrv_tle", 281,
                                            [(0, 60000, 500)] * 5))
    # A name that would write a second REF_FRAME and a data line, an
    # identifier with a NUL, a gap of each kind inside the points.
    write("write_oem", "gap", writer_seed(
        b"X\nREF_FRAME = ITRF\n2026-01-01T00:00:00 1 2 3 4 5 6", b"ID\r\x00Z", b"O", 281,
        [(0, 0, 0), (1, 1000, 0), (0, 1000, 0), (3, 1000, 0), (2, 1000, 0)]))
    # Latin-1 and control bytes; the last microseconds of a day near 9999.
    write("write_oem", "latin1", writer_seed(b"CAF\xe9 <&> \x01\x7f", b"\xff\xfe", b"\xc3\xa9",
                                             29000, [(0, 1, 65535), (0, 1, 0)]))


if __name__ == "__main__":
    main()
    write_eop_seeds()
