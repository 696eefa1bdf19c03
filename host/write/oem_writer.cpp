/*
 * Turns propagated states into the text of an orbit ephemeris message, as keyword lines or as XML.
 * The times are to be checked with oem_times_valid first; then begin opens the message, segment is
 * called for each element set, and end closes it. Within segment, points without a usable state
 * split the data into separate runs, each with metadata of its own. Rounding of times to the
 * microsecond is done in one helper, which the validity check and the printed epochs share, so
 * that both judge the same values. Text from outside passes through an escaping step for its form.
 */
#include "write/oem_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "write/xml_text.h"

namespace {

// Decimals of km and of km/s: a millimetre and a micrometre per second.
constexpr int k_position_decimals = 6;
constexpr int k_velocity_decimals = 9;

// The microseconds into the day of `t` as written, and its day, which
// the rounding may carry into the next.
long long written_microseconds(const UtcInstant& t, std::int64_t& day)
{
    // As t.second is below 86400, rounding carries one day at most: 86399.9999997 s becomes
    // 86400000000 us, which is 0 us of the next day.
    long long us = std::llround(t.second * 1e6);
    day = t.day;
    if (us >= 86400000000LL) {
        us -= 86400000000LL;
        ++day;
    }
    return us;
}

std::int64_t written_day(const UtcInstant& t)
{
    std::int64_t day = 0;
    written_microseconds(t, day);
    return day;
}

// Seconds from a to b, as written to the microsecond.
double seconds_between(const UtcInstant& a, const UtcInstant& b)
{
    // Days and microseconds are subtracted as integers before going to double, so a large day
    // number costs no precision. The seconds 10.0000001 and 10.0000003 of one day are both written
    // 10.000000 and give 0 here.
    std::int64_t da = 0, db = 0;
    const long long ua = written_microseconds(a, da), ub = written_microseconds(b, db);
    return static_cast<double>(db - da) * 86400.0 + static_cast<double>(ub - ua) * 1e-6;
}

// YYYY-MM-DDThh:mm:ss.ffffff, the CCSDS ASCII time code A, to the
// microsecond, without a zone (TIME_SYSTEM says UTC).
std::string epoch_text(const UtcInstant& t)
{
    std::int64_t day = 0;
    const long long us = written_microseconds(t, day);
    const CivilDate d = civil_from_days(day);
    // For us = 45296500000, s is 45296 and the text reads 12:34:56.500000.
    const long long s = us / 1000000;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02lld:%02lld:%02lld.%06lld",
                  static_cast<long long>(d.year), d.month, d.day, s / 3600, s / 60 % 60, s % 60,
                  us % 1000000);
    return text;
}

void append_number(std::string& out, double value, int decimals)
{
    char text[64];
    // std::to_chars ignores the locale, whereas the printf family could put a comma for the
    // decimal point.
    const auto result = std::to_chars(text, text + sizeof text, value,
                                      std::chars_format::fixed, decimals);
    out.append(text, result.ptr);
}

// `text` as a KVN value, which is printable ASCII on one line and has no
// escapes: every other byte (control characters, line breaks, NUL, every
// byte of a non-ASCII character) becomes '?', so that no value can begin a
// line of its own.
std::string kvn_text(const std::string& text)
{
    // The two comparisons work whether char is signed or not: a byte from 0x80 up is either
    // negative, so below 0x20, or above 0x7E. The length in bytes stays the same, so a two-byte
    // character becomes two question marks.
    std::string out = text;
    for (char& c : out)
        if (c < 0x20 || c > 0x7E) c = '?';
    return out;
}

// A NaN or an infinity would otherwise be printed as a word where a reader expects a number. Both
// arguments point to three values.
bool finite_state(const double* p, const double* v)
{
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(p[k]) || !std::isfinite(v[k])) return false;
    return true;
}

// The order must match the state array built in segment, position before velocity, since one index
// serves both.
const char* const k_state_tags[6] = {"X", "Y", "Z", "X_DOT", "Y_DOT", "Z_DOT"};

}  // namespace

std::string oem_object_name(const ElementSet& set)
{
    return set.name.empty() ? std::to_string(set.catalog_number) : set.name;
}

std::string oem_object_id(const ElementSet& set)
{
    return set.designator.empty() ? std::to_string(set.catalog_number) : set.designator;
}

OemWriter::OemWriter(OemForm form, std::string originator, const UtcInstant& creation)
    : form_(form), originator_(std::move(originator)), creation_(creation)
{
}

void OemWriter::begin(std::string& out) const
{
    // The KVN form has no enclosing structure, so its header is complete here; the XML form leaves
    // the body and root elements open until end is called.
    if (form_ == OemForm::kvn) {
        out += "CCSDS_OEM_VERS = 2.0\n";
        out += "CREATION_DATE = " + epoch_text(creation_) + "\n";
        out += "ORIGINATOR = " + kvn_text(originator_) + "\n";
        return;
    }
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<oem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:noNamespaceSchemaLocation=\"http://sanaregistry.org/r/ndmxml/ndmxml-1.0-master.xsd\" "
           "id=\"CCSDS_OEM_VERS\" version=\"2.0\">\n";
    out += "  <header>\n";
    out += "    <CREATION_DATE>" + epoch_text(creation_) + "</CREATION_DATE>\n";
    out += "    <ORIGINATOR>" + xml_text(originator_) + "</ORIGINATOR>\n";
    out += "  </header>\n";
    out += "  <body>\n";
}

bool oem_times_valid(const UtcInstant* times, std::size_t count, std::string& why)
{
    for (std::size_t k = 0; k < count; ++k) {
        const UtcInstant& t = times[k];
        // The year is taken from the rounded day, so an instant in the last half microsecond of
        // 9999 counts as the year 10000 and is refused.
        const std::int64_t year = civil_from_days(written_day(t)).year;
        if (year < 0 || year > 9999) {
            why = "instant " + std::to_string(k) + " is in the year " + std::to_string(year) +
                  ", outside the four-digit years of an ephemeris message";
            return false;
        }
        // Refuses equal times as well as decreasing ones, including two instants that differ only
        // below the microsecond. An empty list passes, and the index in the message counts from 0.
        if (k > 0 && !(seconds_between(times[k - 1], t) > 0.0)) {
            why = "instant " + std::to_string(k) + " (" + epoch_text(t) +
                  ") does not come after the one before it (" + epoch_text(times[k - 1]) +
                  "): the times of a segment must increase";
            return false;
        }
    }
    return true;
}

bool OemWriter::segment(std::string& out, const ElementSet& set, Frame frame,
                        const UtcInstant* times, std::size_t count, const double* pos,
                        const double* vel, const std::int32_t* point_status,
                        std::vector<std::size_t>* left_out) const
{
    // The arrays are parallel: point i uses times[i], point_status[i] and the three values from 3
    // * i in pos and vel.
    const std::string name = oem_object_name(set);
    const std::string id = oem_object_id(set);
    const bool kvn = form_ == OemForm::kvn;
    bool any = false;
    // A segment per run of consecutive points with a state: a reader
    // interpolates within a segment, never across the points left out.
    for (std::size_t first = 0; first < count;) {
        // With usable points 0, 1 and 3 and an unusable point 2, the output has the segments 0..1
        // and 3..3, and left_out receives 2. Indices are recorded even when the call ends up
        // writing nothing.
        if (!(point_has_state(point_status[first]) &&
              finite_state(pos + 3 * first, vel + 3 * first))) {
            if (left_out != nullptr) left_out->push_back(first);
            ++first;
            continue;
        }
        // The first point is already known to be usable, so a run has at least one point. The end
        // is exclusive, hence times[end - 1] for the stop time; a run of one point has equal start
        // and stop times.
        std::size_t end = first + 1;
        while (end < count && point_has_state(point_status[end]) &&
               finite_state(pos + 3 * end, vel + 3 * end))
            ++end;
        any = true;
        const std::string start = epoch_text(times[first]);
        const std::string stop = epoch_text(times[end - 1]);
        if (kvn) {
            // The leading line break sets this block apart from the header or from the data of the
            // previous segment.
            out += "\nMETA_START\n";
            out += "OBJECT_NAME = " + kvn_text(name) + "\n";
            out += "OBJECT_ID = " + kvn_text(id) + "\n";
            out += "CENTER_NAME = EARTH\n";
            out += std::string("REF_FRAME = ") + oem_frame_name(frame) + "\n";
            out += "TIME_SYSTEM = UTC\n";
            out += "START_TIME = " + start + "\n";
            out += "STOP_TIME = " + stop + "\n";
            out += "META_STOP\n\n";
        } else {
            out += "    <segment>\n";
            out += "      <metadata>\n";
            out += "        <OBJECT_NAME>" + xml_text(name) + "</OBJECT_NAME>\n";
            out += "        <OBJECT_ID>" + xml_text(id) + "</OBJECT_ID>\n";
            out += "        <CENTER_NAME>EARTH</CENTER_NAME>\n";
            out += std::string("        <REF_FRAME>") + oem_frame_name(frame) + "</REF_FRAME>\n";
            out += "        <TIME_SYSTEM>UTC</TIME_SYSTEM>\n";
            out += "        <START_TIME>" + start + "</START_TIME>\n";
            out += "        <STOP_TIME>" + stop + "</STOP_TIME>\n";
            out += "      </metadata>\n";
            out += "      <data>\n";
        }
        for (std::size_t i = first; i < end; ++i) {
            // The input is in metres and metres per second, the message in kilometres:
            // 7000123.4567 m is written as 7000.123457.
            const double state[6] = {pos[3 * i] / 1000.0,     pos[3 * i + 1] / 1000.0,
                                     pos[3 * i + 2] / 1000.0, vel[3 * i] / 1000.0,
                                     vel[3 * i + 1] / 1000.0, vel[3 * i + 2] / 1000.0};
            if (kvn) {
                out += epoch_text(times[i]);
                for (int k = 0; k < 6; ++k) {
                    out += ' ';
                    append_number(out, state[k], k < 3 ? k_position_decimals : k_velocity_decimals);
                }
                out += '\n';
            } else {
                out += "        <stateVector>\n";
                out += "          <EPOCH>" + epoch_text(times[i]) + "</EPOCH>\n";
                for (int k = 0; k < 6; ++k) {
                    out += std::string("          <") + k_state_tags[k] + ">";
                    append_number(out, state[k], k < 3 ? k_position_decimals : k_velocity_decimals);
                    out += std::string("</") + k_state_tags[k] + ">\n";
                }
                out += "        </stateVector>\n";
            }
        }
        // KVN data needs no closing mark; it runs until the next META_START or the end of the
        // text.
        if (!kvn) {
            out += "      </data>\n";
            out += "    </segment>\n";
        }
        // The point that stopped the run, if there is one, is tested again at the top of the loop
        // and recorded there as left out.
        first = end;
    }
    return any;
}

void OemWriter::end(std::string& out) const
{
    // Matches the elements begin left open; for KVN there is nothing to append.
    if (form_ == OemForm::xml) out += "  </body>\n</oem>\n";
}
