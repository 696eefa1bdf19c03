#include "row_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "propagate_sets.h"

namespace {

// Below this many significant digits, printf's %g at precision 15 would
// still write the number in fixed form up to the exponent 14.
constexpr int k_fixed_digits = 15;
// Below this magnitude, a fixed text of to_chars is %g's text.
constexpr double k_fixed_below = 1e15;

const char* const k_columns[18] = {"catalog", "name", "minutes", "utc",  "x",    "y",
                                   "z",       "vx",   "vy",      "vz",   "a",    "e",
                                   "i",       "argp", "raan",    "m",    "status",
                                   "status_text"};

// The twelve numbers of a row after the time, with their JSON keys.
const char* const k_json_number_keys[12] = {",\"x\":",  ",\"y\":",    ",\"z\":",
                                            ",\"vx\":", ",\"vy\":",   ",\"vz\":",
                                            ",\"a\":",  ",\"e\":",    ",\"i\":",
                                            ",\"argp\":", ",\"raan\":", ",\"m\":"};

// Text of a known length: copied without looking for its end.
template <std::size_t N>
char* put(char* out, const char (&text)[N])
{
    std::memcpy(out, text, N - 1);
    return out + (N - 1);
}

char* put_text(char* out, const char* text)
{
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

char* put_integer(char* out, std::int64_t value)
{
    return std::to_chars(out, out + 24, value).ptr;
}

char* put_json_number(char* out, double value)
{
    return std::isfinite(value) ? write_shortest(value, out) : put(out, "null");
}

// A point of status 1 to 4 has no state of its own; status -999 has a
// state but no elements.
bool has_state(std::int32_t status) { return !(status >= 1 && status <= 4); }
bool has_elements(std::int32_t status) { return has_state(status) && status != -999; }

}  // namespace

namespace {

// The digits of `sci`, [-]d[.ddd]e(+|-)XX, laid out as printf's %g would at
// the precision of the digits, at least k_fixed_digits.
char* lay_out_like_printf(const char* sci, const char* sci_end, char* out)
{
    const char* p = sci;
    if (*p == '-') *out++ = *p++;
    const char* const mantissa = p;
    char digits[20];
    int n = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    int x = 0;
    for (const char* q = p + 2; q < sci_end; ++q) x = 10 * x + (*q - '0');
    if (p[1] == '-') x = -x;

    const int fixed_limit = n > k_fixed_digits ? n : k_fixed_digits;
    if (x < -4 || x >= fixed_limit) {
        std::memcpy(out, mantissa, static_cast<std::size_t>(sci_end - mantissa));
        return out + (sci_end - mantissa);
    }
    if (x < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int k = -1; k > x; --k) *out++ = '0';
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        return out + n;
    }
    // x + 1 digits before the point, padded with zeros when there are fewer.
    const int whole = x + 1;
    if (n <= whole) {
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        out += n;
        for (int k = n; k < whole; ++k) *out++ = '0';
        return out;
    }
    std::memcpy(out, digits, static_cast<std::size_t>(whole));
    out += whole;
    *out++ = '.';
    std::memcpy(out, digits + whole, static_cast<std::size_t>(n - whole));
    return out + (n - whole);
}

}  // namespace

char* write_shortest(double value, char* out)
{
    if (std::isnan(value)) return put(out, "nan");
    if (std::isinf(value)) return value > 0 ? put(out, "inf") : put(out, "-inf");

    // to_chars writes the shortest digits in the shorter of the fixed and
    // the scientific forms, preferring fixed on a tie. That is %g's form
    // for a fixed text below 1e15 and for a scientific text of an exponent
    // below -4 or above 16, which are nearly all numbers; the others are
    // laid out again.
    char* const end = std::to_chars(out, out + k_number_text_size, value).ptr;
    const std::ptrdiff_t size = end - out;
    const char* exponent = nullptr;  // its sign
    if (size >= 4 && end[-4] == 'e') exponent = end - 3;
    else if (size >= 5 && end[-5] == 'e') exponent = end - 4;
    if (exponent == nullptr) {
        if (std::fabs(value) < k_fixed_below) return end;
    } else {
        const int x = exponent + 3 == end ? 10 * (exponent[1] - '0') + (exponent[2] - '0') : 100;
        if (*exponent == '-' ? x > 4 : x > 16) return end;
    }
    char sci[k_number_text_size];
    const char* const sci_end =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    return lay_out_like_printf(sci, sci_end, out);
}

char* write_csv_text(const std::string& text, char* out)
{
    bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    for (char c : text) quote = quote || c == ',' || c == '"' || c == '\r' || c == '\n';
    if (!quote) {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    *out++ = '"';
    for (char c : text) {
        if (c == '"') *out++ = '"';
        *out++ = c;
    }
    *out++ = '"';
    return out;
}

char* write_json_text(const std::string& text, char* out)
{
    static const char k_hex[] = "0123456789abcdef";
    *out++ = '"';
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = c;
        } else if (u < 0x20 || u >= 0x7f) {
            out = put(out, "\\u00");
            *out++ = k_hex[u >> 4];
            *out++ = k_hex[u & 15];
        } else {
            *out++ = c;
        }
    }
    *out++ = '"';
    return out;
}

RowFormatter::RowFormatter(RowFormat format, std::vector<std::string> extra_columns)
    : format_(format), extra_columns_(std::move(extra_columns))
{
    for (const char* name : k_columns) {
        if (!columns_.empty()) columns_ += ',';
        columns_ += name;
    }
    // Keys, separators and the longest status text (40 bytes) around the
    // catalogue number, 13 numbers, the UTC text and the status.
    fixed_bound_ = 320 + 24 + 13 * k_number_text_size + k_utc_text_size + 24;
    for (const std::string& name : extra_columns_) {
        columns_ += ',';
        columns_ += name;
        fixed_bound_ += name.size() + 8 + k_number_text_size;
    }
}

void RowFormatter::begin(std::string& out) const
{
    if (format_ == RowFormat::json) {
        out += '[';
    } else {
        out += columns_;
        out += '\n';
    }
}

void RowFormatter::end(bool any_rows, std::string& out) const
{
    if (format_ == RowFormat::json) out += any_rows ? "\n]\n" : "]\n";
}

void RowFormatter::row(const PointRow& point, bool first, std::string& out) const
{
    const ElementSet& set = *point.set;
    const bool json = format_ == RowFormat::json;
    const std::size_t start = out.size();
    out.resize(start + fixed_bound_ + (json ? 6 : 2) * set.name.size() + 2);
    char* p = &out[start];

    const bool state = has_state(point.status);
    const bool elements = has_elements(point.status);
    const double* const numbers[2] = {point.pos, point.vel};
    char utc[k_utc_text_size];
    const std::size_t utc_size = format_utc(point.utc, utc) ? k_utc_text_size - 1 : 0;
    if (json) {
        if (!first) *p++ = ',';
        p = put(p, "\n{\"catalog\":");
        p = put_integer(p, set.catalog_number);
        p = put(p, ",\"name\":");
        p = set.name.empty() ? put(p, "null") : write_json_text(set.name, p);
        p = put(p, ",\"minutes\":");
        p = put_json_number(p, point.minutes);
        p = put(p, ",\"utc\":\"");
        std::memcpy(p, utc, utc_size);
        p += utc_size;
        *p++ = '"';
        for (int k = 0; k < 12; ++k) {
            p = put_text(p, k_json_number_keys[k]);
            const bool present = k < 6 ? state : elements;
            if (!present) p = put(p, "null");
            else if (k < 6) p = put_json_number(p, numbers[k / 3][k % 3]);
            else p = put_json_number(p, point.elements[k - 6]);
        }
        p = put(p, ",\"status\":");
        p = put_integer(p, point.status);
        p = put(p, ",\"status_text\":\"");
        p = put_text(p, point_status_text(point.status));
        *p++ = '"';
        for (std::size_t k = 0; k < extra_columns_.size(); ++k) {
            p = put(p, ",\"");
            p = put_text(p, extra_columns_[k].c_str());
            p = put(p, "\":");
            p = state ? put_json_number(p, point.extra[k]) : put(p, "null");
        }
        *p++ = '}';
    } else {
        p = put_integer(p, set.catalog_number);
        *p++ = ',';
        p = write_csv_text(set.name, p);
        *p++ = ',';
        p = write_shortest(point.minutes, p);
        *p++ = ',';
        std::memcpy(p, utc, utc_size);
        p += utc_size;
        for (int k = 0; k < 12; ++k) {
            *p++ = ',';
            const bool present = k < 6 ? state : elements;
            if (!present) continue;
            if (k < 6) p = write_shortest(numbers[k / 3][k % 3], p);
            else p = write_shortest(point.elements[k - 6], p);
        }
        *p++ = ',';
        p = put_integer(p, point.status);
        *p++ = ',';
        p = put_text(p, point_status_text(point.status));
        for (std::size_t k = 0; k < extra_columns_.size(); ++k) {
            *p++ = ',';
            if (state) p = write_shortest(point.extra[k], p);
        }
        *p++ = '\n';
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}
