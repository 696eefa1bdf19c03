// orv-tle --conjunctions: the screening of the input's element sets (or of
// primaries against them) within a window of UTC, one row per event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "read/input_source.h"
#include "write/row_format.h"

struct ConjunctionCommand {
    std::vector<std::string> inputs;   // "-" for standard input
    std::string primaries;             // a file of primaries; empty: all against all
    std::string start, stop;           // UTC date-times as given; stop may be empty
    std::string threshold;             // m, as given; empty: 5000
    std::int32_t gravity_code = 72, mode_code = 1;
    RowFormat format = RowFormat::csv;
    bool format_given = false;         // input_format applies
    InputFormat input_format = InputFormat::tle;
    bool strict = false;
    int jobs = 0;
    std::string library;
};

// Runs the screening and writes its rows on standard output; returns the
// exit status (0, 1 for rejected records, 2 for usage errors and failures).
int run_conjunctions(const ConjunctionCommand& command);
