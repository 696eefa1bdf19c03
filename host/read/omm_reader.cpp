/*
 * Turns records of keywords and value texts into element sets, and reads the CSV and KVN forms of
 * such records. OmmReader::next() asks the derived reader's next_record() for one record, has
 * omm_to_element_set() check and convert it, and composes the message when that fails. A bad
 * record is rejected alone and reading goes on with the next, while a line or row over the length
 * bound throws and ends the input. The CSV and KVN readers count lines as they read, so that
 * messages can name them.
 */
#include "read/omm_reader.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "read/element_units.h"
#include "read/text.h"
#include "time/utc_time.h"

namespace {

// A decimal number: optional sign, digits with an optional point (at least
// one digit), optional exponent; blanks around it allowed.
bool parse_number_text(const std::string& text, double& value)
{
    const std::string s = trimmed(text);
    std::size_t p = 0, digits = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    while (p < s.size() && is_digit(s[p])) ++p, ++digits;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && is_digit(s[p])) ++p, ++digits;
    }
    // "5." and ".5" pass; "." and "+" do not.
    if (digits == 0) return false;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
        std::size_t exponent_digits = 0;
        while (p < s.size() && is_digit(s[p])) ++p, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    // The text must be used up. This refuses "1.5km", and also "inf" and "0x10", which strtod
    // alone would accept.
    if (p != s.size()) return false;
    value = std::strtod(s.c_str(), nullptr);
    // A well-formed number can still overflow: 1e999 becomes infinite and is refused.
    return std::isfinite(value);
}

bool parse_catalog_text(const std::string& text, std::int64_t& value)
{
    const std::string s = trimmed(text);
    if (s.empty()) return false;
    std::int64_t v = 0;
    for (char c : s) {
        if (!is_digit(c)) return false;
        // Tests for overflow before it happens. After 922337203685477580 the digit 7 still fits,
        // giving the largest int64, and 8 is refused.
        if (v > (INT64_MAX - (c - '0')) / 10) return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// How a value that is not text or a number reads in a message.
std::string shown(const OmmField& f)
{
    switch (f.kind) {
    case OmmField::Kind::null_value: return "null";
    case OmmField::Kind::boolean: return f.value;
    case OmmField::Kind::structure: return "a nested " + f.value;
    default: return omm_quoted(f.value);
    }
}

// JSON may give a value as a string or as a bare number; both carry usable text. Null, booleans
// and nested values do not.
bool has_text(const OmmField& f)
{
    return f.kind == OmmField::Kind::text || f.kind == OmmField::Kind::number;
}

// The keywords the readers take; every other one is left alone.
enum Key {
    // The order matters: catalog to bstar are the required keywords and mean_motion to bstar the
    // numeric ones, and the conversion loops over those ranges. k_names must keep the same order.
    theory, catalog, epoch, mean_motion, ecc, incl, raan, argp, mean_anomaly, bstar, name,
    object_id, key_count
};
const char* const k_names[key_count] = {
    "MEAN_ELEMENT_THEORY", "NORAD_CAT_ID", "EPOCH",          "MEAN_MOTION",
    "ECCENTRICITY",        "INCLINATION",  "RA_OF_ASC_NODE", "ARG_OF_PERICENTER",
    "MEAN_ANOMALY",        "BSTAR",        "OBJECT_NAME",    "OBJECT_ID"};

}  // namespace

bool omm_keyword_is_read(const std::string& key)
{
    // The match is exact, so the readers put keywords in upper case first.
    for (const char* k : k_names)
        if (key == k) return true;
    return false;
}

std::string omm_quoted(const std::string& value)
{
    constexpr std::size_t k_shown = 40;
    std::string out = "'";
    for (std::size_t k = 0; k < value.size() && k < k_shown; ++k) {
        const unsigned char u = static_cast<unsigned char>(value[k]);
        // Control characters are written in hexadecimal, a tab as \x09, so that a value cannot
        // break the message into lines.
        if (u < 0x20 || u == 0x7f) {
            static const char k_hex[] = "0123456789abcdef";
            out += "\\x";
            out += k_hex[u >> 4];
            out += k_hex[u & 15];
        } else {
            out += value[k];
        }
    }
    if (value.size() > k_shown) out += "...";
    return out + "'";
}

// Accepts a calendar date or a year with day of the year, then an optional time and an optional Z.
// On false, `day` may already hold the date, so the outputs count only on true.
bool parse_omm_epoch(const std::string& text, std::int64_t& day, std::string& fraction_digits)
{
    const std::string s = trimmed(text);
    int year, month, dd;
    // The length is tested before s[4] is read; 8 characters is the shortest form, as in 2024-061.
    if (!digits_at(s, 0, 4, year) || s.size() < 8 || s[4] != '-') return false;
    std::size_t pos;
    // A second hyphen at index 7 tells 2024-03-01 from 2024-061.
    if (s.size() >= 10 && s[7] == '-') {
        if (!digits_at(s, 5, 2, month) || !digits_at(s, 8, 2, dd)) return false;
        if (month < 1 || month > 12 || dd < 1 || dd > days_in_month(year, month)) return false;
        day = days_from_civil(year, month, dd);
        pos = 10;
    } else {
        // Year and day of the year.
        if (!digits_at(s, 5, 3, dd) || (s.size() > 8 && is_digit(s[8]))) return false;
        if (dd < 1 || dd > (is_leap_year(year) ? 366 : 365)) return false;
        // Day 1 is January 1, hence the minus 1. 2024-061 is 60 days after it, March 1 in a leap
        // year.
        day = days_from_civil(year, 1, 1) + (dd - 1);
        pos = 8;
    }
    // A date without a time stands for 0 h.
    int hour = 0, minute = 0, second = 0;
    std::string second_digits;
    if (pos < s.size() && s[pos] == 'T') {
        if (!digits_at(s, pos + 1, 2, hour) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !digits_at(s, pos + 4, 2, minute) || pos + 6 >= s.size() || s[pos + 6] != ':' ||
            !digits_at(s, pos + 7, 2, second))
            return false;
        // A second of 60 is refused too, which keeps the seconds of the day below 86400 for the
        // division.
        if (hour > 23 || minute > 59 || second > 59) return false;
        // Steps over the T and the eight characters of hh:mm:ss.
        pos += 9;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            while (pos < s.size() && is_digit(s[pos])) second_digits += s[pos++];
            if (second_digits.empty()) return false;
        }
    }
    if (pos < s.size() && s[pos] == 'Z') ++pos;
    if (pos != s.size()) return false;

    // The fraction of the day, (seconds of the day).(second_digits) / 86400,
    // by long division in decimal: as many digits as the division needs to
    // end, or enough that the one rounding to a double is the correct one.
    const std::size_t wanted = second_digits.size() + 40;
    // For 06:00:00 this is 21600: 216000 / 86400 gives 2 and leaves 43200, then 432000 / 86400
    // gives 5 and leaves 0, so the digits are "25". Midnight gives no digits, which set_epoch
    // reads as 0.
    long remainder = (hour * 60L + minute) * 60L + second;  // < 86400: no whole day
    fraction_digits.clear();
    std::size_t significant = 0;
    for (std::size_t k = 0; remainder != 0 || k < second_digits.size(); ++k) {
        // The remainder is below 86400, so ten times it plus a digit is at most 863999 and the
        // quotient is one decimal digit.
        remainder = remainder * 10 + (k < second_digits.size() ? second_digits[k] - '0' : 0);
        const long digit = remainder / 86400;
        remainder %= 86400;
        fraction_digits += static_cast<char>('0' + digit);
        // Leading zeros are not counted: 00:00:01 is 0.0000115... of a day, and its first four
        // digits would otherwise use up precision.
        if (digit != 0 || significant != 0) ++significant;
        // Needed because many fractions do not end: 1/86400 stops here after 40 significant
        // digits. No written digit of the second is lost, since the bound exceeds their number by
        // 40.
        if (significant >= wanted) break;
    }
    return true;
}

// Returns an empty string on success, else what was wrong, with `line` set to the closest line
// known. `set` is complete only on success: the catalogue number, for one, is stored before the
// epoch is checked.
std::string omm_to_element_set(const OmmRecord& r, ElementSet& set, long& line)
{
    line = r.line;
    if (!r.problem.empty()) {
        // The line of the problem itself is preferred to the line where the record starts.
        if (r.problem_line != 0) line = r.problem_line;
        return r.problem;
    }
    // Pointers into r.fields, one for each keyword; null means that the record lacks it.
    const OmmField* found[key_count] = {};
    for (const OmmField& f : r.fields)
        for (int k = 0; k < key_count; ++k)
            if (f.key == k_names[k]) {
                // A second occurrence rejects the record even when both values agree, so no choice
                // between them is made.
                if (found[k] != nullptr) {
                    if (f.line != 0) line = f.line;
                    return std::string(k_names[k]) + ": given twice";
                }
                found[k] = &f;
            }

    // The theory is optional: without the keyword the record is accepted.
    if (const OmmField* f = found[theory]) {
        // SDP4 names the deep-space branch of the same model.
        const std::string name = has_text(*f) ? upper(trimmed(f->value)) : std::string();
        if (name != "SGP4" && name != "SDP4") {
            if (f->line != 0) line = f->line;
            return std::string(k_names[theory]) + ": " + shown(*f) +
                   " is not SGP4 or SDP4, the theory of the mean elements libOrv_tle propagates";
        }
    }
    // OBJECT_NAME and OBJECT_ID come after bstar in the enumeration and so are not required.
    for (int k = catalog; k <= bstar; ++k)
        if (found[k] == nullptr) return std::string(k_names[k]) + ": required keyword missing";

    const OmmField& cat = *found[catalog];
    if (!(has_text(cat) && parse_catalog_text(cat.value, set.catalog_number))) {
        if (cat.line != 0) line = cat.line;
        return std::string(k_names[catalog]) + ": " + shown(cat) +
               " is not a catalogue number (digits only)";
    }
    const OmmField& ep = *found[epoch];
    std::int64_t epoch_day = 0;
    std::string fraction_digits;
    // The epoch must be text; a bare JSON number is refused.
    if (!(ep.kind == OmmField::Kind::text && parse_omm_epoch(ep.value, epoch_day, fraction_digits))) {
        if (ep.line != 0) line = ep.line;
        return std::string(k_names[epoch]) + ": " + shown(ep) +
               " is not a valid ISO 8601 UTC date-time";
    }
    // Indexed by Key; the entries outside mean_motion to bstar stay 0 and are not used.
    double values[key_count] = {};
    for (int k = mean_motion; k <= bstar; ++k) {
        const OmmField& f = *found[k];
        if (!(has_text(f) && parse_number_text(f.value, values[k]))) {
            if (f.line != 0) line = f.line;
            return std::string(k_names[k]) + ": " + shown(f) + " is not a number";
        }
    }
    // The remaining fields of the set are written only once all the required values have been
    // read.
    set_epoch(set, epoch_day, fraction_digits);
    set_mean_elements(set, values[ecc], values[incl], values[raan], values[argp],
                      values[mean_anomaly], values[mean_motion], values[bstar]);
    // A mean motion near the largest double overflows on the way to rad/s.
    if (!std::isfinite(set.mean_motion)) {
        const OmmField& f = *found[mean_motion];
        if (f.line != 0) line = f.line;
        return std::string(k_names[mean_motion]) + ": " + shown(f) +
               " revolutions per day is too large";
    }
    // A missing or null name leaves the field empty and does not reject the record.
    set.name = found[name] != nullptr && has_text(*found[name]) ? trimmed(found[name]->value) : "";
    set.designator =
        found[object_id] != nullptr && has_text(*found[object_id]) ? trimmed(found[object_id]->value) : "";
    set.first_line = r.line;
    line = 0;
    return std::string();
}

ElementReader::Result OmmReader::next(ElementSet& set, std::string& message)
{
    record_ = OmmRecord();
    if (!next_record(record_)) return Result::end;
    long line = 0;
    const std::string problem = omm_to_element_set(record_, set, line);
    if (problem.empty()) return Result::set;
    message = source_;
    // A CSV row gives, say, "sets.csv:3: record 2: EPOCH: required keyword missing". JSON records
    // have no line, so there the record number alone gives the place.
    if (line != 0) message += ":" + std::to_string(line);
    message += ": ";
    if (record_.index != 0) message += "record " + std::to_string(record_.index) + ": ";
    message += problem;
    return Result::rejected;
}

namespace {

// CSV: a header row of keywords, then one record per row. Cells may be
// quoted ("a, b", "say ""x"""), quoted cells may span lines.
class CsvReader : public OmmReader {
public:
    CsvReader(InputSource& in, const std::string& source) : OmmReader(source), in_(in) {}

protected:
    bool next_record(OmmRecord& record) override
    {
        if (!header_read_) {
            // Set before the header is read, so the first row that is not blank is the header and
            // later calls go straight to the records.
            header_read_ = true;
            std::vector<std::string> cells;
            long line = 0;
            while (read_row(cells, line))
                if (!(cells.size() == 1 && trimmed(cells[0]).empty())) {
                    for (std::string& c : cells) header_.push_back(upper(trimmed(c)));
                    break;
                }
        }
        std::vector<std::string> cells;
        long line = 0;
        for (;;) {
            if (!read_row(cells, line)) return false;
            if (cells.size() == 1 && trimmed(cells[0]).empty()) continue;  // blank
            break;
        }
        record.index = ++index_;
        record.line = line;
        // A row of the wrong width is rejected whole, since its cells could not be matched to
        // keywords; the next row is read as usual.
        if (cells.size() != header_.size()) {
            record.problem = std::to_string(cells.size()) + " cells, the header row has " +
                             std::to_string(header_.size());
        } else {
            for (std::size_t k = 0; k < cells.size(); ++k) {
                OmmField f;
                f.key = header_[k];
                f.value = std::move(cells[k]);
                f.line = line;
                record.fields.push_back(std::move(f));
            }
        }
        return true;
    }

private:
    // One row into `cells`; false at the end of the input. `line` is the
    // row's first line.
    bool read_row(std::vector<std::string>& cells, long& line)
    {
        // A row has at least one cell, so an empty line gives a single empty cell, which
        // next_record() skips.
        cells.assign(1, std::string());
        int c = in_.get();
        if (c == EOF) return false;
        // line_ also grows at line breaks inside quotes, so a row's number is kept apart from it.
        line = ++line_;
        bool quoted = false;
        // Whether the cell so far holds blanks alone, where a quote opens a
        // quoted cell: kept as the cell grows, not found again at each quote.
        bool blank = true;
        std::size_t size = 0;
        // A row longer than the bound ends the input.
        const auto count = [&] {
            // Commas and quoted line breaks count too. Without the bound, a quote left open would
            // gather the rest of the input into one cell.
            if (++size > k_max_line_bytes) throw line_too_long(line);
        };
        const auto add = [&](int ch) {
            count();
            cells.back() += static_cast<char>(ch);
            if (!is_space(static_cast<char>(ch))) blank = false;
        };
        while (c != EOF) {
            if (quoted) {
                if (c == '"') {
                    // Telling a doubled quote from a closing one takes one character of lookahead.
                    // The cell "say ""x""" becomes say "x".
                    const int d = in_.get();
                    if (d == '"') {
                        add('"');
                        c = in_.get();
                    } else {
                        quoted = false;  // d is read as outside the quotes
                        c = d;
                    }
                    // c already holds the next character to handle; reading on here would lose the
                    // comma or line break after a closing quote.
                    continue;
                }
                if (c == '\n') ++line_;
                add(c);
            } else if (c == '\n') {
                break;
            } else if (c == ',') {
                count();
                cells.emplace_back();
                // Each new cell may again open with a quote.
                blank = true;
            } else if (c == '"' && blank) {
                // Blanks before the opening quote are dropped. A quote after other text, as in 5"
                // disk, is kept as an ordinary character.
                cells.back().clear();
                quoted = true;
            } else if (c != '\r') {
                add(c);
            }
            c = in_.get();
        }
        return true;
    }

    InputSource& in_;
    bool header_read_ = false;
    std::vector<std::string> header_;
    long line_ = 0;
    long index_ = 0;
};

// KVN: lines "KEYWORD = value [unit]"; every CCSDS_OMM_VERS line starts a
// record. COMMENT lines, blank lines and the block markers are skipped.
class KvnReader : public OmmReader {
public:
    KvnReader(InputSource& in, const std::string& source) : OmmReader(source), in_(in) {}

protected:
    bool next_record(OmmRecord& record) override
    {
        std::string text;
        for (;;) {
            long number = 0;
            // The line that ended the previous record is taken up first, with the number it had
            // when it was read.
            if (have_pending_) {
                text = std::move(pending_);
                number = pending_number_;
                have_pending_ = false;
            } else if (!read_line(text, number)) {
                break;
            }
            const std::string line = trimmed(text);
            if (line.empty() || line.compare(0, 7, "COMMENT") == 0) continue;
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) {
                const std::string word = upper(line);
                // Skips markers such as META_START and DATA_STOP. The length test keeps the
                // subtractions from wrapping below zero.
                if (word.size() > 6 && (word.compare(word.size() - 6, 6, "_START") == 0 ||
                                        word.compare(word.size() - 5, 5, "_STOP") == 0) &&
                    word.find(' ') == std::string::npos)
                    continue;
                if (record.line == 0) record.line = number;
                // The first problem is the one reported. The rest of the record is still read, so
                // that the next record starts at its own version line.
                if (record.problem.empty()) {
                    record.problem = omm_quoted(line) + ": expected KEYWORD = value";
                    record.problem_line = number;
                }
                continue;
            }
            OmmField f;
            f.key = upper(trimmed(line.substr(0, eq)));
            // A version line ends a record that already has content, and is held back whole for
            // the next call. At the start of a record it is stored as an ordinary field.
            if (f.key == "CCSDS_OMM_VERS" && record.line != 0) {
                pending_ = std::move(text);
                pending_number_ = number;
                have_pending_ = true;
                break;
            }
            f.value = trimmed(line.substr(eq + 1));
            // A unit in brackets after the value.
            if (!f.value.empty() && f.value.back() == ']') {
                const std::size_t open = f.value.rfind('[');
                if (open != std::string::npos) f.value = trimmed(f.value.substr(0, open));
            }
            f.line = number;
            if (record.line == 0) record.line = number;
            record.fields.push_back(std::move(f));
        }
        // Lines are numbered from 1, so 0 means that the input ended before anything was added to
        // this record.
        if (record.line == 0) return false;
        record.index = ++index_;
        return true;
    }

private:
    // A line longer than the bound ends the input.
    bool read_line(std::string& text, long& number)
    {
        text.clear();
        int c = in_.get();
        if (c == EOF) return false;
        number = ++line_;
        for (; c != EOF && c != '\n'; c = in_.get()) {
            // A line of exactly k_max_line_bytes passes; one more byte throws.
            if (text.size() == k_max_line_bytes) throw line_too_long(number);
            text += static_cast<char>(c);
        }
        return true;
    }

    InputSource& in_;
    long line_ = 0;
    long index_ = 0;
    // One line of lookahead kept between calls; pending_ and pending_number_ hold a line only
    // while this is true.
    bool have_pending_ = false;
    std::string pending_;
    long pending_number_ = 0;
};

}  // namespace

// Nothing is read here; the header row is taken at the first call of next(). The reader keeps a
// reference to `in`, which must outlive it.
std::unique_ptr<ElementReader> make_csv_reader(InputSource& in, const std::string& source)
{
    return std::unique_ptr<ElementReader>(new CsvReader(in, source));
}

// As with the CSV reader, `in` is held by reference and must outlive the result.
std::unique_ptr<ElementReader> make_kvn_reader(InputSource& in, const std::string& source)
{
    return std::unique_ptr<ElementReader>(new KvnReader(in, source));
}
