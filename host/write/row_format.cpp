#include "write/row_format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "frames/illumination.h"
#include "propagate/point_status.h"
#include "propagate/propagate_sets.h"

namespace {

// The layout is that of printf's %g at the first precision of 15, 16 and 17
// that reads back: a number of at most 15 significant digits is written at
// precision 15, whose fixed form runs up to the exponent 14.
constexpr int k_fixed_digits = 15;
// The longest scientific text of the shortest digits without its sign,
// d.<16 digits>e-308, rounded up; and a number's digits after the first.
constexpr std::size_t k_sci_size = 24;
constexpr std::size_t k_digits_size = 16;
const char k_zeros[k_digits_size + 1] = "0000000000000000";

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

// Room of a 64-bit integer's text: a sign and 19 digits.
constexpr std::size_t k_integer_size = 20;
// Room of a row's keys, separators and status text (180 bytes at most in
// JSON), around its two integers, 13 numbers and UTC text.
constexpr std::size_t k_row_frame_size = 320;

char* put_integer(char* out, std::int64_t value)
{
    return std::to_chars(out, out + k_integer_size, value).ptr;
}

char* put_json_number(char* out, double value)
{
    return std::isfinite(value) ? write_shortest(value, out) : put(out, "null");
}

// The word of an Illumination code, quoted in JSON.
char* put_word(char* out, double code, bool json)
{
    if (json) *out++ = '"';
    out = put_text(out, illumination_text(static_cast<Illumination>(static_cast<int>(code))));
    if (json) *out++ = '"';
    return out;
}

}  // namespace

void append_shortest(std::string& out, double value)
{
    char text[k_number_text_size];
    out.append(text, write_shortest(value, text));
}

void append_text_cell(std::string& out, const std::string& text, bool json)
{
    if (json && text.empty()) {
        out += "null";
        return;
    }
    std::string cell(6 * text.size() + 2, '\0');
    char* end = json ? write_json_text(text, &cell[0]) : write_csv_text(text, &cell[0]);
    out.append(cell.data(), static_cast<std::size_t>(end - cell.data()));
}

char* write_shortest(double value, char* out)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? put(out, "nan") : value > 0 ? put(out, "inf") : put(out, "-inf");

    // The shortest digits as d[.ddd]e(+|-)XX[X], laid out again as %g
    // would write them. The copies are of fixed length, whatever the
    // number of digits: the bytes past the text are overwritten or cut.
    // Room past the text for the copies below, which read 16 digits
    // wherever the text ends.
    char sci[k_number_text_size] = {};
    const char* const sci_end =
        std::to_chars(sci, sci + k_sci_size, value, std::chars_format::scientific).ptr;
    const char* m = sci;
    if (*m == '-') {
        *out++ = '-';
        ++m;
    }
    const char* const e = sci_end[-4] == 'e' ? sci_end - 4 : sci_end - 5;
    const int n = e - m == 1 ? 1 : static_cast<int>(e - m) - 1;  // significant digits
    int x = 10 * (e[2] - '0') + (e[3] - '0');
    if (sci_end - e == 5) x = 10 * x + (e[4] - '0');
    if (e[1] == '-') x = -x;
    const char* const fraction = m + 2;  // the digits after the first

    const int fixed_limit = n > k_fixed_digits ? n : k_fixed_digits;
    if (x < -4 || x >= fixed_limit) {
        std::memcpy(out, m, k_sci_size);
        return out + (sci_end - m);
    }
    if (x < 0) {
        // 0.000ddd: -x - 1 zeros after the point.
        std::memcpy(out, "0.0000", 6);
        out[1 - x] = m[0];
        std::memcpy(out + 2 - x, fraction, k_digits_size);
        return out + 1 - x + n;
    }
    out[0] = m[0];
    std::memcpy(out + 1, fraction, k_digits_size);
    if (x >= n - 1) {
        // An integer: zeros after the digits up to x + 1 places.
        std::memcpy(out + n, k_zeros, k_digits_size);
        return out + x + 1;
    }
    out[x + 1] = '.';
    std::memcpy(out + x + 2, fraction + x, k_digits_size);
    return out + n + 1;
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
    fixed_bound_ = k_row_frame_size + 2 * k_integer_size + 13 * k_number_text_size + k_utc_text_size;
    for (const std::string& name : extra_columns_) {
        columns_ += ',';
        columns_ += name;
        fixed_bound_ += name.size() + 8 + k_number_text_size;
        word_columns_.push_back(name == k_illumination_column);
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

    const bool state = point_has_state(point.status);
    const bool elements = point_has_elements(point.status);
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
            if (!state) p = put(p, "null");
            else if (word_columns_[k]) p = put_word(p, point.extra[k], true);
            else p = put_json_number(p, point.extra[k]);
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
            if (state) p = word_columns_[k] ? put_word(p, point.extra[k], false)
                                            : write_shortest(point.extra[k], p);
        }
        *p++ = '\n';
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}
