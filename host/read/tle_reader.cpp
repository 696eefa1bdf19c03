#include "read/tle_reader.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "read/element_units.h"
#include "read/text.h"
#include "time/utc_time.h"

namespace {

constexpr std::size_t k_line_length = 69;

// "1 " or "2 " at the start: a data line of that number.
bool starts_data_line(const TleReader::Line& l, char number)
{
    return l.text.size() >= 2 && l.text[0] == number && is_blank(l.text[1]);
}

// A line that has the shape of a data line whatever its line number: a digit
// other than 0, a blank, and about the right length. Used to tell a damaged
// data line from a name line.
bool looks_like_data_line(const TleReader::Line& l)
{
    // Lengths 67 to 71 pass, so a data line that lost or gained up to two characters is still
    // known as one. 0 is left out because "0 " starts a name line.
    return l.length + 2 >= k_line_length && l.length <= k_line_length + 2 && l.text.size() >= 2 &&
           is_digit(l.text[0]) && l.text[0] != '0' && is_blank(l.text[1]);
}

// A plain decimal number: optional sign, digits, optional point and digits,
// blanks around it allowed.
bool parse_decimal(const std::string& field, double& value)
{
    const std::string s = trimmed(field, " ");
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    std::size_t count = 0;
    while (pos < s.size() && is_digit(s[pos])) ++pos, ++count;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        while (pos < s.size() && is_digit(s[pos])) ++pos, ++count;
    }
    // count covers digits on both sides of the point, so ".00001" and "5." pass while ".", "-" and
    // a blank field fail. The scan must reach the end, which keeps exponents, hex, inf and nan
    // away from strtod.
    if (count == 0 || pos != s.size()) return false;
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

// Columns 10-17 of line 1, "YYNNNPPP" (launch year, launch number, piece),
// as YYYY-NNNP...; empty when blank or not of that form. Not a field of the
// model, so a malformed designator rejects nothing.
std::string designator_from_columns(const std::string& field)
{
    const std::string f = trimmed(field, " ");
    if (f.size() < 6) return std::string();
    for (std::size_t k = 0; k < 5; ++k)
        if (!is_digit(f[k])) return std::string();
    for (std::size_t k = 5; k < f.size(); ++k)
        if (!(f[k] >= 'A' && f[k] <= 'Z')) return std::string();
    const int yy = (f[0] - '0') * 10 + (f[1] - '0');
    // Two-digit years from 57 are in the 1900s: "98067A" gives 1998-067A and "20001B" gives
    // 2020-001B.
    return std::string(yy >= 57 ? "19" : "20") + f.substr(0, 2) + "-" + f.substr(2);
}

// Eight columns "smmmmmse": sign (blank, + or -), five mantissa digits
// after an implied decimal point, exponent sign and one exponent digit;
// " 12345-4" is 0.12345e-4.
bool parse_implied_exponent(const std::string& f, double& value)
{
    if (f.size() != 8) return false;
    if (f[0] != ' ' && f[0] != '+' && f[0] != '-') return false;
    for (std::size_t k = 1; k <= 5; ++k)
        if (!is_digit(f[k])) return false;
    if (f[6] != '+' && f[6] != '-' && f[6] != ' ') return false;
    if (!is_digit(f[7])) return false;
    // The field is rewritten for strtod: "-11606-4" becomes "-0.11606e-4". A blank exponent sign
    // counts as plus.
    std::string text;
    if (f[0] == '-') text += '-';
    text += "0.";
    text += f.substr(1, 5);
    text += 'e';
    text += f[6] == '-' ? '-' : '+';
    text += f[7];
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

// Five columns: digits (leading blanks allowed), or a letter and four
// digits for numbers from 100000 (A = 10 .. Z = 33, I and O left out).
bool parse_catalog(const std::string& f, std::int64_t& value)
{
    std::size_t pos = 0;
    while (pos < f.size() && f[pos] == ' ') ++pos;
    if (pos == f.size()) return false;
    std::int64_t lead = 0;
    if (pos == 0 && f[0] >= 'A' && f[0] <= 'Z') {
        if (f[0] == 'I' || f[0] == 'O') return false;
        lead = f[0] - 'A' + 10;
        if (f[0] > 'I') --lead;
        if (f[0] > 'O') --lead;
        pos = 1;
    }
    std::int64_t rest = 0;
    for (; pos < f.size(); ++pos) {
        if (!is_digit(f[pos])) return false;
        rest = rest * 10 + (f[pos] - '0');
    }
    value = lead * 10000 + rest;
    return true;
}

}  // namespace

int tle_checksum(const std::string& line)
{
    int sum = 0;
    // Column 69 is the checksum itself, so the sum stops at 68; letters, blanks, points and plus
    // signs add nothing.
    for (std::size_t k = 0; k < 68 && k < line.size(); ++k) {
        if (is_digit(line[k])) sum += line[k] - '0';
        else if (line[k] == '-') sum += 1;
    }
    return sum % 10;
}

std::string parse_tle_lines(const TleReader::Line& l1, const TleReader::Line& l2,
                            ElementSet& set, long& bad_line)
{
    // Length and checksum of both lines are checked before any field is read, because the columns
    // taken below must exist. bad_line is set ahead of each group of checks, so an early return
    // leaves it at the line to report.
    for (const TleReader::Line* l : {&l1, &l2}) {
        bad_line = l->number;
        if (l->length != k_line_length)
            return "line length: " + std::to_string(l->length) + " characters, expected " +
                   std::to_string(k_line_length);
        const char c = l->text[k_line_length - 1];
        if (!is_digit(c)) return "checksum (column 69): " + quoted(std::string(1, c)) + " is not a digit";
        const int sum = tle_checksum(l->text);
        if (sum != c - '0')
            return "checksum (column 69): the line sums to " + std::to_string(sum) +
                   ", column 69 holds " + std::string(1, c);
    }
    const std::string& a = l1.text;
    const std::string& b = l2.text;

    // Catalogue numbers of both lines.
    std::int64_t number1 = 0, number2 = 0;
    bad_line = l1.number;
    if (!parse_catalog(columns(a, 3, 7), number1))
        return field_name("catalogue number", 3, 7) + ": " + quoted(columns(a, 3, 7)) +
               " is not a number";
    bad_line = l2.number;
    if (!parse_catalog(columns(b, 3, 7), number2))
        return field_name("catalogue number", 3, 7) + ": " + quoted(columns(b, 3, 7)) +
               " is not a number";
    if (number1 != number2)
        return "catalogue number: " + std::to_string(number1) + " on line 1, " +
               std::to_string(number2) + " on line 2";

    // Line 1: epoch, derivatives of the mean motion, B*.
    bad_line = l1.number;
    const std::string year_field = columns(a, 19, 20);
    if (!is_digit(year_field[0]) || !is_digit(year_field[1]))
        return field_name("epoch year", 19, 20) + ": " + quoted(year_field) + " is not a number";
    const int yy = (year_field[0] - '0') * 10 + (year_field[1] - '0');
    const std::int64_t year = yy >= 57 ? 1900 + yy : 2000 + yy;

    const std::string day_field = trimmed(columns(a, 21, 32), " ");
    std::size_t point = day_field.find('.');
    // Without a point the whole field is the day. The point has to come after one to three digits,
    // so a blank field fails, and a second point fails the digit test.
    if (point == std::string::npos) point = day_field.size();
    bool day_ok = point >= 1 && point <= 3;
    for (std::size_t k = 0; k < day_field.size(); ++k)
        if (k != point && !is_digit(day_field[k])) day_ok = false;
    if (!day_ok)
        return field_name("epoch day", 21, 32) + ": " + quoted(columns(a, 21, 32)) +
               " is not a number";
    // At most three digits are left here, so atoi cannot overflow; day 366 passes only in a leap
    // year.
    const int day_of_year = std::atoi(day_field.substr(0, point).c_str());
    const int days_in_year = is_leap_year(year) ? 366 : 365;
    if (day_of_year < 1 || day_of_year > days_in_year)
        return field_name("epoch day", 21, 32) + ": day " + std::to_string(day_of_year) +
               " is not in year " + std::to_string(year);
    // The fraction stays as text, so "275.51782528" gives day 275 and the digits "51782528", with
    // no rounding through a double in this function.
    const std::string fraction_digits = point < day_field.size() ? day_field.substr(point + 1) : "";

    double ndot = 0.0, nddot = 0.0, bstar = 0.0;
    if (!parse_decimal(columns(a, 34, 43), ndot))
        return field_name("first derivative of mean motion", 34, 43) + ": " +
               quoted(columns(a, 34, 43)) + " is not a number";
    if (!parse_implied_exponent(columns(a, 45, 52), nddot))
        return field_name("second derivative of mean motion", 45, 52) + ": " +
               quoted(columns(a, 45, 52)) + " is not a number";
    if (!parse_implied_exponent(columns(a, 54, 61), bstar))
        return field_name("B*", 54, 61) + ": " + quoted(columns(a, 54, 61)) + " is not a number";

    // Line 2: angles, eccentricity, mean motion.
    bad_line = l2.number;
    struct Angle {
        const char* name;
        std::size_t first, last;
        double limit;
        double value;
    };
    // The order matters: set_mean_elements below takes the values by index.
    Angle angles[] = {{"inclination", 9, 16, 180.0, 0.0},
                      {"right ascension of the node", 18, 25, 360.0, 0.0},
                      {"argument of perigee", 35, 42, 360.0, 0.0},
                      {"mean anomaly", 44, 51, 360.0, 0.0}};
    for (Angle& g : angles) {
        const std::string f = columns(b, g.first, g.last);
        if (!parse_decimal(f, g.value))
            return field_name(g.name, g.first, g.last) + ": " + quoted(f) + " is not a number";
        if (!(g.value >= 0.0 && g.value <= g.limit))
            return field_name(g.name, g.first, g.last) + ": " + trimmed(f, " ") +
                   " degrees is outside 0 to " + std::to_string(static_cast<int>(g.limit));
    }
    const std::string ecc_field = columns(b, 27, 33);
    for (char c : ecc_field)
        if (!is_digit(c))
            return field_name("eccentricity", 27, 33) + ": " + quoted(ecc_field) +
                   " is not a number";
    // The decimal point is implied before the seven digits: "0006703" gives 0.0006703, so the
    // value stays below 1.
    const double ecc = std::strtod(("0." + ecc_field).c_str(), nullptr);
    double revs_per_day = 0.0;
    const std::string n_field = columns(b, 53, 63);
    if (!parse_decimal(n_field, revs_per_day))
        return field_name("mean motion", 53, 63) + ": " + quoted(n_field) + " is not a number";
    if (!(revs_per_day > 0.0))
        return field_name("mean motion", 53, 63) + ": " + trimmed(n_field, " ") +
               " revolutions per day is not positive";

    // All returns with a problem lie above, so a rejected pair leaves the caller's set as it was.
    set.catalog_number = number1;
    set.designator = designator_from_columns(columns(a, 10, 17));
    // Day 1 is January 1, hence the minus one: day 32 is 31 days later, February 1.
    set_epoch(set, days_from_civil(year, 1, 1) + (day_of_year - 1), fraction_digits);
    set_mean_elements(set, ecc, angles[0].value, angles[1].value, angles[2].value,
                      angles[3].value, revs_per_day, bstar);
    set.first_line = l1.number;
    bad_line = 0;
    return std::string();
}

TleReader::TleReader(InputSource& in, std::string source) : in_(in), source_(std::move(source)) {}

bool TleReader::read_line(Line& line)
{
    // The held-back line keeps the number it got when first read, so line_number_ does not move.
    if (have_pending_) {
        line = std::move(pending_);
        have_pending_ = false;
        return true;
    }
    line.text.clear();
    line.length = 0;
    std::size_t raw = 0;
    int c = in_.get();
    // End of input counts only when no character came before it, so a last line without a newline
    // is still returned.
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = in_.get()) {
        // Only the first k_kept bytes are stored, but raw and length go on counting, so messages
        // can give the true length of a longer line.
        if (raw < k_kept) line.text += static_cast<char>(c);
        if (++raw > k_max_line_bytes) throw line_too_long(line_number_ + 1);
        // length ends at the last character that is not a blank or carriage return: 69 characters
        // and a CR LF ending give raw 70 and length 69.
        if (c != ' ' && c != '\t' && c != '\r') line.length = raw;
    }
    if (line.text.size() > line.length) line.text.resize(line.length);
    line.number = ++line_number_;
    return true;
}

bool TleReader::next_nonblank(Line& line)
{
    while (read_line(line))
        if (line.length > 0) return true;
    return false;
}

std::string TleReader::where(const Line& line) const
{
    return source_ + ":" + std::to_string(line.number) + ": ";
}

TleReader::Result TleReader::next(ElementSet& set, std::string& message)
{
    Line first;
    if (!next_nonblank(first)) return Result::end;

    std::string name;
    if (starts_data_line(first, '2')) {
        message = where(first) + "line number: expected 1, found 2 (a line 2 without its line 1)";
        return Result::rejected;
    }
    if (!starts_data_line(first, '1')) {
        if (looks_like_data_line(first)) {
            message = where(first) + "line number: expected 1, found " + quoted(first.text.substr(0, 1));
            skip_line2_after_reject();
            return Result::rejected;
        }
        // A name line; the common "0 " prefix is not part of the name.
        name = first.text;
        if (name.size() >= 2 && name[0] == '0' && name[1] == ' ') name = name.substr(2);
        while (!name.empty() && is_blank(name[0])) name.erase(0, 1);
        const long name_line = first.number;
        if (!next_nonblank(first)) {
            message = source_ + ":" + std::to_string(name_line + 1) +
                      ": line 1: missing at the end of the input (after a name line)";
            return Result::rejected;
        }
        if (!starts_data_line(first, '1')) {
            message = where(first) + "line number: expected 1 after the name line, found " +
                      quoted(first.text.substr(0, 1));
            if (looks_like_data_line(first)) {
                skip_line2_after_reject();
            } else {
                // This line may be the name of the next set, so it is held back for the next call.
                pending_ = std::move(first);
                have_pending_ = true;
            }
            return Result::rejected;
        }
    }

    Line second;
    if (!next_nonblank(second)) {
        message = source_ + ":" + std::to_string(first.number + 1) +
                  ": line 2: missing at the end of the input";
        return Result::rejected;
    }
    if (!starts_data_line(second, '2')) {
        message = where(second) + "line number: expected 2, found " + quoted(second.text.substr(0, 1));
        if (!looks_like_data_line(second)) {
            pending_ = std::move(second);
            have_pending_ = true;
        }
        return Result::rejected;
    }

    long bad_line = 0;
    const std::string problem = parse_tle_lines(first, second, set, bad_line);
    if (!problem.empty()) {
        message = source_ + ":" + std::to_string(bad_line) + ": " + problem;
        return Result::rejected;
    }
    // Assigned even when empty, so a set without a name line does not keep a name from an earlier
    // call.
    set.name = name;
    return Result::set;
}

void TleReader::skip_line2_after_reject()
{
    Line line;
    if (!next_nonblank(line)) return;
    if (starts_data_line(line, '2')) return;  // the rest of the rejected set
    pending_ = std::move(line);
    have_pending_ = true;
}
