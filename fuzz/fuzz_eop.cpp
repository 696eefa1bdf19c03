// Fuzz target for the Earth orientation reader of the host library: the
// input is the whole text of an IERS finals file.
//
// The text is read twice, which must agree: by the C++ reader
// (parse_earth_orientation) and through the C interface
// (Orv_tools_eop_read_text) with a message buffer too small for most
// messages. A refused file has a one-line message that starts with the
// source's name; a table read has consecutive days and, at each day, values
// within the reader's bounds (|UT1 - UTC| < 1 s, |pole x|, |pole y| < 1
// arcsec), finite. AddressSanitizer catches a read past the input, which
// libFuzzer hands over in a buffer of exactly its size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "earth_orientation.h"
#include "orv_tle_geometry.h"

namespace {

const char* const k_source = "finals.in";
constexpr std::size_t k_max_message = 512;
constexpr std::size_t k_short_buffer = 23;
// One arcsecond in rad.
constexpr double k_arcsec = 3.141592653589793 / 648000.0;

[[noreturn]] void fail(const char* what, const std::string& detail = "")
{
    std::fprintf(stderr, "fuzz_eop: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

void check_message(const std::string& m)
{
    if (m.compare(0, std::strlen(k_source) + 1, std::string(k_source) + ":") != 0)
        fail("a message that does not start with the source's name", m);
    for (char c : m) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) fail("a control character in a message", m);
    }
    if (m.size() > k_max_message) fail("a message longer than one line", m.substr(0, 80));
}

void check_table(const EarthOrientation& table)
{
    if (table.rows.empty()) fail("a table read without rows");
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const EopRow& r = table.rows[k];
        if (k > 0 && r.day != table.rows[k - 1].day + 1) fail("days that are not consecutive");
        UtcInstant t;
        t.day = r.day;
        EopValues v;
        std::string error;
        if (!table.values_at(t, v, error)) fail("a day of the table outside it", error);
        if (!(std::fabs(v.ut1_utc) < 1.0)) fail("UT1 - UTC beyond 1 s", std::to_string(v.ut1_utc));
        if (!(std::fabs(v.xp) < k_arcsec) || !(std::fabs(v.yp) < k_arcsec))
            fail("a pole beyond 1 arcsec");
        if (!std::isfinite(v.lod)) fail("a length of day that is not finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    EarthOrientation table;
    std::string error;
    const bool read = parse_earth_orientation(text, k_source, table, error);
    if (read) check_table(table);
    else check_message(error);

    char message[k_short_buffer + 1];
    std::memset(message, 'x', sizeof message);
    Orv_tools_eop* eop = nullptr;
    const int32_t status = Orv_tools_eop_read_text(reinterpret_cast<const char*>(data), size,
                                                   k_source, &eop, message, k_short_buffer);
    if (message[k_short_buffer] != 'x') fail("a message written past its buffer");
    if (std::memchr(message, '\0', k_short_buffer) == nullptr) fail("a message not terminated");
    if ((status == ORV_TOOLS_OK) != read || (eop != nullptr) != read)
        fail("the C interface and the reader disagree", message);
    if (!read && error.compare(0, k_short_buffer - 1, message) != 0)
        fail("C message is not the reader's message cut", message);
    if (read) {
        int64_t first = 0, last = 0;
        if (Orv_tools_eop_days(eop, &first, &last) != ORV_TOOLS_OK ||
            first != table.rows.front().day || last != table.rows.back().day)
            fail("C days differ");
    }
    Orv_tools_eop_free(eop);
    return 0;
}
