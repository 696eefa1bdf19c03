// Host-level tests of orv-tle on orbit mean-element messages: the JSON,
// CSV, XML and KVN forms of element sets give the rows of the same sets
// written as two-line text, and every malformed record is reported with
// its file, record and keyword while the others still propagate.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command_run.h"

namespace {

// The first line of every CSV output in these tests. Where no record can be propagated it is
// expected to be the whole output.
const std::string k_header =
    "catalog,name,minutes,utc,x,y,z,vx,vy,vz,a,e,i,argp,raan,m,status,status_text";

// Three element sets written for these tests: a low orbit whose epoch has a
// day fraction of eight digits (.12345678 d = 02:57:46.665792), a 12-hour
// orbit of eccentricity 0.7 and a geostationary one on a leap day, with the
// catalogue numbers 90001, 100000 (A0000) and 339999 (Z9999).
const char* const k_sets_tle = R"orv(ORV, LEO 1
1 90001U 26001A   26355.12345678  .00002182  00000-0  10270-3 0  9992
2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345
ORV-HEO 3
1 A0000U 26001A   26001.50000000  .00002182  00000-0  20000-4 0  9992
2 A0000  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000 12343
ORV-GEO 4
1 Z9999U 26001A   24060.75000000  .00002182  00000-0  00000-0 0  9992
2 Z9999   0.0500  95.0000 0002000 180.0000 270.0000  1.00272000 12349
)orv";
// The records differ in form on purpose. The second writes its epoch as a day of the year, where
// 2026-001 is 1 January, and gives some numbers as strings; the third has a nested member that
// must be ignored. Optional keywords are missing from both. The drag term 10270-3 of the two-line
// form is 0.10270e-3, here 1.027e-4.
const char* const k_sets_json = R"orv([{"OBJECT_NAME":"ORV, LEO 1","OBJECT_ID":"2026-001A","EPOCH":"2026-12-21T02:57:46.665792","MEAN_MOTION":15.72125391,"ECCENTRICITY":0.0006703,"INCLINATION":51.6416,"RA_OF_ASC_NODE":247.4627,"ARG_OF_PERICENTER":130.536,"MEAN_ANOMALY":325.0288,"EPHEMERIS_TYPE":0,"CLASSIFICATION_TYPE":"U","NORAD_CAT_ID":90001,"ELEMENT_SET_NO":999,"REV_AT_EPOCH":1234,"BSTAR":1.027e-4,"MEAN_MOTION_DOT":2.182e-5,"MEAN_MOTION_DDOT":0},
 {"OBJECT_NAME":"ORV-HEO 3","EPOCH":"2026-001T12:00:00Z","MEAN_MOTION":"2.006","ECCENTRICITY":"0.7","INCLINATION":63.4,"RA_OF_ASC_NODE":300,"ARG_OF_PERICENTER":270,"MEAN_ANOMALY":10,"NORAD_CAT_ID":"100000","BSTAR":0.00002,"MEAN_ELEMENT_THEORY":"SGP4"},
 {"OBJECT_NAME":"ORV-GEO 4","EPOCH":"2024-02-29T18:00:00.000000","MEAN_MOTION":1.00272,"ECCENTRICITY":0.0002,"INCLINATION":0.05,"RA_OF_ASC_NODE":95,"ARG_OF_PERICENTER":180,"MEAN_ANOMALY":270,"NORAD_CAT_ID":339999,"BSTAR":0,"extra":{"a":[1,2]}}]
)orv";
// The first name contains a comma and is therefore quoted. Numbers without a leading zero, such as
// .0006703 and .10270E-3, have to give the same values as the longer spellings elsewhere.
const char* const k_sets_csv = R"orv(OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT
"ORV, LEO 1",2026-001A,2026-12-21T02:57:46.665792,15.72125391,.0006703,51.6416,247.4627,130.5360,325.0288,0,U,90001,999,1234,.10270E-3,.00002182,0
ORV-HEO 3,2026-001B,2026-01-01T12:00:00,2.00600000,.7000000,63.4000,300.0000,270.0000,10.0000,0,U,100000,999,1234,.20000E-4,.00002182,0
ORV-GEO 4,2024-001C,2024-02-29T18:00:00,1.00272,0.0002,0.05,95,180,270,0,U,339999,999,1234,0,0,0
)orv";
// Three messages in one <ndm>: the first with empty header elements and all its metadata, the
// other two cut down to what is needed. Epochs appear with and without the final Z.
const char* const k_sets_xml = R"orv(<?xml version="1.0" encoding="UTF-8"?>
<ndm xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<omm id="CCSDS_OMM_VERS" version="2.0">
<header><CREATION_DATE/><ORIGINATOR/></header>
<body><segment>
<metadata><OBJECT_NAME>ORV, LEO 1</OBJECT_NAME><OBJECT_ID>2026-001A</OBJECT_ID><CENTER_NAME>EARTH</CENTER_NAME><REF_FRAME>TEME</REF_FRAME><TIME_SYSTEM>UTC</TIME_SYSTEM><MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY></metadata>
<data><meanElements><EPOCH>2026-12-21T02:57:46.665792</EPOCH><MEAN_MOTION>15.72125391</MEAN_MOTION><ECCENTRICITY>.0006703</ECCENTRICITY><INCLINATION>51.6416</INCLINATION><RA_OF_ASC_NODE>247.4627</RA_OF_ASC_NODE><ARG_OF_PERICENTER>130.5360</ARG_OF_PERICENTER><MEAN_ANOMALY>325.0288</MEAN_ANOMALY></meanElements>
<tleParameters><EPHEMERIS_TYPE>0</EPHEMERIS_TYPE><CLASSIFICATION_TYPE>U</CLASSIFICATION_TYPE><NORAD_CAT_ID>90001</NORAD_CAT_ID><ELEMENT_SET_NO>999</ELEMENT_SET_NO><REV_AT_EPOCH>1234</REV_AT_EPOCH><BSTAR>.10270E-3</BSTAR><MEAN_MOTION_DOT>.00002182</MEAN_MOTION_DOT><MEAN_MOTION_DDOT>0</MEAN_MOTION_DDOT></tleParameters></data>
</segment></body></omm>
<omm id="CCSDS_OMM_VERS" version="2.0"><body><segment><metadata><OBJECT_NAME>ORV-HEO 3</OBJECT_NAME></metadata><data><meanElements><EPOCH>2026-01-01T12:00:00</EPOCH><MEAN_MOTION>2.006</MEAN_MOTION><ECCENTRICITY>0.7</ECCENTRICITY><INCLINATION>63.4</INCLINATION><RA_OF_ASC_NODE>300</RA_OF_ASC_NODE><ARG_OF_PERICENTER>270</ARG_OF_PERICENTER><MEAN_ANOMALY>10</MEAN_ANOMALY></meanElements><tleParameters><NORAD_CAT_ID>100000</NORAD_CAT_ID><BSTAR>2E-5</BSTAR></tleParameters></data></segment></body></omm>
<omm><body><segment><metadata><OBJECT_NAME>ORV-GEO 4</OBJECT_NAME></metadata><data><meanElements><EPOCH>2024-02-29T18:00:00Z</EPOCH><MEAN_MOTION>1.00272</MEAN_MOTION><ECCENTRICITY>0.0002</ECCENTRICITY><INCLINATION>0.05</INCLINATION><RA_OF_ASC_NODE>95</RA_OF_ASC_NODE><ARG_OF_PERICENTER>180</ARG_OF_PERICENTER><MEAN_ANOMALY>270</MEAN_ANOMALY></meanElements><tleParameters><NORAD_CAT_ID>339999</NORAD_CAT_ID><BSTAR>0</BSTAR></tleParameters></data></segment></body></omm>
</ndm>
)orv";
// The first record has a comment, units in brackets and SDP4 as its theory, none of which may
// change the rows. A blank line comes before the second record but not before the third, so
// CCSDS_OMM_VERS alone must be enough to begin a new one.
const char* const k_sets_kvn = R"orv(CCSDS_OMM_VERS = 2.0
COMMENT written for the tests
CREATION_DATE = 2026-12-21T00:00:00
ORIGINATOR = ORV
OBJECT_NAME = ORV, LEO 1
OBJECT_ID = 2026-001A
CENTER_NAME = EARTH
REF_FRAME = TEME
TIME_SYSTEM = UTC
MEAN_ELEMENT_THEORY = SDP4
EPOCH = 2026-12-21T02:57:46.665792
MEAN_MOTION = 15.72125391 [rev/day]
ECCENTRICITY = 0.0006703
INCLINATION = 51.6416 [deg]
RA_OF_ASC_NODE = 247.4627 [deg]
ARG_OF_PERICENTER = 130.5360 [deg]
MEAN_ANOMALY = 325.0288 [deg]
NORAD_CAT_ID = 90001
BSTAR = 0.10270E-3 [1/ER]

CCSDS_OMM_VERS = 2.0
OBJECT_NAME = ORV-HEO 3
EPOCH = 2026-01-01T12:00:00
MEAN_MOTION = 2.006
ECCENTRICITY = 0.7
INCLINATION = 63.4
RA_OF_ASC_NODE = 300
ARG_OF_PERICENTER = 270
MEAN_ANOMALY = 10
NORAD_CAT_ID = 100000
BSTAR = 2.0E-05
CCSDS_OMM_VERS = 2.0
OBJECT_NAME = ORV-GEO 4
EPOCH = 2024-02-29T18:00:00
MEAN_MOTION = 1.00272
ECCENTRICITY = 0.0002
INCLINATION = 0.05
RA_OF_ASC_NODE = 95
ARG_OF_PERICENTER = 180
MEAN_ANOMALY = 270
NORAD_CAT_ID = 339999
BSTAR = 0
)orv";

// The rows of a two-line file, as the reference for every other form.
std::string tle_rows(const std::string& tle, const std::string& args)
{
    // The expectations here are not fatal, since a function that returns a value cannot use the
    // ASSERT macros. After a failure the caller still gets whatever the command wrote.
    const CommandRun r = run(args + " \"" + write_file("reference.tle", tle) + "\"");
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
}

// First set of k_sets_tle alone.
std::string first_tle_set()
{
    // A set takes three lines: the name and the two element lines.
    const std::vector<std::string> l = lines_of(k_sets_tle);
    return l[0] + "\n" + l[1] + "\n" + l[2] + "\n";
}

// One form of the element sets together with what it holds. The label becomes the name of the test
// case.
struct SameSets {
    const char* label;
    const char* format;     // for --input-format
    std::string content;
    bool first_set_only;    // the file holds the low orbit alone
};

class OmmForms : public ::testing::TestWithParam<SameSets> {};

// Recognised from the content and forced with --input-format, from a file
// and from standard input, the rows are those of the two-line sets, to the
// last digit: the values convert through the same routines.
TEST_P(OmmForms, RowsEqualThoseOfTheTwoLineSets)
{
    // The expected text comes from a run on the two-line sets with the same arguments, so no
    // numbers are stored in this test.
    const SameSets& p = GetParam();
    const std::string args = "--stop 120 --step 60 --gravity wgs84";
    const std::string expected = tle_rows(p.first_set_only ? first_tle_set() : k_sets_tle, args);
    // Minutes 0, 60 and 120 give three rows per set: with the header, 4 lines for one set and 10
    // for three. This keeps an empty reference from matching an empty result.
    ASSERT_EQ(lines_of(expected).size(), p.first_set_only ? 4u : 10u);

    const std::string path = write_file(std::string("sets.") + p.format, p.content);
    // Standard input has no file name, so the last of the four ways leaves the command nothing but
    // the content to recognise the form by. The forced format is given once as a separate argument
    // and once with an equals sign.
    for (const std::string& how :
         {" \"" + path + "\"", std::string(" --input-format ") + p.format + " \"" + path + "\"",
          std::string(" --input-format=") + p.format + " - <\"" + path + "\"", " - <\"" + path + "\""}) {
        const CommandRun r = run(args + how);
        EXPECT_EQ(r.exit_status, 0) << how << "\n" << r.err;
        EXPECT_EQ(r.err, "") << how;
        EXPECT_EQ(r.out, expected) << how;
    }
}

// The last argument names each case after its label. GoogleTest requires such names to be unique
// and made of letters, digits and underscores. The smaller documents add what the large ones lack:
// a single object instead of an array, CSV with CRLF line ends, blank lines, padded header cells
// and another column order, and an <omm> that is itself the root element.
INSTANTIATE_TEST_SUITE_P(
    Forms, OmmForms,
    ::testing::Values(
        SameSets{"json_array", "json", k_sets_json, false},
        SameSets{"json_one_object", "json",
                 R"({"OBJECT_NAME": "ORV, LEO 1", "NORAD_CAT_ID": 90001,
                     "EPOCH": "2026-355T02:57:46.665792Z", "MEAN_MOTION": 15.72125391,
                     "ECCENTRICITY": 6.703E-4, "INCLINATION": 51.6416, "RA_OF_ASC_NODE": 247.4627,
                     "ARG_OF_PERICENTER": 130.5360, "MEAN_ANOMALY": 325.0288, "BSTAR": 0.0001027})",
                 true},
        SameSets{"csv", "csv", k_sets_csv, false},
        SameSets{"csv_crlf_blank_lines", "csv",
                 "\r\n NORAD_CAT_ID , EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
                 "ARG_OF_PERICENTER,MEAN_ANOMALY,BSTAR,OBJECT_NAME\r\n\r\n"
                 "90001,2026-12-21T02:57:46.665792,15.72125391,0.0006703,51.6416,247.4627,130.5360,"
                 "325.0288,1.027e-4,\"ORV, LEO 1\"\r\n\r\n",
                 true},
        SameSets{"xml_in_ndm", "xml", k_sets_xml, false},
        SameSets{"xml_omm_alone", "xml",
                 "<?xml version=\"1.0\"?>\n<omm><body><segment><metadata>"
                 "<OBJECT_NAME>ORV, LEO 1</OBJECT_NAME></metadata><data><meanElements>"
                 "<EPOCH>2026-12-21T02:57:46.665792Z</EPOCH><MEAN_MOTION>15.72125391</MEAN_MOTION>"
                 "<ECCENTRICITY>0.0006703</ECCENTRICITY><INCLINATION>51.6416</INCLINATION>"
                 "<RA_OF_ASC_NODE>247.4627</RA_OF_ASC_NODE><ARG_OF_PERICENTER>130.536</ARG_OF_PERICENTER>"
                 "<MEAN_ANOMALY> 325.0288 </MEAN_ANOMALY></meanElements><tleParameters>"
                 "<NORAD_CAT_ID>90001</NORAD_CAT_ID><BSTAR>0.10270e-3</BSTAR></tleParameters>"
                 "</data></segment></body></omm>\n",
                 true},
        SameSets{"kvn", "kvn", k_sets_kvn, false}),
    [](const ::testing::TestParamInfo<SameSets>& info) { return std::string(info.param.label); });

// A catalogue number beyond any two-line form: the rows are those of the
// same elements under another number, but for the catalogue cell.
TEST(OmmCatalogueNumbers, TenDigits)
{
    const std::string expected = tle_rows(first_tle_set(), "--stop 60");
    std::string json = k_sets_json;
    // Cuts the array after its first object: the closing brace is kept, the comma is dropped and
    // the bracket is put back.
    json = json.substr(0, json.find("},") + 1) + "]";
    // The text replaced is 20 characters long: 14 for the quoted keyword, one for the colon and
    // five for the number.
    json.replace(json.find("\"NORAD_CAT_ID\":90001"), 20, "\"NORAD_CAT_ID\":1234567890");
    std::string kvn = k_sets_kvn;
    // The second record begins at the next CCSDS_OMM_VERS that follows a line end. Adding 1 keeps
    // that line end for the first record.
    kvn = kvn.substr(0, kvn.find("\nCCSDS_OMM_VERS", 10) + 1);
    // The leading zeros are to be dropped: the catalogue cell must read 1234567890, as it does for
    // the JSON file.
    kvn.replace(kvn.find("NORAD_CAT_ID = 90001"), 20, "NORAD_CAT_ID = 0001234567890");
    for (const std::string& file : {write_file("big.json", json), write_file("big.kvn", kvn)}) {
        const CommandRun r = run("--stop 60 \"" + file + "\"");
        ASSERT_EQ(r.exit_status, 0) << r.err;
        const std::vector<std::string> got = lines_of(r.out), want = lines_of(expected);
        // The header and the rows of minutes 0 and 60.
        ASSERT_EQ(got.size(), 3u) << r.out;
        for (std::size_t k = 1; k < got.size(); ++k) {
            EXPECT_EQ(got[k].substr(0, got[k].find(',')), "1234567890");
            // Everything from the first comma on is compared, which leaves out the catalogue
            // number alone.
            EXPECT_EQ(got[k].substr(got[k].find(',')), want[k].substr(want[k].find(','))) << file;
        }
    }
}

// Records of the validation tests: keyword and value text in the order
// written. The low orbit of k_sets_tle.
using Fields = std::vector<std::pair<std::string, std::string>>;

// The order of the keywords matters to the tests: the XML and KVN writers put one on each line,
// and the expected messages contain line numbers counted from it. EPOCH is the third and BSTAR the
// tenth.
Fields leo(const std::string& name)
{
    return {{"OBJECT_NAME", name},          {"NORAD_CAT_ID", "90001"},
            {"EPOCH", "2026-12-21T02:57:46.665792"}, {"MEAN_MOTION", "15.72125391"},
            {"ECCENTRICITY", "0.0006703"},  {"INCLINATION", "51.6416"},
            {"RA_OF_ASC_NODE", "247.4627"}, {"ARG_OF_PERICENTER", "130.5360"},
            {"MEAN_ANOMALY", "325.0288"},   {"BSTAR", "0.0001027"}};
}

// The low orbit with one keyword given `value`, appended when new, or
// left out when `value` is null.
Fields bad(const std::string& key, const char* value)
{
    // The record is named BAD so that it cannot be taken for the good one in the output.
    Fields f = leo("BAD");
    for (auto it = f.begin(); it != f.end(); ++it)
        if (it->first == key) {
            // The value is changed in place, which keeps the keyword's line number. The return
            // directly after is needed because erasing makes the iterator unusable.
            if (value == nullptr) f.erase(it);
            else it->second = value;
            return f;
        }
    // Reached only for a keyword that leo does not have. The value must not be null here, since a
    // string cannot be made from a null pointer. The keyword becomes the eleventh of the record.
    f.emplace_back(key, value);
    return f;
}

// JSON: numbers and null as they are, everything else as a string.
std::string json_of(const std::vector<Fields>& records)
{
    std::string s = "[";
    for (const Fields& r : records) {
        // The text holds only the opening bracket before the first record, so a size above 1 means
        // that a comma is due.
        s += s.size() > 1 ? ",\n{" : "{";
        for (std::size_t k = 0; k < r.size(); ++k) {
            const std::string& v = r[k].second;
            char* end = nullptr;
            std::strtod(v.c_str(), &end);
            // A value is written bare when strtod consumes all of it. "15.7x" stops at the x and
            // an epoch at its first hyphen, so both are quoted. The search for an x also catches
            // hexadecimal numbers, which strtod accepts and JSON does not.
            const bool literal = v == "null" || (!v.empty() && *end == '\0' && v.find('x') == std::string::npos);
            s += (k ? ", \"" : "\"") + r[k].first + "\": " + (literal ? v : "\"" + v + "\"");
        }
        s += "}";
    }
    return s + "]\n";
}

// CSV: the header row of the first record's keywords.
std::string csv_of(const std::vector<Fields>& records)
{
    std::string s;
    // Later records must have the same keywords in the same order as the first, because their
    // cells are matched to this header by position. A CSV case therefore empties a value instead
    // of leaving its keyword out. Cells are not quoted, so a value must not contain a comma.
    for (std::size_t k = 0; k < records[0].size(); ++k) s += (k ? "," : "") + records[0][k].first;
    s += "\n";
    for (const Fields& r : records) {
        for (std::size_t k = 0; k < r.size(); ++k) s += (k ? "," : "") + r[k].second;
        s += "\n";
    }
    return s;
}

// XML: <ndm> on line 1, each <omm> on a line of its own, one keyword a line.
std::string xml_of(const std::vector<Fields>& records)
{
    std::string s = "<ndm>\n";
    for (const Fields& r : records) {
        s += "<omm>\n";
        for (const auto& f : r) s += "<" + f.first + ">" + f.second + "</" + f.first + ">\n";
        s += "</omm>\n";
    }
    return s + "</ndm>\n";
}

// KVN: CCSDS_OMM_VERS on the first line of each record.
std::string kvn_of(const std::vector<Fields>& records)
{
    std::string s;
    for (const Fields& r : records) {
        s += "CCSDS_OMM_VERS = 2.0\n";
        for (const auto& f : r) s += f.first + " = " + f.second + "\n";
    }
    return s;
}

// One rejected record and the message it must give. The expected text starts right after the path,
// with the line number where the form has one.
struct Malformed {
    const char* label;
    const char* ext;
    std::string content;   // a malformed record, then a good one
    std::string message;   // expected on standard error after the path
};

// Both tests below run on this fixture, so every malformed document is read once with the default
// behaviour and once with --strict.
class OmmValidation : public ::testing::TestWithParam<Malformed> {};

// The malformed record is reported, the good one after it still
// propagated, and the exit status is 1.
TEST_P(OmmValidation, ReportsTheRecordAndGoesOn)
{
    const Malformed& p = GetParam();
    const std::string path = write_file(std::string("bad.") + p.ext, p.content);
    const CommandRun r = run("--stop 0 \"" + path + "\"");
    EXPECT_EQ(r.exit_status, 1);
    const std::vector<std::string> messages = lines_of(r.err);
    // Exactly one line: the good record must cause no message, and the bad one must not be
    // reported twice.
    ASSERT_EQ(messages.size(), 1u) << r.err;
    // The whole line is compared, so a change to the wording of a message has to be made in the
    // table of cases as well.
    EXPECT_EQ(messages[0], path + p.message);
    const std::vector<std::string> rows = lines_of(r.out);
    // With --stop 0 the good record gives a single row, after the header.
    ASSERT_EQ(rows.size(), 2u) << r.out;
    EXPECT_EQ(rows[1].substr(0, 12), "90001,GOOD,0");
    // The row must end in status 0 and its text, which shows that the good record was propagated
    // and not merely listed.
    EXPECT_EQ(rows[1].substr(rows[1].size() - 10), ",0,success");
}

// --strict stops at the first rejected record: nothing after it is written.
TEST_P(OmmValidation, StrictStopsAtTheFirst)
{
    const Malformed& p = GetParam();
    const std::string path = write_file(std::string("bad.") + p.ext, p.content);
    const CommandRun r = run("--strict --stop 0 \"" + path + "\"");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    // The good record comes after the bad one, so the header must be the only output.
    EXPECT_EQ(r.out, k_header + "\n");
}

// The end shared by the theory messages of the three forms that test it. It starts with a blank
// because it follows the quoted value.
const char* const k_theory_message =
    " is not SGP4 or SDP4, the theory of the mean elements libOrv_tle propagates";

// The malformed record goes first, so that a row for the good one proves that reading went on past
// the error.
std::vector<Fields> then_good(const Fields& first) { return {first, leo("GOOD")}; }

INSTANTIATE_TEST_SUITE_P(
    Errors, OmmValidation,
    ::testing::Values(
        Malformed{"json_missing", "json", json_of(then_good(bad("BSTAR", nullptr))),
                  ": record 1: BSTAR: required keyword missing"},
        Malformed{"json_not_a_number", "json", json_of(then_good(bad("MEAN_MOTION", "15.7x"))),
                  ": record 1: MEAN_MOTION: '15.7x' is not a number"},
        Malformed{"json_null", "json", json_of(then_good(bad("ECCENTRICITY", "null"))),
                  ": record 1: ECCENTRICITY: null is not a number"},
        Malformed{"json_epoch", "json", json_of(then_good(bad("EPOCH", "2026-02-29T00:00:00"))),
                  ": record 1: EPOCH: '2026-02-29T00:00:00' is not a valid ISO 8601 UTC date-time"},
        Malformed{"json_theory", "json", json_of(then_good(bad("MEAN_ELEMENT_THEORY", "SGP4-XP"))),
                  (std::string(": record 1: MEAN_ELEMENT_THEORY: 'SGP4-XP'") + k_theory_message)},
        Malformed{"json_not_an_object", "json", "[[1, 2],\n" + json_of({leo("GOOD")}).substr(1),
                  ": record 1: not an object of keywords"},
        Malformed{"csv_missing", "csv", csv_of(then_good(bad("BSTAR", ""))),
                  ":2: record 1: BSTAR: '' is not a number"},
        Malformed{"csv_not_a_number", "csv", csv_of(then_good(bad("INCLINATION", "51.64.16"))),
                  ":2: record 1: INCLINATION: '51.64.16' is not a number"},
        Malformed{"csv_catalogue_number", "csv", csv_of(then_good(bad("NORAD_CAT_ID", "9000A"))),
                  ":2: record 1: NORAD_CAT_ID: '9000A' is not a catalogue number (digits only)"},
        Malformed{"csv_cells", "csv",
                  csv_of({leo("GOOD")}).insert(csv_of({leo("GOOD")}).find('\n') + 1, "BAD,1,2\n"),
                  ":2: record 1: 3 cells, the header row has 10"},
        Malformed{"xml_missing", "xml", xml_of(then_good(bad("EPOCH", nullptr))),
                  ":2: record 1: EPOCH: required keyword missing"},
        Malformed{"xml_not_a_number", "xml", xml_of(then_good(bad("BSTAR", "1.0E"))),
                  ":12: record 1: BSTAR: '1.0E' is not a number"},
        Malformed{"xml_theory", "xml", xml_of(then_good(bad("MEAN_ELEMENT_THEORY", "DSST"))),
                  (std::string(":13: record 1: MEAN_ELEMENT_THEORY: 'DSST'") + k_theory_message)},
        Malformed{"kvn_missing", "kvn", kvn_of(then_good(bad("MEAN_ANOMALY", nullptr))),
                  ":1: record 1: MEAN_ANOMALY: required keyword missing"},
        Malformed{"kvn_epoch", "kvn", kvn_of(then_good(bad("EPOCH", "2026-12-21T24:00:00"))),
                  ":4: record 1: EPOCH: '2026-12-21T24:00:00' is not a valid ISO 8601 UTC date-time"},
        Malformed{"kvn_theory", "kvn", kvn_of(then_good(bad("MEAN_ELEMENT_THEORY", "BROUWER"))),
                  (std::string(":12: record 1: MEAN_ELEMENT_THEORY: 'BROUWER'") + k_theory_message)},
        Malformed{"kvn_not_keyword_value", "kvn",
                  "CCSDS_OMM_VERS = 2.0\nEPOCH 2026-12-21\n" + kvn_of({leo("GOOD")}),
                  ":2: record 1: 'EPOCH 2026-12-21': expected KEYWORD = value"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.label); });

// A document that breaks off: the records before the break propagate, the
// break is reported.
TEST(OmmDocuments, SyntaxErrors)
{
    const std::string json = json_of({leo("GOOD")});
    const std::string json_path = write_file("cut.json", json.substr(0, json.size() - 2) + ",\n{\"EPOCH\":");
    CommandRun r = run("--stop 0 \"" + json_path + "\"");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err.rfind(json_path + ": JSON: parse error at line 2, column 10", 0), 0u) << r.err;
    EXPECT_EQ(lines_of(r.err).size(), 1u);
    ASSERT_EQ(lines_of(r.out).size(), 2u);
    EXPECT_EQ(lines_of(r.out)[1].substr(0, 12), "90001,GOOD,0");

    const std::string xml_path = write_file("cut.xml", "<ndm>\n<omm>\n<EPOCH>2026</EPOC>\n");
    r = run("--stop 0 \"" + xml_path + "\"");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err.rfind(xml_path + ":3: XML: ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, k_header + "\n");

    // A well-formed document of another kind: the parser has nothing to object to, and the message
    // must come from the search for <omm>.
    const std::string other = write_file("other.xml", "<?xml version=\"1.0\"?>\n<opm/>\n");
    r = run("--stop 0 \"" + other + "\"");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, other + ": XML: no <omm> element, alone or in <ndm>\n");
}

// Any bytes at all, in every form: reported or ignored, never a crash. An
// input beyond a bound (a NUL byte in JSON or XML, a line or row longer than
// 4096 bytes) fails as a whole, with one line naming the file.
TEST(OmmDocuments, SurviveArbitraryInput)
{
    std::string junk;
    // The bytes follow from a formula, so a failure can be repeated with the same input. The very
    // first byte is 0, since k = 0 gives 0.
    for (int k = 0; k < 20000; ++k) junk += static_cast<char>((k * 7919 + k / 13) % 256);
    // After the arbitrary bytes come inputs aimed at single limits: nesting 100000 levels deep or
    // more, which could exhaust the stack of a recursive reader, a quoted cell that is never
    // closed, and values far longer than the limit for a line.
    const std::vector<std::string> inputs = {
        junk,
        std::string(200000, '[') ,
        std::string(100000, '{') + "\"a\":",
        [] { std::string s; for (int k = 0; k < 100000; ++k) s += "<omm>"; return s; }(),
        "NORAD_CAT_ID,EPOCH\n\"" + std::string(2000000, 'x') + "\n",
        "CCSDS_OMM_VERS = 2.0\nEPOCH = " + std::string(100000, '9') + "\n",
        "EPOCH,MEAN_MOTION\n1,\"2\"\"3\n,,,\n",
        "CCSDS_OMM_VERS = 2.0\nEPOCH = 2026-12-21T02:57:46." + std::string(5000, '7') + "\n"};
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const std::string path = write_file("junk" + std::to_string(k), inputs[k]);
        // Each input is read in each of the four forms. Forcing the format is what takes it to
        // every reader, even one that recognition by content would not choose.
        for (const char* format : {"json", "csv", "xml", "kvn"}) {
            const CommandRun r = run(std::string("--stop 0 --input-format ") + format + " \"" + path + "\"");
            // Status 2 is accepted only together with a single line that states one of the two
            // bounds. With any other message it counts as a failure.
            const bool beyond_bound =
                r.exit_status == 2 && lines_of(r.err).size() == 1 &&
                (r.err.find("orv-tle: " + path + ":1: a NUL byte: not a text file") == 0 ||
                 r.err.find(": line longer than 4096 bytes") != std::string::npos);
            // Statuses 0 and 1 are both fine, since the input may be ignored or reported. What
            // matters is that the command ends by itself with a status of its own.
            EXPECT_TRUE(r.exit_status == 0 || r.exit_status == 1 || beyond_bound)
                << "input " << k << " as " << format << ": " << r.exit_status << " " << r.err;
            // The header must come first even when the input is refused as a whole, so a reader of
            // the output finds the columns in every case.
            EXPECT_EQ(r.out.rfind(k_header + "\n", 0), 0u) << "input " << k << " as " << format;
        }
    }
}

}  // namespace
