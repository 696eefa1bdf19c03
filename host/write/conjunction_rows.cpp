/*
 * Writes screening events between two element sets as CSV lines or as a JSON array, appending to
 * the caller's string. Call begin once, row for each event and end last; the formatter does not
 * count rows, so the caller tells it which row is the first and whether there were any. The
 * columns follow the order of the header constant and must change together with it.
 */
#include "write/conjunction_rows.h"

#include <cmath>

void ConjunctionFormatter::begin(std::string& out) const
{
    if (format_ == RowFormat::json) {
        out += '[';
    } else {
        out += k_conjunction_csv_header;
        out += '\n';
    }
}

void ConjunctionFormatter::end(bool any_rows, std::string& out) const
{
    // JSON rows start with a line break and end without one, so the break before the bracket is
    // added here; with no rows the output is [] on one line.
    if (format_ == RowFormat::json) out += any_rows ? "\n]\n" : "]\n";
}

void ConjunctionFormatter::row(const Conjunction& event, const ElementSet& first_set,
                               const ElementSet& second_set, bool first, std::string& out) const
{
    const bool json = format_ == RowFormat::json;
    // The key of a JSON member, or the separator of a CSV cell.
    auto key = [&](const char* name) {
        // The comma comes before the key, so this serves every column but the first of a row.
        if (json) out += std::string(",\"") + name + "\":";
        else out += ',';
    };
    auto instant = [&](const char* name, double offset) {
        key(name);
        char utc[k_utc_text_size];
        // An absent time is a NaN offset and must be caught before normalised, which casts to an
        // integer. A start second of 86000 with an offset of 1000 becomes 600 s into the next day.
        const bool present =
            !std::isnan(offset) && format_utc(normalised(start_.day, start_.second + offset), utc);
        if (present) out += json ? "\"" + std::string(utc) + "\"" : std::string(utc);
        else if (json) out += "null";
    };
    auto set = [&](const ElementSet& s, const char* catalog, const char* name, const char* age,
                   double days) {
        key(catalog);
        out += std::to_string(s.catalog_number);
        key(name);
        append_text_cell(out, s.name, json);
        key(age);
        append_shortest(out, days);
    };
    // The first set is written out by hand, since the helper for sets would begin the row with a
    // comma.
    if (json) {
        if (!first) out += ',';
        out += "\n{\"catalog_1\":" + std::to_string(first_set.catalog_number) + ",\"name_1\":";
        append_text_cell(out, first_set.name, json);
        out += ",\"days_since_epoch_1\":";
        append_shortest(out, event.days_since_epoch_1);
    } else {
        out += std::to_string(first_set.catalog_number) + ',';
        append_text_cell(out, first_set.name, json);
        out += ',';
        append_shortest(out, event.days_since_epoch_1);
    }
    set(second_set, "catalog_2", "name_2", "days_since_epoch_2", event.days_since_epoch_2);
    instant("tca", event.tca);
    key("range");
    append_shortest(out, event.range);
    key("relative_speed");
    append_shortest(out, event.relative_speed);
    instant("enter", event.enter);
    instant("exit", event.exit);
    out += json ? "}" : "\n";
}
