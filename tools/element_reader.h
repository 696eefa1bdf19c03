// The readers of orv-tle: one per input form, each handing on element sets
// in the library's units, or rejected records with a one-line message.
#pragma once

#include <string>

#include "element_set.h"

class ElementReader {
public:
    enum class Result { set, rejected, end };

    virtual ~ElementReader() = default;

    // The next element set, or a rejected record (then `message` tells the
    // file, the record and what was wrong), or the end of the input.
    virtual Result next(ElementSet& set, std::string& message) = 0;
};
