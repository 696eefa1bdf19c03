// Fuzz target for the orbit ephemeris message writers: a name, an
// identifier and an originator of any bytes, and points at times and with
// statuses from the input, written in KVN and in XML; the output must keep
// its structure whatever the input.
//
// Layout (taken from the front; once the bytes run out every further byte
// reads as 0):
//   three strings, each a length byte (0 to 63) and that many bytes: the
//   name, the identifier, the originator;
//   two bytes: the first day, a signed 16-bit number times 100 days from
//   1950 January 1, so that years beyond 9999 and before 0 come up;
//   then one record per point, five bytes each: a kind byte (0 a state,
//   1 no state (status 1), 2 decayed (status 6), 3 a state that is not
//   finite), a 16-bit step in ms from the point before (0 repeats the
//   instant), and a 16-bit second fraction in microseconds of the first.
//
// Checked, for every input the writer takes (oem_times_valid):
//   KVN: printable ASCII on lines only; the header's three keywords; each
//   segment one META_START .. META_STOP block with the eight keywords in
//   order, once each, then its data lines, each an epoch and six numbers;
//   START_TIME and STOP_TIME its first and last epochs; the data lines are
//   the points with a finite state, in order; a segment per run of them.
//   XML: well-formed (pugixml), well-formed UTF-8 without control
//   characters but line feeds, the same segments and points as the KVN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "element_set.h"
#include "oem_writer.h"
#include "utc_time.h"

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t u16()
    {
        const std::uint16_t lo = byte();
        return static_cast<std::uint16_t>(lo | (byte() << 8));
    }
    std::string text()
    {
        const std::size_t n = byte() % 64;
        std::string s;
        for (std::size_t k = 0; k < n && at_ < size_; ++k) s += static_cast<char>(byte());
        return s;
    }
    bool more() const { return at_ < size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_write_oem: %s\n", what);
        std::abort();
    }
}

// The runs of points a message must hold, as indices [first, end).
struct Run {
    std::size_t first, end;
};

// True when `text` is well-formed UTF-8 without control characters other
// than line feeds.
bool clean_utf8(const std::string& text)
{
    for (std::size_t k = 0; k < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
            ++k;
            continue;
        }
        int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        if (more < 0 || k + static_cast<std::size_t>(more) >= text.size()) return false;
        long cp = c & (0x3F >> more);
        for (int m = 1; m <= more; ++m) {
            const unsigned char d = static_cast<unsigned char>(text[k + static_cast<std::size_t>(m)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        const long least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE ||
            cp == 0xFFFF || (cp >= 0x80 && cp <= 0x9F))
            return false;
        k += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

void check_kvn(const std::string& text, const std::vector<Run>& runs)
{
    for (char c : text) check(c == '\n' || (c >= 0x20 && c <= 0x7E), "KVN byte not printable");
    std::istringstream in(text);
    std::string line;
    const char* const header[3] = {"CCSDS_OEM_VERS = 2.0", "CREATION_DATE = ", "ORIGINATOR = "};
    for (const char* h : header) {
        check(static_cast<bool>(std::getline(in, line)), "KVN header cut short");
        check(line.rfind(h, 0) == 0, "KVN header keyword");
    }
    const char* const keys[8] = {"OBJECT_NAME = ", "OBJECT_ID = ", "CENTER_NAME = EARTH",
                                 "REF_FRAME = TEME", "TIME_SYSTEM = UTC", "START_TIME = ",
                                 "STOP_TIME = ", "META_STOP"};
    for (const Run& run : runs) {
        check(std::getline(in, line) && line.empty(), "KVN blank line before META_START");
        check(std::getline(in, line) && line == "META_START", "KVN META_START");
        std::string start, stop;
        for (int k = 0; k < 8; ++k) {
            check(static_cast<bool>(std::getline(in, line)), "KVN metadata cut short");
            check(line.rfind(keys[k], 0) == 0, "KVN metadata keyword out of place");
            if (k == 5) start = line.substr(13);
            if (k == 6) stop = line.substr(12);
        }
        check(std::getline(in, line) && line.empty(), "KVN blank line after META_STOP");
        for (std::size_t i = run.first; i < run.end; ++i) {
            check(static_cast<bool>(std::getline(in, line)), "KVN data cut short");
            std::istringstream fields(line);
            std::string epoch;
            double v[6];
            fields >> epoch;
            for (double& x : v) fields >> x;
            check(!fields.fail() && fields.eof(), "KVN data line not an epoch and six numbers");
            check(epoch.size() == 26, "KVN epoch");
            if (i == run.first) check(epoch == start, "START_TIME is not the first epoch");
            if (i + 1 == run.end) check(epoch == stop, "STOP_TIME is not the last epoch");
        }
    }
    check(!std::getline(in, line), "KVN lines after the last segment");
}

void check_xml(const std::string& text, const std::vector<Run>& runs)
{
    check(clean_utf8(text), "XML not clean UTF-8");
    pugi::xml_document doc;
    check(static_cast<bool>(doc.load_buffer(text.data(), text.size())), "XML not well-formed");
    std::size_t k = 0;
    for (const pugi::xml_node s : doc.child("oem").child("body").children("segment")) {
        check(k < runs.size(), "XML segments beyond the runs");
        std::size_t points = 0;
        for (const pugi::xml_node v : s.child("data").children("stateVector")) {
            (void)v;
            ++points;
        }
        check(points == runs[k].end - runs[k].first, "XML segment's points");
        check(std::string(s.child("metadata").child_value("REF_FRAME")) == "TEME",
              "XML REF_FRAME");
        ++k;
    }
    check(k == runs.size(), "XML segments");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    ElementSet set;
    set.catalog_number = 90001;
    set.name = in.text();
    set.designator = in.text();
    const std::string originator = in.text();
    const std::int64_t first_day = static_cast<std::int64_t>(static_cast<std::int16_t>(in.u16())) * 100;

    std::vector<UtcInstant> times;
    std::vector<double> pos, vel;
    std::vector<std::int32_t> status;
    std::vector<Run> runs;
    double elapsed = 0.0;
    double first_second = 0.0;
    for (std::size_t k = 0; in.more() && k < 512; ++k) {
        const std::uint8_t kind = in.byte() % 4;
        const double step = in.u16() / 1000.0;
        const double fraction = in.u16() * 1e-6;
        if (k == 0) first_second = fraction;
        else elapsed += step;
        times.push_back(normalised(first_day, first_second + elapsed));
        const double x = 7000e3 + static_cast<double>(k);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int c = 0; c < 3; ++c) {
            pos.push_back(kind == 3 && c == 1 ? nan : x);
            vel.push_back(7.5e3);
        }
        status.push_back(kind == 1 ? 1 : kind == 2 ? 6 : 0);
        if (kind == 1 || kind == 3) continue;
        if (!runs.empty() && runs.back().end == k) ++runs.back().end;
        else runs.push_back({k, k + 1});
    }
    std::string why;
    if (!oem_times_valid(times.data(), times.size(), why)) {
        check(!why.empty(), "a refusal without its reason");
        return 0;
    }
    const UtcInstant creation{28113, 0.0};
    for (const OemForm form : {OemForm::kvn, OemForm::xml}) {
        const OemWriter writer(form, originator, creation);
        std::string out;
        writer.begin(out);
        std::vector<std::size_t> left_out;
        const bool any = writer.segment(out, set, Frame::teme, times.data(), times.size(),
                                        pos.data(), vel.data(), status.data(), &left_out);
        writer.end(out);
        check(any == !runs.empty(), "segment() says whether it wrote");
        std::size_t kept = 0;
        for (const Run& r : runs) kept += r.end - r.first;
        check(kept + left_out.size() == times.size(), "points left out");
        if (form == OemForm::kvn) check_kvn(out, runs);
        else check_xml(out, runs);
    }
    return 0;
}
