// Every element set of one input at once, with the messages of the
// rejected records: what hosts that want a whole catalogue in memory use.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "element_set.h"
#include "input_source.h"

struct ElementSetList {
    std::vector<ElementSet> sets;     // in input order
    std::vector<std::string> errors;  // one line per rejected record
};

enum class ReadStatus { ok, rejected, failed };

// Reads `in` in the form `format` (recognised from the content when
// `detect` is true); `source` names the input in messages. With `strict`,
// stops at the first rejected record. `failure` receives why the input
// failed on ReadStatus::failed: it cannot be read, it is larger than
// k_max_input_bytes, a line is longer than k_max_line_bytes (the sets read
// before are dropped), or this build has no parser for the form.
ReadStatus read_element_sets(InputSource& in, const std::string& source, bool detect,
                             InputFormat format, bool strict, ElementSetList& list,
                             std::string& failure);
