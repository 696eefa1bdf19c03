// Conjunctions as rows of text, CSV or JSON, with the columns of
// k_conjunction_csv_header.
#pragma once

#include <string>

#include "read/element_set.h"
#include "screen/conjunctions.h"
#include "time/utc_time.h"
#include "write/row_format.h"

constexpr const char* k_conjunction_csv_header =
    "catalog_1,name_1,days_since_epoch_1,catalog_2,name_2,days_since_epoch_2,tca,range,"
    "relative_speed,enter,exit";

// Times are YYYY-MM-DDThh:mm:ss.fffZ, numbers written by write_shortest
// (days, m, m/s). An event without an enter or an exit leaves that cell
// empty (null in JSON), as an empty name does. JSON: an array of one object
// per event, one per line, keyed by the column names. No state is kept
// between calls.
class ConjunctionFormatter {
public:
    // `start`: the window's start, from which the events' times count.
    ConjunctionFormatter(RowFormat format, const UtcInstant& start)
        : format_(format), start_(start)
    {
    }

    // Appends the header line, or "[".
    void begin(std::string& out) const;

    // Appends the row of `event` between `first_set` and `second_set`;
    // `first` tells whether it is the first row of the output.
    void row(const Conjunction& event, const ElementSet& first_set,
             const ElementSet& second_set, bool first, std::string& out) const;

    // Appends what follows the last row; `any_rows` tells whether rows were written.
    void end(bool any_rows, std::string& out) const;

private:
    RowFormat format_;
    UtcInstant start_;
};
